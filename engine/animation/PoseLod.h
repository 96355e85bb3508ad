// PoseLod: how often a far clip player writes its pose. Once a frame the animation module takes
// the enabled cameras' positions and zooms; a player at `d` metres from the nearest of them (the
// distance shortened by the zoom, so an animal in a scope counts as near) writes every frame
// within its lod distance, every second frame within twice it and every fourth beyond. Without
// cameras (headless runs) every player writes every frame.
//
// Depends on engine/render (Camera) and engine/math.
#pragma once

#include <vector>

#include "engine/math/Vec.h"

namespace ws {

class Engine;

class PoseLod {
public:
    struct View {
        Vec3 position;
        float zoom = 1;      ///< tan(fov / 2) against the default 60-degree view
        float farClip = 0;   ///< beyond it this camera sees nothing
    };

    /// Takes the cameras enabled now.
    void refresh(const Engine& e);
    /// Frames between pose writes for a player at `p` with lod distance `lodDistance` (1, 2 or 4).
    int interval(Vec3 p, float lodDistance) const;
    /// Metres from `p` to the nearest camera whose far plane reaches it, shortened by that
    /// camera's zoom; infinite when none does, 0 without cameras.
    float viewDistance(Vec3 p) const;

private:
    std::vector<View> m_views;
};

}  // namespace ws
