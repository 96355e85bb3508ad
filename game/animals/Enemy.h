// A self-contained wanderer: runs to random points of the map or idles, re-planning after a
// random number of frames, moved by a character controller under its own gravity.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/physics/CharacterController.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class Enemy : public ws::Component {
public:
    static constexpr float kGravity = -90;

    float GravityMult = 1;
    float Slip = 10;
    float fallvelocity = 0;
    ws::Vec3 moveDirection;
    /// The object whose clip player is used (may be a child model).
    ws::Ref<ws::SceneObject> Myself;
    float Speed = 3;
    std::vector<ws::Ref<ws::AudioClip>> footstepSound;
    ws::Vec3 targetPosition;
    int timethink = 0;
    std::string RunPose = "Run";
    std::string IdlePose = "Idle";
    int state = 0;
    ws::Ref<ws::CharacterController> characterController;
    float DistanceToGround = 0.1f;
    bool isGrounded = false;

    void onStart() override;
    void onFrame() override;

    static void reflect(ws::TypeBuilder<Enemy>& t);

private:
    bool groundCheck() const;
    void crossFade(const std::string& clip);
};

}  // namespace wildscope
