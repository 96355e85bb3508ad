#include "engine/audio/AudioServer.h"

#include "engine/core/Log.h"

namespace ws {

AudioClipId AudioServer::createClipFromWav(std::span<const uint8_t> wavFile, std::string_view clipName) {
    WavData pcm;
    std::string error;
    if (!Wav::decode(wavFile, pcm, error)) {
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

void AudioServer::setVolume(AudioSourceId source, float volume) {
    AudioSourceSettings s = settings(source);
    s.volume = volume;
    setSettings(source, s);
}

void AudioServer::setPitch(AudioSourceId source, float pitch) {
    AudioSourceSettings s = settings(source);
    s.pitch = pitch;
    setSettings(source, s);
}

void AudioServer::setLoop(AudioSourceId source, bool loop) {
    AudioSourceSettings s = settings(source);
    s.loop = loop;
    setSettings(source, s);
}

void AudioServer::setPosition(AudioSourceId source, Vec3 position) {
    AudioSourceSettings s = settings(source);
    s.position = position;
    setSettings(source, s);
}

void AudioServer::setSpatialBlend(AudioSourceId source, float blend) {
    AudioSourceSettings s = settings(source);
    s.spatialBlend = blend;
    setSettings(source, s);
}

}  // namespace ws
