// The bot turns the short way round: angle differences fold into (-180, 180] across the wrap.
#include <gtest/gtest.h>

#include "game/bot/LookAngles.h"

namespace {

TEST(LookAngles, AngleDeltaTakesTheShortWayRound) {
    struct Case {
        float from, to, delta;
    };
    const Case cases[] = {
        {0, 10, 10},     {10, 0, -10},    {170, -170, 20}, {-170, 170, -20}, {350, 10, 20},
        {10, 350, -20},  {0, 180, 180},   {0, -180, 180},  {720, 5, 5},      {-359, 359, -2},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(wildscope::angleDelta(c.from, c.to), c.delta) << c.from << " -> " << c.to;
}

}  // namespace
