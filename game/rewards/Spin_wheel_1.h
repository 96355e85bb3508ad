// The pointer of a single-pointer prize wheel: when its 2D collider starts touching a wheel
// segment it pays by the segment's tag under the rules its flags select, counts the spin and
// shows the mini-game's interstitial when its turn has come.
#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class Spin_wheel_1 : public ws::Component {
public:
    bool random_spinwheel = false;
    bool diamonds_Spin_wheel = false;
    bool WheelStar = false;

    void onTriggerEnter2D(ws::Collider2D& other) override;
    void onCollisionEnter2D(const ws::Collision2D& c) override;
    /// The payout for a segment with `tag`.
    void OnSegment(const std::string& tag);

    static void reflect(ws::TypeBuilder<Spin_wheel_1>& t);
};

}  // namespace wildscope
