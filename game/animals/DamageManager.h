// The hit points of a huntable animal on the bullet's road. When they run out it counts the kill
// for the level (the static KilledAnimal, read by the HUD), asks the HUD to check the level goal,
// swaps in a dead body posed like the animal (the body chosen by the kind of hit) and scores the
// kill, handing the points and the shot distance to the scene's ScoreManager. Depends on
// GamePlay_UI_Handler.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
class Transform;
}

namespace wildscope {

class DamageManager : public ws::Component {
public:
    /// Target animals killed in the current level, across all animals; reset by the HUD only.
    static inline int KilledAnimal = 0;
    /// Kind of hit that marks a head shot (body hits are 0).
    static constexpr int kHeadShot = 2;
    /// Seconds the dead body stays, and the animal after its death (scaled time).
    static constexpr float kBodySeconds = 5;
    static constexpr float kAnimalSeconds = 1;

    /// Dead-body templates, indexed by the kind of hit (0 body, 2 head).
    std::vector<ws::Ref<ws::SceneObject>> deadbody;
    /// Carried for the scene editor.
    std::vector<ws::Ref<ws::AudioClip>> hitsound;
    /// Hit points; may go below 0.
    int hp = 100;
    /// Points of this animal (five times for a head shot).
    int Score = 10;
    /// Shot distance of the last damage.
    float distancedamage = 0;
    /// The kill has been counted.
    bool isDead = false;

    void onStart() override;
    void onFrame() override;

    /// Takes `damage` while alive; the death follows in the next frame.
    void ApplyDamage(int damage, ws::Vec3 velosity, float distance);
    /// Takes `damage` while alive and dies at once when the points run out.
    void ApplyDamage(int damage, ws::Vec3 velosity, float distance, int suffix);
    /// Counts the kill once, swaps in dead body `suffix` (when there is one) and scores.
    void Dead(int suffix);
    /// The kill's points: Score, five times for a head shot.
    void AfterDead(int suffix);
    /// Poses `dst` like `src`, then each child of `dst` like the same-named child of `src`.
    static void CopyTransformsRecurse(const ws::SceneObject& src, ws::SceneObject& dst);

    /// Points of the last scored kill (0 before any).
    int lastPoints() const { return m_lastPoints; }

    static void reflect(ws::TypeBuilder<DamageManager>& t);

private:
    int m_lastPoints = 0;
};

}  // namespace wildscope
