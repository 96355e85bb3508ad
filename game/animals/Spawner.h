// Keeps a number of objects of one kind alive: while fewer objects carry the template's tag than
// wanted, spawns one on a timer at a random point of a square around itself, set on the terrain.
#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class Spawner : public ws::Component {
public:
    ws::Ref<ws::SceneObject> Objectman;
    float timetemp = 0;
    float timeSpawn = 3;
    int enemyCount = 0;
    int radiun = 0;

    void onStart() override;
    void onFrame() override;
    /// The ground under `position`: a hit at `position` itself when there is none.
    static ws::RaycastHit PositionOnTerrain(ws::Vec3 position);
    /// The point one unit above the ground under `position` (probed from 100 above).
    static ws::Vec3 TerrainFloor(ws::Vec3 position);

    static void reflect(ws::TypeBuilder<Spawner>& t);

private:
    float m_nextCount = 0;
};

}  // namespace wildscope
