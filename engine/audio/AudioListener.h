// The ears of the scene: enabled listeners register with the audio module, which places the
// server's listener at the first of them (in the order they were enabled) whenever it moves or
// another takes over. The global volume and pause live here as statics, as the game sets them;
// they outlast scenes and engines and are applied to any server installed later.
// Depends on Component and the audio module. Limits: one listener is heard; others are ignored.
#pragma once

#include "engine/audio/AudioServer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace ws {

class AudioModule;

class AudioListener : public Component, private TransformObserver {
public:
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }

    /// Sets the global volume, clamped to [0, 1] (NaN keeps the current value); 0 silences all.
    static void setVolume(float volume);
    /// The global volume, 1 at start.
    static float volume();
    /// Holds (true) or resumes (false) every sound; sounds started while held wait.
    static void setPause(bool paused);
    /// The global pause, false at start.
    static bool pause();
    /// Gain of one mixer bus (music or effects), clamped to [0, 1] (NaN keeps the current value);
    /// sounding sources of that bus follow from the next frame.
    static void setBusVolume(AudioBus bus, float volume);
    /// A bus's gain, 1 at start.
    static float busVolume(AudioBus bus);

private:
    friend class AudioModule;
    void transformChanged(Transform&) override;
    /// Registers with `m`, unless it already is with a module.
    void listenTo(AudioModule& m);
    /// The module is going: stop listening without calling it.
    void detach();

    AudioModule* m_module = nullptr;  // registered with it while enabled
};

}  // namespace ws
