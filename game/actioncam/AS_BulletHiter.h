// The plain hit receiver: marks its object as something a bullet can meaningfully hit. It carries
// the impact effect the bullet spawns, leaves a decay effect (a wound, a hole) where it was hit and
// plays one of its sounds there. The scoring zones derive from it.
// Depends on AS_Bullet (read only), AS_SoundOnHit.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vec.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class AS_Bullet;

class AS_BulletHiter : public ws::Component {
public:
    /// Impact effect the bullet spawns at the hit point; may be absent.
    ws::Ref<ws::SceneObject> ParticleHit;
    /// The whole object this receiver belongs to; the topmost ancestor when not set.
    ws::Ref<ws::SceneObject> RootObject;
    /// Lasting effect left at the impact; may be absent.
    ws::Ref<ws::SceneObject> DecayFX;
    /// Lifetime of the decay effect, scaled seconds.
    float DecayDuration = 10;
    /// One of these plays at each hit.
    std::vector<ws::Ref<ws::AudioClip>> Sounds;

    void onCreate() override;

    /// Called by the bullet at each delivered hit, after it moved to the hit point.
    virtual void OnHit(const ws::RaycastHit& hit, AS_Bullet& bullet);
    /// Plays one of Sounds at `point` from a short-lived "SoundHit" object.
    void AddAudio(ws::Vec3 point);

    static void reflect(ws::TypeBuilder<AS_BulletHiter>& t);
};

}  // namespace wildscope
