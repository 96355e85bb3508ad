/*
 * Puts a ClipPlayer behind a scene component: the player holds the states and runs them, while
 * this code decides which clips it knows and when a pose is written. Clips from the fields become
 * states on enable, on a failed lookup or when counted. The play calls all end in crossFade or
 * crossFadeQueued, which look the name up first, so an unknown one warns and leaves the player as
 * it was.
 */
#include "engine/animation/Animation.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace ws {

namespace {
std::string label(const Animation& a) { return "Animation on '" + a.objectName() + "'"; }
}  // namespace

// A name that already has a state is skipped, so a default clip that is also listed is added once,
// and of two clips sharing a name the first wins. The wrap mode is set only on creation; changing
// the field later leaves existing states alone.
void Animation::syncFieldClips() {
    auto add = [&](const Ref<AnimationClip>& c) {
        if (AnimationClip* p = c.getOrNull(); p && !m_player.state(p->name())) m_player.addClip(*p, p->name()).wrapMode = wrapMode;
    };
    for (const auto& c : clips) add(c);
    add(clip);
}

AnimationState* Animation::state(const std::string& name) {
    AnimationState* s = m_player.state(name);
    if (!s) {
        // Picks up clips put in the fields since the last sync. Only a miss pays for the walk.
        syncFieldClips();
        s = m_player.state(name);
    }
    return s;
}

bool Animation::play() {
    AnimationClip* c = clip.getOrNull();
    if (!c) {
        Log::warning(label(*this) + " has no default clip to play");
        return false;
    }
    return play(c->name());
}

bool Animation::play(const std::string& name) { return crossFade(name, 0); }

bool Animation::crossFade(const std::string& name, float fadeLength) {
    // Found once: scripts fade to their walk or graze clip on every step of their behaviour.
    AnimationState* s = state(name);
    if (!s) {
        Log::warning(label(*this) + " has no clip '" + name + "'");
        return false;
    }
    m_player.crossFade(*s, fadeLength);
    return true;
}

bool Animation::playQueued(const std::string& name) { return crossFadeQueued(name, 0); }

bool Animation::crossFadeQueued(const std::string& name, float fadeLength) {
    // The lookup is more than a check: it may create the state that playQueued then finds by name.
    if (!state(name)) {
        Log::warning(label(*this) + " has no clip '" + name + "'");
        return false;
    }
    return m_player.playQueued(name, fadeLength);
}

void Animation::stop() { m_player.stop(); }
void Animation::stop(const std::string& name) { m_player.stop(name); }
bool Animation::isPlaying() const { return m_player.isPlaying(); }
bool Animation::isPlaying(const std::string& name) const { return m_player.isPlaying(name); }
AnimationState* Animation::currentState() { return m_player.current(); }

AnimationClip* Animation::currentClip() {
    AnimationState* s = m_player.current();
    return s ? s->clip() : nullptr;
}

// Unlike states made from the fields, this one does not get the component's wrapMode.
AnimationState& Animation::addClip(AnimationClip& c, const std::string& name) {
    return m_player.addClip(c, name.empty() ? c.name() : name);
}

void Animation::removeClip(const std::string& name) { m_player.removeClip(name); }

int Animation::clipCount() {
    syncFieldClips();
    return int(m_player.states().size());
}

// Passing true for the write bypasses holdPose, culling and the pose interval.
void Animation::sample() { m_player.update(0, object(), true, "Animation"); }

void Animation::onEnable() {
    if (AnimationModule* m = AnimationModule::installed()) m->add(*this);
    // Read after add, which comes first for that reason. At an interval of 4, slot 3 writes on its
    // first advance (turn 4) and slot 2 on its second.
    m_poseTurn = unsigned(m_registration.slot);  // far players of one frame skip different frames
    syncFieldClips();
    if (playAutomatically && clip && !isPlaying()) play();
}

void Animation::onDisable() {
    if (m_registration.module) m_registration.module->remove(*this);
}

bool Animation::seenByCameras(const SceneObject& root, bool fallback) {
    if (!currentRenderModule()) return fallback;
    // Tells renderers that are all unseen (false) from no renderers at all (fallback).
    bool any = false;
    for (Renderer* r : root.getComponentsInChildren<Renderer>()) {
        if (r->isVisible()) return true;
        any = true;
    }
    return any ? false : fallback;
}

bool Animation::seenByCameras(const std::vector<Ref<Renderer>>& parts, bool fallback) {
    if (!currentRenderModule()) return fallback;
    bool any = false;
    for (const Ref<Renderer>& r : parts) {
        // Gone parts do not set any, so a list with none left gives the fallback.
        if (!r) continue;
        if (r->isVisible()) return true;
        any = true;
    }
    return any ? false : fallback;
}

void Animation::advance(float delta, float unscaledDelta, int poseInterval) {
    // At least 1, as both the modulo below and poseDue divide by it.
    m_poseInterval = std::max(1, poseInterval);
    const bool due = ++m_poseTurn % unsigned(m_poseInterval) == 0;
    // An idle player's update changes nothing; asking first only pays when it spares the
    // culling question (the update walks the states anyway).
    const bool always = cullingType == AnimationCullingType::AlwaysAnimate;
    if (!always && m_player.idle()) return;
    // The walk over the renderers comes last, so it is spared on frames that would not write
    // anyway.
    bool write = due && !holdPose && (always || seenByCameras(object(), m_visible));
    m_player.update(unscaledTime ? unscaledDelta : delta, object(), write, "Animation");
}

void Animation::reflect(TypeBuilder<Animation>& t) {
    t.field("clip", &Animation::clip)
        .field("clips", &Animation::clips)
        .field("playAutomatically", &Animation::playAutomatically)
        .field("wrapMode", &Animation::wrapMode)
        .field("cullingType", &Animation::cullingType)
        .field("unscaledTime", &Animation::unscaledTime)
        .field("poseLodDistance", &Animation::poseLodDistance)
        .method("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::play))
        .method("Play", static_cast<bool (Animation::*)()>(&Animation::play))
        .method("PlayQueued", &Animation::playQueued)
        .method("Stop", static_cast<void (Animation::*)()>(&Animation::stop));
}

}  // namespace ws
