/*
 * Simulates sound without producing any: a clip is reduced to a name and a length, and a voice is
 * just a time that grows until it reaches that length. Starting a main voice or a one-shot puts
 * its source on the sounding list and adds a line to the play history. Time moves in update()
 * alone, which walks that list, advances and ends voices, and takes out sources that have nothing
 * left to sound. Stopping or destroying a source therefore leaves its list entry behind until the
 * next update that is not globally paused.
 */
#include "engine/audio/NullAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace ws {
namespace {

// Upper bound on stored play records. A record arriving at 4096 first discards the oldest 2048,
// leaving 2049 after it is added.
constexpr size_t kMaxHistory = 4096;

// std::clamp lets NaN through, because every comparison with NaN is false, so values must pass
// here before they are clamped.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// Infinity is replaced by the fallback like NaN, not clamped: an infinite volume becomes 1 and an
// infinite maxDistance becomes 500. The minimum distance is settled before the maximum because it
// is the maximum's floor, so 10 and 5 come out as 10 and 10.
AudioSourceSettings NullAudio::sanitize(const AudioSourceSettings& in) {
    AudioSourceSettings s = in;
    s.volume = std::clamp(finiteOr(s.volume, 1.0f), 0.0f, 1.0f);
    s.pitch = std::clamp(finiteOr(s.pitch, 1.0f), 0.01f, 10.0f);
    s.spatialBlend = std::clamp(finiteOr(s.spatialBlend, 0.0f), 0.0f, 1.0f);
    s.position = {finiteOr(s.position.x, 0.0f), finiteOr(s.position.y, 0.0f), finiteOr(s.position.z, 0.0f)};
    s.minDistance = std::max(finiteOr(s.minDistance, 1.0f), 0.01f);
    s.maxDistance = std::max(finiteOr(s.maxDistance, 500.0f), s.minDistance);
    return s;
}

const NullAudio::Source* NullAudio::findSource(AudioSourceId id) const { return m_sources.get(id); }

const NullAudio::Clip* NullAudio::findClip(AudioClipId id) const { return m_clips.get(id); }

NullAudio::Source* NullAudio::requireSource(AudioSourceId id, const char* what) {
    if (Source* s = m_sources.get(id)) return s;
    if (id) Log::error(std::string("Audio ") + what + ": unknown source " + audioIdText(id));
    return nullptr;
}

// The flag keeps a source in the list once. A second entry would make update() advance its voices
// twice per frame. Only update() clears the flag, together with the entry, so a source stopped and
// restarted between updates reuses the entry it still has.
void NullAudio::listSounding(AudioSourceId id, Source& s) {
    if (s.listed) return;
    s.listed = true;
    m_sounding.push_back(id);
}

void NullAudio::record(AudioSourceId source, AudioClipId clip, bool oneShot, float volume, float pitch) {
    // Half is dropped in one go so the costly shift of the vector happens once per 2048 records,
    // not on each one.
    if (m_history.size() >= kMaxHistory)
        m_history.erase(m_history.begin(), m_history.begin() + std::ptrdiff_t(kMaxHistory / 2));
    m_history.push_back({source, clip, clipName(clip), oneShot, volume, pitch, m_time});
}

// --- clips ---

AudioClipId NullAudio::createClip(const WavData& pcm, std::string_view clipName) {
    std::string why = Wav::validate(pcm);
    if (!why.empty()) {
        Log::error("Audio clip '" + std::string(clipName) + "' " + why);
        return {};
    }
    return m_clips.insert({std::string(clipName), pcm.duration()});
}

void NullAudio::destroyClip(AudioClipId id) {
    if (!m_clips.remove(id)) {
        if (id) Log::error("Audio destroyClip: unknown clip " + audioIdText(id));
        return;
    }
    // No voice may keep pointing at a removed clip. One-shots of other clips on the same source
    // carry on.
    m_sources.forEach([&](AudioSourceId, Source& s) {
        if (s.clip == id) {
            s.clip = {};
            s.playing = s.paused = false;
            s.time = 0;
        }
        std::erase_if(s.oneShots, [&](const Voice& v) { return v.clip == id; });
    });
}

bool NullAudio::clipExists(AudioClipId id) const { return findClip(id) != nullptr; }

float NullAudio::clipLength(AudioClipId id) const {
    const Clip* c = findClip(id);
    return c ? c->length : 0.0f;
}

std::string NullAudio::clipName(AudioClipId id) const {
    const Clip* c = findClip(id);
    return c ? c->name : std::string();
}

// --- sources ---

AudioSourceId NullAudio::createSource() { return m_sources.insert(Source{}); }

void NullAudio::destroySource(AudioSourceId id) {
    // Its entry in the sounding list goes stale and is dropped at the next update.
    if (!m_sources.remove(id) && id) Log::error("Audio destroySource: unknown source " + audioIdText(id));
}

bool NullAudio::sourceExists(AudioSourceId id) const { return findSource(id) != nullptr; }

void NullAudio::setClip(AudioSourceId id, AudioClipId clipId) {
    Source* s = requireSource(id, "setClip");
    if (!s) return;
    // An unknown clip turns into no clip, so the source stops instead of going on with its old
    // one. Setting the clip it already has returns early and does not disturb playback.
    if (clipId && !clipExists(clipId)) {
        Log::error("Audio setClip: unknown clip " + audioIdText(clipId));
        clipId = {};
    }
    if (s->clip == clipId) return;
    s->clip = clipId;
    s->playing = s->paused = false;
    s->time = 0;
}

AudioClipId NullAudio::clip(AudioSourceId id) const {
    const Source* s = findSource(id);
    return s ? s->clip : AudioClipId{};
}

void NullAudio::setSettings(AudioSourceId id, const AudioSourceSettings& settings) {
    if (Source* s = requireSource(id, "setSettings")) s->settings = sanitize(settings);
}

AudioSourceSettings NullAudio::settings(AudioSourceId id) const {
    const Source* s = findSource(id);
    return s ? s->settings : AudioSourceSettings{};
}

void NullAudio::play(AudioSourceId id) {
    Source* s = requireSource(id, "play");
    if (!s) return;
    if (!clipExists(s->clip)) {
        Log::warning("Audio source " + audioIdText(id) + " has no clip to play");
        return;
    }
    // A held main voice resumes without a new history record. If only one-shots were held, they
    // are released and the clip then starts from 0 below. Calling this on a voice that is already
    // running restarts it.
    if (s->paused) {
        s->paused = false;  // resume where it was held
        if (s->playing) return;
    }
    s->playing = true;
    s->paused = false;
    s->time = 0;
    listSounding(id, *s);
    record(id, s->clip, false, s->settings.volume, s->settings.pitch);
}

void NullAudio::stop(AudioSourceId id) {
    Source* s = requireSource(id, "stop");
    if (!s) return;
    s->playing = s->paused = false;
    s->time = 0;
    s->oneShots.clear();
}

void NullAudio::pause(AudioSourceId id) {
    Source* s = requireSource(id, "pause");
    // A source with nothing started cannot be paused, so a later play() on it is a plain start.
    if (s && (s->playing || !s->oneShots.empty())) s->paused = true;
}

bool NullAudio::isPlaying(AudioSourceId id) const {
    const Source* s = findSource(id);
    return s && !s->paused && (s->playing || !s->oneShots.empty());
}

bool NullAudio::isPaused(AudioSourceId id) const {
    const Source* s = findSource(id);
    return s && s->paused;
}

float NullAudio::playbackTime(AudioSourceId id) const {
    const Source* s = findSource(id);
    return s && s->playing ? s->time : 0.0f;
}

void NullAudio::playOneShot(AudioSourceId id, AudioClipId clipId, float volumeScale) {
    Source* s = requireSource(id, "playOneShot");
    if (!s) return;
    if (!clipExists(clipId)) {
        Log::warning("Audio source " + audioIdText(id) + " was given no clip for a one-shot");
        return;
    }
    // The scale has no upper limit, and the history gets the product: volume 0.5 with scale 0.5 is
    // recorded as 0.25. The paused flag is left alone, so a one-shot added to a paused source
    // waits until play().
    float scale = std::max(finiteOr(volumeScale, 1.0f), 0.0f);
    s->oneShots.push_back({clipId, 0.0f, scale});
    listSounding(id, *s);
    record(id, clipId, true, s->settings.volume * scale, s->settings.pitch);
}

// --- listener and global state ---

void NullAudio::setListener(Vec3 position, Quat rotation) {
    m_listenerPosition = position;
    m_listenerRotation = rotation.normalized();
}

void NullAudio::setMasterVolume(float volume) { m_masterVolume = std::clamp(finiteOr(volume, 1.0f), 0.0f, 1.0f); }

void NullAudio::update(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // The clock runs on during a global pause while the voices below stand still, so history times
    // keep increasing.
    m_time += dt;
    if (m_paused) return;
    std::erase_if(m_sounding, [&](AudioSourceId id) {
        Source* p = m_sources.get(id);
        if (!p) return true;
        Source& s = *p;
        if (!s.sounding()) {
            s.listed = false;
            return true;
        }
        if (s.paused) return false;
        // Pitch scales how fast clip time passes: at pitch 0.5 a step of 0.1 s advances 0.05 s, so
        // a one-second clip lasts two.
        float step = dt * s.settings.pitch;
        if (s.playing) {
            float len = clipLength(s.clip);
            s.time += step;
            if (s.time >= len) {
                if (s.settings.loop && len > 0) {
                    // The remainder carries the overshoot into the next round: 2.3 s into a 2 s
                    // clip becomes 0.3 s. It also copes with a step longer than the clip. A zero
                    // length must not get here, since fmod by zero gives NaN.
                    s.time = std::fmod(s.time, len);
                } else {
                    s.playing = false;
                    s.time = 0;
                }
            }
        }
        for (Voice& v : s.oneShots) v.time += step;
        std::erase_if(s.oneShots, [&](const Voice& v) { return v.time >= clipLength(v.clip); });
        return false;  // one that just ended leaves at the next update, after backends have seen it
    });
}

}  // namespace ws
