// Reports a won prize of a prize-wheel game together with its two neighbours on the wheel as one
// line of text, through a text event.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiEvent.h"
#include "game/prizewheel/PrizeReward.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class MiniGameController;

class Example_3Rewards : public ws::Component {
public:
    /// The game whose reward list is read.
    ws::Ref<MiniGameController> _Game;
    /// Raised with the result line.
    ws::UiEvent _OnResult;

    void CollectReward(int Index);
    /// "prev(object name), index(name), next(name)" for reward `index`; empty when it is off the list.
    static std::string resultLine(const std::vector<PrizeReward>& rewards, int index);

    static void reflect(ws::TypeBuilder<Example_3Rewards>& t);
};

}  // namespace wildscope
