// The game controller of a controller-run prize game: a number of free plays per round, each
// play spinning its wheels (the segment colliders come back 3 s later on a star wheel, 4.5 s
// otherwise), the hand-overs to the game's coins when a play starts and when the round restarts,
// and the reward list the wheels' segments show.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "game/prizewheel/PrizeReward.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class PrizeWheel;

class MiniGameController : public ws::Component {
public:
    static constexpr float kStarDelay = 3.0f;
    static constexpr float kDelay = 4.5f;

    std::vector<ws::Ref<PrizeWheel>> wheels;
    bool StarWheel = false;
    int initialPlays = 3;
    int freePlays = 3;
    ws::Ref<ws::SceneObject> NoTriesPanel;
    /// The prizes in segment order.
    std::vector<PrizeReward> rewards;

    void onStart() override;
    /// The play button.
    void Play();
    /// Restarts the round (the free-turn button); only the game on show restarts.
    void ResetGame();

    static void reflect(ws::TypeBuilder<MiniGameController>& t);

private:
    bool anyTurning() const;
};

}  // namespace wildscope
