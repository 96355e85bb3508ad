// The treasure hunt: a grid of closed chests, some holding a coin prize (which ones is drawn at
// random each visit). Each chest opens once and shows its prize or its emptiness; a prize shown
// pays its own coins.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class TreasureHunt : public ws::Component {
public:
    /// The closed chests, hidden when opened.
    std::vector<ws::Ref<ws::SceneObject>> chests;
    /// What each chest shows once open: its prize and its empty look.
    std::vector<ws::Ref<ws::SceneObject>> prizes;
    std::vector<ws::Ref<ws::SceneObject>> empties;
    /// How many chests hold a prize.
    int rewardCount = 3;

    void onStart() override;
    void OpenSlot(int index);
    bool holdsReward(int index) const;

    static void reflect(ws::TypeBuilder<TreasureHunt>& t);

private:
    std::vector<bool> m_reward;
    std::vector<bool> m_open;
};

}  // namespace wildscope
