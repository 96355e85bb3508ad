/*
 * Loads a sound from a WAV file and uploads it to an audio server on demand. The first request for
 * an id uploads the samples and remembers the server with a weak token of its life. Later requests
 * reuse the id while the token is alive and the clip still exists there; another server's request
 * frees the old upload first.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"

namespace ws {

AudioClip::~AudioClip() { release(); }

void AudioClip::release() {
    auto life = m_serverLife.lock();
    // The raw pointer may outlive its server, so it is used only after the token says the server
    // is alive.
    if (life && life->alive && m_server && m_id) m_server->destroyClip(m_id);
    m_server = nullptr;
    m_serverLife.reset();
    m_id = {};
}

AudioClipId AudioClip::idOn(AudioServer& server) {
    auto life = m_serverLife.lock();
    bool sameServer = m_server == &server && life && life->alive;
    if (!sameServer || !server.clipExists(m_id)) {
        // On the same server the clip is already gone, so only the id needs replacing.
        if (!sameServer) release();
        m_server = &server;
        m_serverLife = server.life();
        m_id = server.createClip(pcm, name());
    }
    return m_id;
}

std::unique_ptr<AudioClip> AudioClip::load(const std::string& name, const std::string& contentDir) {
    std::string file = name;
    // "sounds/shot" becomes "shot" and then "shot.wav"; the folder is put back when the path is
    // built.
    if (file.starts_with("sounds/")) file.erase(0, 7);
    if (!file.ends_with(".wav")) file += ".wav";
    // Names come from scene data: keep them inside the sounds folder.
    if (file.empty() || file.front() == '/' || file.find("..") != std::string::npos || file.find('\\') != std::string::npos) {
        Log::error("Audio clip name '" + name + "' is not a file in the sounds folder");
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    std::string error;
    if (!Wav::readFile(contentDir + "/sounds/" + file, clip->pcm, error)) {
        Log::error("Audio clip " + error);
        return nullptr;
    }
    return clip;
}

}  // namespace ws
