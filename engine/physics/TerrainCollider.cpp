/*
 * Builds a heightfield from the Terrain on the same object, and a key of numbers that stands for
 * that terrain's state. Without a Terrain, makeShape() logs an error and returns false, while
 * shapeKey() quietly returns an empty key.
 */
#include "engine/physics/TerrainCollider.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/SceneObject.h"
#include "engine/terrain/Terrain.h"

namespace ws {

void TerrainCollider::reflect(TypeBuilder<TerrainCollider>&) {}

Pose TerrainCollider::desiredPose() const { return {transform().position(), Quat::identity()}; }

bool TerrainCollider::makeShape(Vec3, ShapeDef& shape, Vec3& c) const {
    const Terrain* terrain = object().getComponent<Terrain>();
    if (!terrain) {
        Log::error("TerrainCollider on '" + object().path() + "' has no Terrain beside it");
        return false;
    }
    const HeightMap& map = terrain->heightMap();
    // The tolerance is relative: at an x spacing of 1, z may differ by 0.0001 without a warning.
    if (std::abs(map.spacingX() - map.spacingZ()) > 1e-4f * map.spacingX())
        Log::warning("TerrainCollider on '" + object().path() + "': x and z spacing differ, using x");
    HeightfieldShape hf;
    hf.width = map.resolutionX();
    hf.length = map.resolutionZ();
    hf.spacing = map.spacingX();
    hf.heights.reserve(map.samples().size());
    // Samples are fractions of the terrain's height: 0.5 with a size.y of 200 becomes 100.
    for (float h : map.samples()) hf.heights.push_back(h * map.size().y);
    shape = std::move(hf);
    c = {};
    return true;
}

Collider::ShapeKey TerrainCollider::shapeKey(Vec3) const {
    const Terrain* terrain = object().getComponent<Terrain>();
    if (!terrain) return {};
    const HeightMap& map = terrain->heightMap();
    const auto& s = map.samples();
    // A cheap fingerprint: size and a few samples change when the terrain is regenerated.
    ShapeKey k{{float(map.resolutionX()), float(map.resolutionZ()), map.size().x, map.size().y, map.size().z,
                s.empty() ? 0 : s.front(), s.empty() ? 0 : s[s.size() / 3], s.empty() ? 0 : s[s.size() / 2],
                s.empty() ? 0 : s.back()}};
    // Holds the Terrain itself, so two terrains with equal numbers can still be told apart.
    k.source = terrain;
    return k;
}

}  // namespace ws
