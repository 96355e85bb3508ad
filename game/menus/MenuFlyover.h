// The camera behind the main menu: circles slowly around a point of the hunting ground at a fixed
// height, always looking at it. Runs on real time, so a paused game still drifts.
#pragma once

#include "engine/math/Vec.h"
#include "engine/scene/Component.h"

namespace ws {
template <class T>
class TypeBuilder;
}

namespace wildscope {

class MenuFlyover : public ws::Component {
public:
    /// The point circled and looked at.
    ws::Vec3 Centre;
    float Radius = 90;
    /// Height of the camera above the centre.
    float Height = 30;
    float DegreesPerSecond = 2;
    /// Where on the circle it starts, degrees.
    float Angle = 0;

    void onStart() override;
    void onFrame() override;

    /// The camera position at `angle` degrees round the circle.
    ws::Vec3 positionAt(float angle) const;

    static void reflect(ws::TypeBuilder<MenuFlyover>& t);

private:
    void place();
};

}  // namespace wildscope
