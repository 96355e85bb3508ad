/*
 * Keeps a set of named clip states and mixes the playing ones onto a tree of scene objects by
 * weighted sums. Starting, cross-fading and queueing all end in start(), which only sets times,
 * weights and fade targets. update() then moves times and fades, has writePose() sample the
 * result, and only afterwards switches off states that ended, so their last pose is still written.
 * m_states owns the states, while the queue, m_current and m_playing hold bare pointers into it.
 * Bindings are shared by all states and referred to by index.
 */
#include "engine/animation/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace ws {

namespace {

// Depth first below `root`, which is not tested itself. A deep match under the first child is
// found before a direct second child of the same name.
SceneObject* findByName(const SceneObject& root, std::string_view name) {
    for (const auto& ch : root.children()) {
        if (ch->alive() && ch->name() == name) return ch.get();
        if (SceneObject* f = findByName(*ch, name)) return f;
    }
    return nullptr;
}

// Plain component arithmetic for weighted sums, so the results are generally not unit length.
Quat scaled(Quat q, float s) { return {q.x * s, q.y * s, q.z * s, q.w * s}; }
Quat added(Quat a, Quat b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
Quat negated(Quat q) { return {-q.x, -q.y, -q.z, -q.w}; }

}  // namespace

// Replacing destroys the old state, so references to it end here. The returned one survives later
// additions, because each state has its own heap allocation.
AnimationState& ClipPlayer::addClip(AnimationClip& clip, const std::string& name) {
    removeClip(name);
    m_states.push_back(std::make_unique<AnimationState>(name, clip));
    return *m_states.back();
}

void ClipPlayer::removeClip(std::string_view name) {
    AnimationState* s = state(name);
    if (!s) return;
    // The current pointer and the queue entries must go before the state itself is destroyed, or
    // they would dangle. With no current state, the next update starts whatever is still queued.
    if (m_current == s) m_current = nullptr;
    std::erase_if(m_queue, [s](const Queued& q) { return q.state == s; });
    std::erase_if(m_states, [s](const std::unique_ptr<AnimationState>& p) { return p.get() == s; });
}

AnimationState* ClipPlayer::state(std::string_view name) const {
    for (const auto& s : m_states)
        if (s->name() == name) return s.get();
    return nullptr;
}

void ClipPlayer::start(AnimationState& s, float fade, bool rewind) {
    // Must run before `enabled` is set, since it tells a stopped state from a playing one. A
    // playing state also keeps its weight, so fading back to one that is halfway out continues
    // from there without a jump.
    if (!s.enabled || rewind) s.time = s.speed < 0 ? s.length() : 0.0f;
    if (!s.enabled) s.weight = fade > 0 ? 0.0f : 1.0f;
    s.enabled = true;
    s.m_stopAfterFrame = false;
    for (const auto& other : m_states) {
        if (other.get() == &s || !other->enabled) continue;
        if (fade > 0) {
            other->m_fadeTarget = 0;
            // The rate is for a full 0 to 1 change. With a fade of 0.25 s it is 4 per second, so a
            // state already down at weight 0.5 is gone after 0.125 s.
            other->m_fadeRate = 1.0f / fade;
        } else {
            other->enabled = false;
            other->weight = 0;
            other->m_fadeRate = 0;
            other->m_stopAfterFrame = false;
        }
    }
    if (fade > 0) {
        s.m_fadeTarget = 1;
        s.m_fadeRate = 1.0f / fade;
    } else {
        s.weight = 1;
        s.m_fadeRate = 0;
    }
    m_current = &s;
}

bool ClipPlayer::play(std::string_view name) { return crossFade(name, 0); }

bool ClipPlayer::crossFade(std::string_view name, float fadeLength, bool restart) {
    AnimationState* s = state(name);
    if (!s) return false;
    crossFade(*s, fadeLength, restart);
    return true;
}

void ClipPlayer::crossFade(AnimationState& s, float fadeLength, bool restart) {
    m_queue.clear();
    // An infinite or NaN fade becomes 0, an immediate switch, so it can't reach the rate division
    // in start().
    start(s, std::isfinite(fadeLength) ? fadeLength : 0.0f, restart);
}

bool ClipPlayer::playQueued(std::string_view name, float fadeLength) {
    AnimationState* s = state(name);
    if (!s) return false;
    float fade = std::isfinite(fadeLength) ? fadeLength : 0.0f;
    // Calls start() rather than crossFade(), which would clear the queue.
    if (!isPlaying()) start(*s, fade, true);
    else m_queue.push_back({s, fade});
    return true;
}

void ClipPlayer::stop() {
    for (const auto& s : m_states) {
        s->enabled = false;
        s->weight = 0;
        // Zero even for a negative speed: start() picks the proper beginning again because the
        // state is now disabled.
        s->time = 0;
        s->m_fadeRate = 0;
        s->m_stopAfterFrame = false;
    }
    m_queue.clear();
    m_current = nullptr;
}

// Unlike the full stop, this leaves the queue alone. If the stopped state was the current one, the
// next update starts the first queued entry.
void ClipPlayer::stop(std::string_view name) {
    AnimationState* s = state(name);
    if (!s) return;
    s->enabled = false;
    s->weight = 0;
    s->time = 0;
    s->m_fadeRate = 0;
    s->m_stopAfterFrame = false;
    if (m_current == s) m_current = nullptr;
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    AnimationState* s = state(name);
    return s && s->enabled;
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const auto& s) { return s->enabled; });
}

void ClipPlayer::update(float delta, SceneObject& root, bool writeIt, const char* kind) {
    if (!std::isfinite(delta)) delta = 0;
    bool currentEnded = false;
    // The states live apart on the heap: this walk gathers the playing ones, and what follows
    // (the pose, the ends) visits only those.
    m_playing.clear();
    bool anyStops = false;
    for (const auto& sp : m_states) {
        AnimationState& s = *sp;
        if (!s.enabled) continue;
        m_playing.push_back(&s);
        // A state whose clip is gone has no length to run against, so it is only marked to stop at
        // the end of this update.
        if (!s.clip()) {
            s.m_stopAfterFrame = true;
            anyStops = true;
            continue;
        }
        float previous = s.time;
        s.time += delta * s.speed;
        if (s.m_fadeRate > 0) {
            // The fade uses the size of `delta`, so it still moves toward its target when time
            // runs backwards. The exact comparison below relies on moveTowards landing on the
            // target itself.
            s.weight = math::moveTowards(s.weight, s.m_fadeTarget, s.m_fadeRate * std::abs(delta));
            if (s.weight == s.m_fadeTarget) {
                s.m_fadeRate = 0;
                if (s.weight <= 0) s.m_stopAfterFrame = anyStops = true;
            }
        }
        float len = s.length();
        bool forward = s.speed >= 0;
        bool ended = false;
        // Loop and PingPong times run on without being wrapped here, so an end is a change of
        // cycle number: with length 2, going from 1.9 to 2.1 changes the floor from 0 to 1. A
        // PingPong cycle is there and back, twice the length. ClampForever reports only the step
        // that crosses the end and stays enabled.
        switch (s.effectiveWrapMode()) {
            case WrapMode::Loop:
                ended = std::floor(previous / len) != std::floor(s.time / len);
                break;
            case WrapMode::PingPong:
                ended = std::floor(previous / (2 * len)) != std::floor(s.time / (2 * len));
                break;
            case WrapMode::ClampForever:
                ended = forward ? (previous < len && s.time >= len) : (previous > 0 && s.time <= 0);
                break;
            default:  // Once: stop at the end, keeping the last pose
                if (forward ? s.time >= len : s.time <= 0) {
                    s.time = math::clamp(s.time, 0.0f, len);
                    s.m_stopAfterFrame = anyStops = true;
                    ended = true;
                }
                break;
        }
        // Only the current state's end releases the queue; a state that is fading out may finish
        // without effect on it.
        if (ended && &s == m_current) currentEnded = true;
    }

    // With nothing playing there is no pose to write (and the sums are all zero already).
    if (writeIt && !m_playing.empty()) writePose(root, kind);

    // Only this update sets the flag, so only the states it walked can carry it.
    if (anyStops)
        for (AnimationState* s : m_playing) {
            if (!s->m_stopAfterFrame) continue;
            s->enabled = false;
            s->weight = 0;
            s->m_fadeRate = 0;
            s->m_stopAfterFrame = false;
        }
    // The other two tests cover a current state that was removed, stopped or has just been
    // switched off above. At most one entry starts per update, and its pose is first written by
    // the next one.
    if (!m_queue.empty() && (currentEnded || !m_current || !m_current->enabled)) {
        Queued next = m_queue.front();
        m_queue.pop_front();
        start(*next.state, next.fade, true);
    }
}

// Returns an index, not a pointer, because adding a binding can move the vector's storage.
// Bindings are not erased, so indexes kept by the states stay valid.
int ClipPlayer::bindingFor(const std::string& path) {
    for (size_t i = 0; i < m_bindings.size(); ++i)
        if (m_bindings[i].path == path) return int(i);
    m_bindings.push_back(Binding{});
    m_bindings.back().path = path;
    return int(m_bindings.size() - 1);
}

bool ClipPlayer::resolve(Binding& b, SceneObject& root, const char* kind, std::string_view clip) {
    SceneObject* o = b.path.empty() ? &root : root.find(b.path);
    // A path without a slash may also name a descendant at any depth.
    if (!o && b.path.find('/') == std::string::npos) o = findByName(root, b.path);
    if (!o) {
        // The warning comes once, but the search is repeated on later writes, so a child added
        // afterwards is still picked up.
        if (!b.warned)
            Log::warning(std::string(kind) + " on '" + root.name() + "': clip '" + std::string(clip) + "' animates '" + b.path +
                         "', which it does not have");
        b.warned = true;
        return false;
    }
    b.target = o;
    b.live = o;
    // Taken while sampling, before this pass writes any transform. A child found again after its
    // predecessor was destroyed gets a fresh rest pose.
    const Transform& t = o->transform();
    b.restPosition = t.localPosition();
    b.restRotation = t.localRotation();
    b.restScale = t.localScale();
    return true;
}

void ClipPlayer::writePose(SceneObject& root, const char* kind) {
    // Whether each child is still there, asked once for all of them: the answers sit in blocks of
    // their own, and asked together their misses overlap.
    for (Binding& b : m_bindings) b.live = b.target.getOrNull();
    for (AnimationState* sp : m_playing) {
        AnimationState& s = *sp;
        AnimationClip* clip = s.clip();
        if (!s.enabled || s.weight <= 0 || !clip) continue;
        // Looks the bindings up when the counts differ, as on the first write of a clip with
        // tracks; otherwise the stored indexes are reused.
        if (s.m_bindings.size() != clip->tracks.size()) {
            s.m_bindings.clear();
            for (const auto& track : clip->tracks) s.m_bindings.push_back(bindingFor(track.path));
        }
        float t = s.clipTime(), w = s.weight;
        for (size_t i = 0; i < clip->tracks.size(); ++i) {
            const AnimationTrack& track = clip->tracks[i];
            Binding& b = m_bindings[size_t(s.m_bindings[i])];
            if (!b.live && !resolve(b, root, kind, clip->name())) continue;
            if (!track.position.empty()) {
                Vec3 v = track.samplePosition(t);
                b.position += (track.relative ? b.restPosition + v : v) * w;
                b.positionWeight += w;
            }
            if (!track.rotation.empty()) {
                Quat q = track.sampleRotation(t);
                if (track.relative) q = b.restRotation * q;
                // q and -q are the same rotation, but summed with opposite signs they would
                // cancel. Flipping onto the side of the sum so far keeps the mix on the shorter
                // arc.
                if (b.rotationWeight > 0 && dot(b.rotation, q) < 0) q = negated(q);
                b.rotation = added(b.rotation, scaled(q, w));
                b.rotationWeight += w;
            }
            if (!track.scale.empty()) {
                Vec3 v = track.sampleScale(t);
                b.scale += (track.relative ? ws::scale(b.restScale, v) : v) * w;
                b.scaleWeight += w;
            }
        }
    }
    // One state at weight 0.25 with x = 4 over a rest x of 2 gives 1 + 2 * 0.75 = 2.5. Two states
    // at full weight with x = 2 and x = 4 give 6 / 2 = 3, with no share for the rest pose.
    for (Binding& b : m_bindings) {
        if (SceneObject* o = b.live) {
            Transform& tr = o->transform();
            // Weights short of 1 leave the rest of the pose to the child's rest values.
            if (b.positionWeight > 0)
                tr.setLocalPosition((b.position + b.restPosition * std::max(0.0f, 1 - b.positionWeight)) / std::max(1.0f, b.positionWeight));
            if (b.rotationWeight > 0) {
                Quat sum = b.rotation;
                if (b.rotationWeight < 1) {
                    Quat rest = dot(sum, b.restRotation) < 0 ? negated(b.restRotation) : b.restRotation;
                    sum = added(sum, scaled(rest, 1 - b.rotationWeight));
                }
                tr.setLocalRotation(sum);
            }
            if (b.scaleWeight > 0)
                tr.setLocalScale((b.scale + b.restScale * std::max(0.0f, 1 - b.scaleWeight)) / std::max(1.0f, b.scaleWeight));
        }
        // Cleared for bindings without a live child too, so the next update starts from nothing.
        // The rotation is all zeros, not the identity, because it begins a sum.
        b.position = b.scale = Vec3{};
        b.rotation = Quat{0, 0, 0, 0};
        b.positionWeight = b.rotationWeight = b.scaleWeight = 0;
    }
}

}  // namespace ws
