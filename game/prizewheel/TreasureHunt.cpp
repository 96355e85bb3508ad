/*
 * Draws which chests hold a reward when the component starts, then answers each OpenSlot call by
 * hiding the chest and showing either its prize or its empty look. One index ties a chest to its
 * flags, its prize and its empty object. The flag lists get their size in onStart, so an OpenSlot
 * call before that only logs an error.
 */
#include "game/prizewheel/TreasureHunt.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Random.h"
#include "game/rewards/Coins_manager.h"

namespace wildscope {

namespace {
constexpr int kTreasureGame = 3;
}

void TreasureHunt::onStart() {
    const size_t n = chests.size();
    m_open.assign(n, false);
    m_reward.assign(n, false);
    // Partial shuffle: each of the first rewardCount draws picks a chest not picked yet.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    // Drawing from position i onward leaves out the earlier picks. With 9 chests and a rewardCount
    // of 3, three different flags are set; a rewardCount of 9 or more sets them all.
    for (size_t i = 0; i < n && int(i) < rewardCount; ++i) {
        std::swap(order[i], order[size_t(ws::Random::range(int(i), int(n)))]);
        m_reward[order[i]] = true;
    }
}

bool TreasureHunt::holdsReward(int index) const {
    return index >= 0 && size_t(index) < m_reward.size() && m_reward[size_t(index)];
}

void TreasureHunt::OpenSlot(int index) {
    if (index < 0 || size_t(index) >= m_open.size()) {
        ws::Log::error("TreasureHunt: no chest " + std::to_string(index));
        return;
    }
    // A repeated call for the same chest ends here, so it cannot show the prize or ask for the
    // interstitial again.
    if (m_open[size_t(index)]) return;
    m_open[size_t(index)] = true;
    const size_t i = size_t(index);
    if (chests[i]) chests[i]->setActive(false);
    const bool reward = m_reward[i];
    // Both lists may be shorter than chests or have unset entries; such a chest still opens,
    // without that picture.
    if (i < prizes.size() && prizes[i]) prizes[i]->setActive(reward);
    if (i < empties.size() && empties[i]) empties[i]->setActive(!reward);
    if (!reward) {
        ws::Log::info("Empty Reward");
        return;
    }
    ws::Log::info("Full Reward");
    Coins_manager& cm = *Coins_manager::instance;
    if (cm.no == kTreasureGame) {
        ws::Log::error("Count " + std::to_string(cm.no));
        showMiniGameInterstitial();
    }
    // The prize's coins come from the prize itself as it is shown.
}

void TreasureHunt::reflect(ws::TypeBuilder<TreasureHunt>& t) {
    t.field("chests", &TreasureHunt::chests)
        .field("prizes", &TreasureHunt::prizes)
        .field("empties", &TreasureHunt::empties)
        .field("rewardCount", &TreasureHunt::rewardCount)
        .method("OpenSlot", &TreasureHunt::OpenSlot);
}

}  // namespace wildscope
