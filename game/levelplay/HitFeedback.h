// Feedback on the HUD when a shot lands: a brief marker at the crosshair on any animal hit, and a
// kill confirmation with the points the kill scored, and sparks over the body. Counts real time, so the slow motion of a
// followed shot does not hold them on screen.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/math/Vec.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class HitFeedback : public ws::Component {
public:
    /// The scene's feedback, registered when created.
    static inline ws::Ref<HitFeedback> instance;

    ws::Ref<ws::SceneObject> hitMarker;
    ws::Ref<ws::SceneObject> killConfirm;
    /// The points line of the confirmation.
    ws::Ref<ws::Text> killPoints;
    float hitSeconds = 0.35f;
    float killSeconds = 2;

    /// The points line for a kill that scored `points` (empty when it scored none).
    static std::string pointsLine(int points);

    /// An animal was hit: the marker flashes at the crosshair.
    void ShowHit();
    /// An animal died from a shot that scored `points`.
    void ShowKill(int points);
    /// For the hit and kill paths, which run whether or not the scene has a HUD. A kill also
    /// plays the scene's kill effect (effect 0 of its effects player) over the body at `at`.
    static void hit();
    static void kill(int points, ws::Vec3 at);

    void onCreate() override;
    void onFrame() override;
    static void reflect(ws::TypeBuilder<HitFeedback>& t);

private:
    float m_hitUntil = -1;
    float m_killUntil = -1;
};

}  // namespace wildscope
