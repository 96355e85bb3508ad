// The flight of one shot as it was seen: per rendered frame, the real seconds since the action
// began, the bullet's pose (while it flew), the action camera's pose, the target's pose and the
// time scale; and the target's drawn parts as they stood at impact, so the replay can draw the
// target after the game has removed it. Plain data, so a replay shows exactly what was recorded.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace ws {
class SceneObject;
}

namespace wildscope {

struct ShotPose {
    ws::Vec3 position;
    ws::Quat rotation;
    bool operator==(const ShotPose&) const = default;
};

struct ShotFrame {
    /// Real seconds since the first frame of the recording.
    float time = 0;
    ShotPose camera;
    /// The bullet was alive this frame.
    bool bulletFlying = false;
    ShotPose bullet;
    /// A target was known this frame.
    bool targetKnown = false;
    ShotPose target;
    float timeScale = 1;
    bool operator==(const ShotFrame&) const = default;
};

/// One drawn piece of the target, placed relative to the target's root.
struct ShotPart {
    ws::Ref<ws::Mesh> mesh;
    std::vector<ws::Ref<ws::Material>> materials;
    ShotPose local;
    ws::Vec3 scale{1, 1, 1};
};

struct ShotRecording {
    std::vector<ShotFrame> frames;
    /// The target's look at impact (empty when no target was known).
    std::vector<ShotPart> target;

    bool empty() const { return frames.empty(); }
    /// Real seconds from the first frame to the last.
    float duration() const { return frames.empty() ? 0 : frames.back().time; }
    /// The last frame recorded at or before `seconds` (the first before the start).
    std::size_t frameAt(float seconds) const;
};

/// The parts `root` and its children draw, relative to `root`.
std::vector<ShotPart> drawnParts(const ws::SceneObject& root);

}  // namespace wildscope
