// AnimationState: one named clip in a player, with its own time, speed, weight and wrap mode. The
// player (engine/animation/ClipPlayer.h) owns the states and drives their fades and ends; game code
// reads and tweaks them through Animation::state(name).
//
// Depends on engine/animation/AnimationClip.h. Limits: no layers or mixing masks.
#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Object.h"

namespace ws {

class AnimationState {
public:
    AnimationState(std::string name, AnimationClip& clip) : m_name(std::move(name)), m_clip(&clip) {}

    /// Playback rate; 1 plays forward at normal speed, negative plays backward.
    float speed = 1;
    /// Seconds since the start of play; in a looping state it grows past the length (one cycle more
    /// each length), in a once state it stops at the length.
    float time = 0;
    /// Blend weight, 0..1, changed by cross-fades; states are mixed in proportion to it.
    float weight = 0;
    /// Default takes the clip's mode.
    WrapMode wrapMode = WrapMode::Default;
    /// Playing (true while fading out too).
    bool enabled = false;

    const std::string& name() const { return m_name; }
    /// The clip, or nullptr once its asset is gone.
    AnimationClip* clip() const { return m_clip.getOrNull(); }
    /// The clip's length in seconds (0 without a clip).
    float length() const { return m_clip ? m_clip->length : 0.0f; }
    /// time / length: 0.5 halfway through the first cycle, 2.5 halfway through the third; 0 for a
    /// clip of no length.
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void setNormalizedTime(float t) { time = t * length(); }
    /// The wrap mode in force: the state's, else the clip's; Once for a clip of no length.
    WrapMode effectiveWrapMode() const;
    /// Where in the clip the current time falls, after wrapping (seconds, 0..length).
    float clipTime() const;

private:
    friend class ClipPlayer;

    std::string m_name;
    Ref<AnimationClip> m_clip;
    float m_fadeTarget = 0;  // weight the fade heads for
    float m_fadeRate = 0;    // weight per second; 0: no fade running
    bool m_stopAfterFrame = false;
    std::vector<int> m_bindings;  // per clip track: index into the player's bindings
};

}  // namespace ws
