/*
 * Mirrors a scene component's settings into an emitter that the current render server owns and
 * simulates. play() creates the emitter on demand, sync() refreshes its description, and the
 * remaining calls reach the server only while the stored id belongs to the one now in use. Without
 * a server a local flag remembers whether the system was started, so isPlaying() still answers.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Reflection.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneObject.h"

namespace ws {

ParticleDesc ParticleSystem::describe() const {
    ParticleDesc d;
    d.position = transform().position();
    d.rotation = transform().rotation();
    d.rate = emissionRate;
    d.burst = burstCount;
    d.lifetime = startLifetime;
    d.speed = startSpeed;
    d.spreadAngle = shapeAngle;
    d.size = startSize;
    d.endSize = endSize;
    d.color = startColor;
    d.endColor = endColor;
    d.gravity = gravity;
    d.duration = duration;
    d.looping = loop;
    d.maxParticles = maxParticles;
    d.worldSpace = worldSpace;
    d.layer = object().layer();
    d.additive = additive;
    d.visible = isActiveAndEnabled();
    return d;
}

// Makes the emitter on first use, and again when the current server is another one or no longer
// knows the id. With no server the result is an empty id.
ParticleSystemId ParticleSystem::ensure() {
    RenderServer* s = currentRenderServer();
    if (!s) return {};
    if (m_server != s || !s->particles(m_id)) {
        m_server = s;
        m_id = s->createParticles(describe());
    }
    return m_id;
}

void ParticleSystem::sync() {
    RenderServer* s = currentRenderServer();
    if (!s || m_server != s || !m_id) return;
    ParticleDesc d = describe();
    // describe() leaves the texture out, because its id can be had only from a given server.
    if (Texture* t = texture.getOrNull()) d.texture = t->serverId(*s);
    s->setParticles(m_id, d);
}

void ParticleSystem::play() {
    m_playingHeadless = true;
    if (ParticleSystemId id = ensure()) {
        // A new emitter was created without its texture, so the settings are pushed before it
        // starts.
        sync();
        currentRenderServer()->playParticles(id);
    }
}

void ParticleSystem::stop(bool clearAll) {
    m_playingHeadless = false;
    if (RenderServer* s = currentRenderServer(); s && m_server == s && m_id) s->stopParticles(m_id, clearAll);
}

void ParticleSystem::clear() {
    if (RenderServer* s = currentRenderServer(); s && m_server == s && m_id) {
        // Clearing goes through a stop, so the earlier play state is read first and playing is
        // resumed after it.
        bool playing = s->isPlaying(m_id);
        s->stopParticles(m_id, true);
        if (playing) s->playParticles(m_id);
    }
}

bool ParticleSystem::isPlaying() const {
    if (RenderServer* s = currentRenderServer(); s && m_server == s && m_id) return s->isPlaying(m_id);
    return m_playingHeadless;
}

int ParticleSystem::particleCount() const {
    if (RenderServer* s = currentRenderServer(); s && m_server == s && m_id) return s->particleCount(m_id);
    return 0;
}

void ParticleSystem::onEnable() {
    enlist(*this);
    if (playOnAwake) play();
}

void ParticleSystem::onDisable() {
    withdraw();
    // A disabled emitter is no longer pushed, so its live particles are dropped rather than left
    // behind.
    stop(true);
}

void ParticleSystem::onDestroy() {
    // Ids mean something only to the server that issued them, so nothing is freed on a different
    // one.
    if (RenderServer* s = currentRenderServer(); s && m_server == s && m_id) s->freeParticles(m_id);
    m_id = {};
    m_server = nullptr;
}

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("burstCount", &ParticleSystem::burstCount)
        .field("gravity", &ParticleSystem::gravity)
        .field("shapeAngle", &ParticleSystem::shapeAngle)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("additive", &ParticleSystem::additive)
        .field("texture", &ParticleSystem::texture)
        .method("Play", &ParticleSystem::play)
        .method("Stop", &ParticleSystem::stopEmitting)
        .method("Clear", &ParticleSystem::clear);
}

}  // namespace ws
