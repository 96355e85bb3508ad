/*
 * Builds convenience calls on the virtual functions that a backend supplies. Clips given as WAV
 * bytes or as a file are decoded to PCM and handed to createClip; if decoding fails, the error is
 * logged and an empty id returned. The single-value setters read a source's stored settings,
 * change one field and write the whole struct back.
 */
#include "engine/audio/AudioServer.h"

#include "engine/core/Log.h"

namespace ws {

AudioClipId AudioServer::createClipFromWav(std::span<const uint8_t> wavFile, std::string_view clipName) {
    WavData pcm;
    std::string error;
    if (!Wav::decode(wavFile, pcm, error)) {
        // The clip name is added here because the decoder receives only the bytes.
        Log::error("Audio clip '" + std::string(clipName) + "' " + error);
        return {};
    }
    return createClip(pcm, clipName);
}

AudioClipId AudioServer::loadClipFile(const std::string& path) {
    WavData pcm;
    std::string error;
    if (!Wav::readFile(path, pcm, error)) {
        Log::error("Audio clip " + error);
        return {};
    }
    return createClip(pcm, path);
}

namespace {
// Changes one setting of a source, keeping the others.
template <class F>
void editSettings(AudioServer& server, AudioSourceId source, F&& change) {
    // Starting from the stored values preserves the other fields: with volume 0.5 and pitch 2,
    // setting the volume to 0.8 writes 0.8 and 2.
    AudioSourceSettings s = server.settings(source);
    change(s);
    server.setSettings(source, s);
}
}  // namespace

void AudioServer::setVolume(AudioSourceId source, float volume) {
    editSettings(*this, source, [&](AudioSourceSettings& s) { s.volume = volume; });
}
void AudioServer::setPitch(AudioSourceId source, float pitch) {
    editSettings(*this, source, [&](AudioSourceSettings& s) { s.pitch = pitch; });
}
void AudioServer::setLoop(AudioSourceId source, bool loop) {
    editSettings(*this, source, [&](AudioSourceSettings& s) { s.loop = loop; });
}
void AudioServer::setPosition(AudioSourceId source, Vec3 position) {
    editSettings(*this, source, [&](AudioSourceSettings& s) { s.position = position; });
}
void AudioServer::setSpatialBlend(AudioSourceId source, float blend) {
    editSettings(*this, source, [&](AudioSourceSettings& s) { s.spatialBlend = blend; });
}

}  // namespace ws
