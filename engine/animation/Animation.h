// Animation: the clip player component. Its clips (the `clips` field and the default `clip`) become
// states named after their assets ("quadruped_walk"); play, crossFade and playQueued drive them and
// the animation module samples them onto the object's named children each frame (frame step 8).
//
//   anim->crossFade("quadruped_run", 0.2f);
//   anim->playQueued("quadruped_idle");
//   if (AnimationState* s = anim->state("rifle_recoil")) s->speed = 2;
//
// With cullingType BasedOnRenderers the states keep running while the object is unseen but the pose
// is not written. Seen means: any Renderer on the object or below it was seen by a camera at the
// last visibility pass; with no render module or no renderers, the onBecameVisible /
// onBecameInvisible callbacks on its own object decide (seen until told otherwise, so headless runs
// still animate).
//
// Depends on engine/animation (ClipPlayer), engine/render (Renderer visibility) and engine/scene.
// Limits: see ClipPlayer.h; seen-ness lags one frame (the visibility pass runs after animation).
#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationModule.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T>
class TypeBuilder;
class Renderer;

/// Whether unseen objects are animated.
enum class AnimationCullingType {
    AlwaysAnimate = 0,    ///< write the pose every frame
    BasedOnRenderers = 1  ///< keep time, but write the pose only while the object is seen
};

class Animation : public Component {
public:
    /// The default clip: played by play() without a name, and on enable with playAutomatically.
    Ref<AnimationClip> clip;
    /// Every clip it can play (the default clip need not be listed); each is a state of its name.
    std::vector<Ref<AnimationClip>> clips;
    /// Plays the default clip whenever it is enabled and nothing is playing (default true).
    bool playAutomatically = true;
    /// Wrap mode given to the states made from the fields (Default: each clip's own).
    WrapMode wrapMode = WrapMode::Default;
    /// Always animate (default), or only while seen.
    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;
    /// Runs on unscaled time, so it moves while the game is paused (default false).
    bool unscaledTime = false;
    /// Pose level of detail: farther than this from every camera (metres, shortened by the
    /// camera's zoom) the pose is written every second frame, farther than twice it every fourth;
    /// times, fades and ends still run every frame. 0 (default): every frame.
    float poseLodDistance = 0;
    /// Too far for its bones to show, as whoever drives the object judges: times, fades and ends
    /// run, the pose is not written.
    bool holdPose = false;

    /// Plays the default clip; false (with a warning) when there is none.
    bool play();
    /// Plays the state `name` at full weight and stops the others (see ClipPlayer::play); false,
    /// with a warning, when there is no such clip.
    bool play(const std::string& name);
    /// Fades `name` in and the others out over `fadeLength` seconds (default 0.3).
    bool crossFade(const std::string& name, float fadeLength = 0.3f);
    /// Plays `name` once the current state ends (see ClipPlayer::playQueued).
    bool playQueued(const std::string& name);
    /// As playQueued, fading in over `fadeLength` seconds.
    bool crossFadeQueued(const std::string& name, float fadeLength = 0.3f);
    /// Stops and rewinds every state; the pose stays.
    void stop();
    void stop(const std::string& name);
    bool isPlaying() const;
    bool isPlaying(const std::string& name) const;

    /// The state named `name` (its clip's asset name, or the name given to addClip), or nullptr.
    AnimationState* state(const std::string& name);
    /// The state last started, or nullptr.
    AnimationState* currentState();
    /// The clip of the state last started, or nullptr.
    AnimationClip* currentClip();
    /// Adds a clip as the state `name` (the clip's asset name when empty).
    AnimationState& addClip(AnimationClip& c, const std::string& name = {});
    void removeClip(const std::string& name);
    int clipCount();
    /// Writes the current pose now, without advancing time.
    void sample();

    /// The callbacks' word on being seen (for BasedOnRenderers); true until onBecameInvisible.
    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    /// Whether a renderer on `root` or below was seen at the last visibility pass; `fallback` when
    /// there is no render module or no renderer.
    static bool seenByCameras(const SceneObject& root, bool fallback);
    /// The same for renderers gathered beforehand (parts gone since are left out).
    static bool seenByCameras(const std::vector<Ref<Renderer>>& parts, bool fallback);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override { onDisable(); }
    void onBecameVisible() override { m_visible = true; }
    void onBecameInvisible() override { m_visible = false; }

    /// Called by the animation module once a frame; the pose is written on every
    /// `poseInterval`-th call only.
    void advance(float delta, float unscaledDelta, int poseInterval = 1);
    /// Whether the next advance writes the pose, at the interval of the last one: what decides a
    /// far object's look can wait for that frame.
    bool poseDue() const { return (m_poseTurn + 1) % unsigned(m_poseInterval) == 0; }
    ClipPlayer& player() { return m_player; }

    static void reflect(TypeBuilder<Animation>& t);

private:
    friend class AnimationModule;
    /// Adds states for field clips that have none yet.
    void syncFieldClips();

    ClipPlayer m_player;
    AnimationRegistration m_registration;
    bool m_visible = true;
    unsigned m_poseTurn = 0;  // spreads the skipped frames of far players over the frames
    int m_poseInterval = 1;
};

}  // namespace ws
