// One prize of a prize-wheel game's reward list: its name and the object that shows it.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class S> class StructBuilder;
}

namespace wildscope {

struct PrizeReward {
    std::string name;
    ws::Ref<ws::SceneObject> rewardObject;

    static void reflect(ws::StructBuilder<PrizeReward>& b);
};

}  // namespace wildscope
