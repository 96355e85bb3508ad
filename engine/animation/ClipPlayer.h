// ClipPlayer: the clip-playing machinery shared by the Animation and Animator components. It holds
// named states, runs their times, fades, ends and a play queue, and blends the playing states onto
// the named children of a root object.
//
// Blending: for each child and channel, states that animate it are mixed by weight; when the
// weights add up to less than 1 the rest is the child's rest pose (its local values when the player
// first touched it), so a clip fading in over one that leaves a child alone moves it smoothly.
// Rotations mix by normalised weighted sum along the shorter arc.
//
// Depends on engine/animation (clips, states) and engine/scene (SceneObject, Transform). Limits: a
// child stays bound (and its rest pose kept) until it is destroyed; clips are sampled every update.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationState.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace ws {

class SceneObject;

class ClipPlayer {
public:
    /// Adds a state named `name` playing `clip` (replacing a state of that name).
    AnimationState& addClip(AnimationClip& clip, const std::string& name);
    void removeClip(std::string_view name);
    /// The state named `name`, or nullptr.
    AnimationState* state(std::string_view name) const;
    const std::vector<std::unique_ptr<AnimationState>>& states() const { return m_states; }

    /// Plays `name` at full weight and stops every other state; a state already playing keeps its
    /// time, a stopped one starts from its beginning (its end when its speed is negative). Clears the
    /// queue. False if there is no such state.
    bool play(std::string_view name);
    /// Fades `name` in and every other playing state out over `fadeLength` seconds (play() when 0 or
    /// less). With `restart` the state starts from its beginning even if it is playing. Clears the
    /// queue.
    bool crossFade(std::string_view name, float fadeLength, bool restart = false);
    /// The same for a state of this player the caller has found already.
    void crossFade(AnimationState& s, float fadeLength, bool restart = false);
    /// Plays `name` from its beginning once the current state ends (a once or clamp-forever state
    /// reaching its end, a looping one finishing its cycle), fading over `fadeLength`; at once if
    /// nothing is playing. Queued states play in turn.
    bool playQueued(std::string_view name, float fadeLength = 0);
    /// Stops every state and rewinds it; the pose stays where it is. Clears the queue.
    void stop();
    void stop(std::string_view name);
    bool isPlaying(std::string_view name) const;
    /// Any state playing.
    bool isPlaying() const;
    /// The state last started by play, crossFade or the queue (nullptr after stop).
    AnimationState* current() const { return m_current; }
    /// States waiting in the queue.
    int queuedCount() const { return int(m_queue.size()); }
    /// Nothing playing and nothing queued: update() would change nothing.
    bool idle() const { return m_queue.empty() && !isPlaying(); }

    /// Advances times and fades by `delta` seconds, writes the blended pose onto `root` and its
    /// children when `writePose`, then ends finished states and starts queued ones. `kind` names
    /// the component in warnings ("Animation on 'Deer': ..."; a missing child, once per child).
    void update(float delta, SceneObject& root, bool writePose, const char* kind);

private:
    struct Binding {
        std::string path;
        Ref<SceneObject> target;
        SceneObject* live = nullptr;  // target while a pose is written, checked once at its start
        bool warned = false;
        Vec3 restPosition, restScale{1, 1, 1};
        Quat restRotation;
        // Weighted sums of this update.
        Vec3 position, scale;
        Quat rotation{0, 0, 0, 0};
        float positionWeight = 0, rotationWeight = 0, scaleWeight = 0;
    };
    struct Queued {
        AnimationState* state;
        float fade;
    };

    void start(AnimationState& s, float fade, bool rewind);
    void writePose(SceneObject& root, const char* kind);
    int bindingFor(const std::string& path);
    bool resolve(Binding& b, SceneObject& root, const char* kind, std::string_view clip);

    std::vector<std::unique_ptr<AnimationState>> m_states;
    std::vector<Binding> m_bindings;
    std::deque<Queued> m_queue;
    AnimationState* m_current = nullptr;
    std::vector<AnimationState*> m_playing;  // enabled at the start of this update (kept for its memory)
};

}  // namespace ws
