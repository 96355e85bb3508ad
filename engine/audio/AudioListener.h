// The ears of the scene: the audio module places the server's listener at the first active,
// enabled AudioListener each frame. The global volume and pause live here as statics, as the game
// sets them; they outlast scenes and engines and are applied to any server installed later.
// Depends on Component and the audio module. Limits: one listener is heard; others are ignored.
#pragma once

#include "engine/scene/Component.h"

namespace ws {

class AudioListener : public Component {
public:
    /// Sets the global volume, clamped to [0, 1] (NaN keeps the current value); 0 silences all.
    static void setVolume(float volume);
    /// The global volume, 1 at start.
    static float volume();
    /// Holds (true) or resumes (false) every sound; sounds started while held wait.
    static void setPause(bool paused);
    /// The global pause, false at start.
    static bool pause();
};

}  // namespace ws
