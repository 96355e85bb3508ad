// The settings panel: a slider that picks the rendering quality level, a sound switch that pauses
// and resumes all audio, and a music flag. The two flags are process-wide and survive scene loads.
// Depends on the audio listener's global pause. Limits: the engine has no quality levels of its
// own, so the chosen level is kept here (qualityLevel) for the renderer to read; it is clamped to
// the levels the build defines.
#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/Selectable.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class SettingPanel : public ws::Component {
public:
    /// Sound switched off (all audio paused); false at process start.
    static inline bool issound = false;
    /// Music flag; nothing else reads it.
    static inline bool ismusic = false;
    /// Number of rendering quality levels the build defines (0 = lowest).
    static constexpr int kQualityLevels = 6;
    /// The current rendering quality level, 0..kQualityLevels - 1.
    static inline int qualityLevel = kQualityLevels - 1;

    ws::Ref<ws::Slider> MySLider;

    /// Takes the slider's value, truncated, as the quality level (and logs it).
    void QualityFun();
    /// Flips issound: on pauses all audio output, off resumes it.
    void Soundfun();
    void Musicfun();

    static void reflect(ws::TypeBuilder<SettingPanel>& t);
};

}  // namespace wildscope
