#include "engine/audio/NullAudio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace ws {
namespace {

constexpr size_t kMaxHistory = 4096;

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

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

const NullAudio::Source* NullAudio::findSource(AudioSourceId id) const {
    auto it = m_sources.find(id.value);
    return it == m_sources.end() ? nullptr : &it->second;
}

const NullAudio::Clip* NullAudio::findClip(AudioClipId id) const {
    auto it = m_clips.find(id.value);
    return it == m_clips.end() ? nullptr : &it->second;
}

NullAudio::Source* NullAudio::requireSource(AudioSourceId id, const char* what) {
    auto it = m_sources.find(id.value);
    if (it != m_sources.end()) return &it->second;
    if (id.valid()) Log::error(std::string("Audio ") + what + ": unknown source " + std::to_string(id.value));
    return nullptr;
}

void NullAudio::record(AudioSourceId source, AudioClipId clip, bool oneShot, float volume, float pitch) {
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
    AudioClipId id{m_nextClip++};
    m_clips[id.value] = {std::string(clipName), pcm.duration()};
    return id;
}

void NullAudio::destroyClip(AudioClipId id) {
    if (!m_clips.erase(id.value)) {
        if (id.valid()) Log::error("Audio destroyClip: unknown clip " + std::to_string(id.value));
        return;
    }
    for (auto& [sid, s] : m_sources) {
        if (s.clip == id) {
            s.clip = {};
            s.playing = s.paused = false;
            s.time = 0;
        }
        std::erase_if(s.oneShots, [&](const Voice& v) { return v.clip == id; });
    }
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

AudioSourceId NullAudio::createSource() {
    AudioSourceId id{m_nextSource++};
    m_sources[id.value] = Source{};
    return id;
}

void NullAudio::destroySource(AudioSourceId id) {
    if (!m_sources.erase(id.value) && id.valid())
        Log::error("Audio destroySource: unknown source " + std::to_string(id.value));
}

bool NullAudio::sourceExists(AudioSourceId id) const { return findSource(id) != nullptr; }

void NullAudio::setClip(AudioSourceId id, AudioClipId clipId) {
    Source* s = requireSource(id, "setClip");
    if (!s) return;
    if (clipId.valid() && !clipExists(clipId)) {
        Log::error("Audio setClip: unknown clip " + std::to_string(clipId.value));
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
        Log::warning("Audio source " + std::to_string(id.value) + " has no clip to play");
        return;
    }
    if (s->paused) {
        s->paused = false;  // resume where it was held
        if (s->playing) return;
    }
    s->playing = true;
    s->paused = false;
    s->time = 0;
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
        Log::warning("Audio source " + std::to_string(id.value) + " was given no clip for a one-shot");
        return;
    }
    float scale = std::max(finiteOr(volumeScale, 1.0f), 0.0f);
    s->oneShots.push_back({clipId, 0.0f, scale});
    record(id, clipId, true, s->settings.volume * scale, s->settings.pitch);
}

// --- listener and global state ---

void NullAudio::setListener(Vec3 position, Quat rotation) {
    m_listenerPosition = position;
    m_listenerRotation = rotation.normalized();
}

void NullAudio::setMasterVolume(float volume) { m_masterVolume = std::clamp(finiteOr(volume, 1.0f), 0.0f, 1.0f); }

void NullAudio::update(float dt) {
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    m_time += dt;
    if (m_paused) return;
    for (auto& [sid, s] : m_sources) {
        if (s.paused) continue;
        float step = dt * s.settings.pitch;
        if (s.playing) {
            float len = clipLength(s.clip);
            s.time += step;
            if (s.time >= len) {
                if (s.settings.loop && len > 0) {
                    s.time = std::fmod(s.time, len);
                } else {
                    s.playing = false;
                    s.time = 0;
                }
            }
        }
        for (Voice& v : s.oneShots) v.time += step;
        std::erase_if(s.oneShots, [&](const Voice& v) { return v.time >= clipLength(v.clip); });
    }
}

}  // namespace ws
