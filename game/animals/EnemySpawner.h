// Spawns animals from a list of templates at random points of its area (its scale), one at a time
// on a timer, while the player is near and until a cap of living spawned animals is reached.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class EnemySpawner : public ws::Component {
public:
    std::vector<ws::Ref<ws::SceneObject>> Objectman;
    float TimeSpawn = 3;
    int MaxObject = 10;
    std::string PlayerTag = "Player";
    bool PlayerEnter = true;
    float timetemp = 0;
    int indexSpawn = 0;
    std::vector<ws::Ref<ws::SceneObject>> spawnList;
    bool OnActive = false;
    int ObjectsNumber = 0;

    void onStart() override;
    void onFrame() override;

    static void reflect(ws::TypeBuilder<EnemySpawner>& t);

private:
    std::vector<ws::SceneObject*> playersNow();
    std::vector<ws::Ref<ws::SceneObject>> m_players;
};

/// An integer offset from -floor(extent / 2) up to (excluding) floor(extent / 2).
int spawnOffset(float extent);

}  // namespace wildscope
