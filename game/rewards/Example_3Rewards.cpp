/*
 * Builds a line of text naming a reward and its two neighbours in the list, and hands it to the
 * listeners of _OnResult. resultLine returns an empty string when the index does not fit, which
 * CollectReward takes as the sign to log an error and raise no event.
 */
#include "game/rewards/Example_3Rewards.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/UiEventCodec.h"
#include "game/prizewheel/MiniGameController.h"

namespace wildscope {

std::string Example_3Rewards::resultLine(const std::vector<PrizeReward>& rewards, int index) {
    const int n = int(rewards.size());
    // This also keeps the remainders below from dividing by zero on an empty list.
    if (index < 0 || index >= n) return {};
    // The list is treated as a ring, and adding n keeps prev from going negative. With 8 rewards,
    // index 0 has neighbours 7 and 1, and index 7 has 6 and 0.
    const int prev = (index + n - 1) % n, next = (index + 1) % n;
    const PrizeReward& p = rewards[size_t(prev)];
    // Only the previous entry goes by its object's name, if it has an object; the other two use
    // their name field.
    const std::string prevObject = p.rewardObject ? p.rewardObject->name() : p.name;
    return std::to_string(prev) + "(" + prevObject + "), " + std::to_string(index) + "(" + rewards[size_t(index)].name +
           "), " + std::to_string(next) + "(" + rewards[size_t(next)].name + ")";
}

void Example_3Rewards::CollectReward(int Index) {
    const std::vector<PrizeReward>& rewards = _Game->rewards;
    const std::string line = resultLine(rewards, Index);
    // An empty list or an index off it has no neighbours to name.
    if (line.empty()) {
        ws::Log::error("Example_3Rewards: no reward " + std::to_string(Index) + " in a list of " +
                       std::to_string(rewards.size()));
        return;
    }
    _OnResult.invoke(ws::Value(line));
}

void Example_3Rewards::reflect(ws::TypeBuilder<Example_3Rewards>& t) {
    t.field("_Game", &Example_3Rewards::_Game)
        .field("_OnResult", &Example_3Rewards::_OnResult)
        .method("CollectReward", &Example_3Rewards::CollectReward);
}

}  // namespace wildscope
