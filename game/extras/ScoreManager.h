// The gameplay score: each kill's points weighted by the shot's distance, the best distance, and
// a three-second banner of the last shot, drawn as immediate-mode labels over the HUD.
#pragma once

#include "engine/scene/Component.h"

namespace ws {
template <class T> class TypeBuilder;
}

namespace wildscope {

class ScoreManager : public ws::Component {
public:
    static constexpr float kBannerSeconds = 3;

    int Score = 0;
    float BestDistance = 0;
    float lastestDistance = 0;
    float timeTemp = 0;
    bool showdistance = false;
    int scorePlus = 0;

    /// Points of one kill `score` shot from `distance` metres.
    void AddScore(int score, float distance);
    /// Points AddScore gives, without touching the counter.
    static int pointsFor(int score, float distance);

    void onFrame() override;
    void onDrawGui() override;
    static void reflect(ws::TypeBuilder<ScoreManager>& t);
};

}  // namespace wildscope
