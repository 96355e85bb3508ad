// A particle emitter in a scene, simulated by the render server on the CPU (so play state and
// counts work headless). Follows its object's pose; plays on enable when playOnAwake.
#pragma once

#include "engine/render/RenderProxy.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace ws {

template <class T> class TypeBuilder;

class ParticleSystem : public Component, public RenderProxy {
public:
    ParticleSystem() : RenderProxy(true) {}
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    float endSize = -1;  ///< negative: same as startSize
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float emissionRate = 10;  ///< per second
    int burstCount = 0;       ///< emitted at once on play
    Vec3 gravity{0, 0, 0};
    float shapeAngle = 25;    ///< cone half-angle, degrees
    int maxParticles = 1000;
    bool worldSpace = true;
    bool additive = false;
    Ref<Texture> texture;

    void play();
    /// Stops emitting; live particles finish unless `clear`.
    void stop(bool clear = false);
    void clear();
    /// stop() keeping the live particles (the by-name "Stop").
    void stopEmitting() { stop(false); }
    bool isPlaying() const;
    int particleCount() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    /// Pushes the settings and pose to the server (each visibility pass while enabled).
    void sync();
    ParticleSystemId serverId() const { return m_id; }

    static void reflect(TypeBuilder<ParticleSystem>& t);

protected:
    void push(RenderModule&, uint8_t) override { sync(); }
    void release(RenderModule&) override {}

private:
    ParticleDesc describe() const;
    ParticleSystemId ensure();
    ParticleSystemId m_id;
    const void* m_server = nullptr;
    bool m_playingHeadless = false;
};

}  // namespace ws
