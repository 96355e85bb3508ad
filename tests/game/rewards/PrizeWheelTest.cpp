// The prize wheel on Box2D decides the prize: seeded random spins land on every segment, each
// win paid as its segment's tag says, one payout per spin, and the wheel at rest when it pays.
#include <map>

#include "engine/math/Random.h"
#include "game/prizewheel/PrizeWheel.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/PrioritiesWheel.h"
#include "game/rewards/Spin_wheel_1.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace wstest {
namespace {

using wildscope::Coins_manager;
using wildscope::PrioritiesWheel;
using wildscope::PrizeWheel;
using wildscope::Spin_wheel_1;
using wildscope::WheelSpinButton;

class PrizeWheelTest : public RewardsWorld {};

TEST_F(PrizeWheelTest, SeededSpinsReachEverySegmentAndPayByTag) {
    // Marks the welcome bonus as already given, so the balance starts at exactly the stored
    // amount.
    ws::Settings::setInt("first_time", 1);
    // Enough for the cost of all 160 spins, whatever they win.
    ws::Settings::setInt("Coins", 1000000);
    buildScreen(0, 1, 1000);
    const std::vector<std::string> tags = {"Coins", "Diamonds", "10", "Jewels", "Empty", "Coins", "Jewels", "Diamonds"};
    std::vector<Spin_wheel_1*> pointers;
    PrizeWheel* wheel = buildWheel<Spin_wheel_1>(tags, {90}, {0, 0}, &pointers);
    pointers[0]->diamonds_Spin_wheel = true;
    auto* button = engine->createObject("Spin")->addComponent<WheelSpinButton>();
    button->wheel = wheel;
    button->NoTriesPanel = display->NotEnoughTries;
    // A fixed seed makes the run repeatable. The check that 160 spins reach all eight segments
    // depends on it.
    ws::Random::seed(20261225);
    engine->frame();

    std::map<int, int> wins;
    const int spins = 160;
    for (int i = 0; i < spins; ++i) {
        // Read before the click, because the click itself takes the cost of the turn.
        const int coins = manager->coins, diamonds = manager->diamonds, gems = manager->Gems;
        const int count = display->SpinCount;
        button->TurnWheelClick();
        ASSERT_TRUE(wheel->turning());
        // The wheel has to be at rest by 2.3 seconds, and the payout must be in 0.3 seconds later.
        seconds(2.3);
        ASSERT_FALSE(wheel->turning()) << "spin " << i << " still turning when the segments come back";
        seconds(0.3);
        ASSERT_EQ(display->SpinCount, count + 1) << "spin " << i << " must pay exactly once";
        const int seg = wheel->segmentUnder(*wheel->pointers[0]);
        // The index picks the tag below, so a negative result has to stop the test here.
        ASSERT_GE(seg, 0);
        ++wins[seg];
        const std::string& tag = tags[size_t(seg)];
        // Takes the cost out of the change. With 1000 coins, a cost of 300 and 1150 afterwards,
        // the prize is 1150 - 700 = 450.
        const int paidCoins = manager->coins - (coins - display->TurnCost);
        const int expectDiamonds = tag == "10" ? 10 : tag == "Diamonds" ? 1 : 0;
        EXPECT_EQ(manager->diamonds - diamonds, expectDiamonds) << "spin " << i << " on " << tag;
        EXPECT_EQ(manager->Gems - gems, tag == "Jewels" ? 10 : 0) << "spin " << i << " on " << tag;
        if (tag == "Coins") {
            // A coin prize is drawn at random, so only its range of 100 to 1499 can be checked.
            EXPECT_GE(paidCoins, 100);
            EXPECT_LE(paidCoins, 1499);
        } else {
            EXPECT_EQ(paidCoins, 0) << "spin " << i << " on " << tag;
        }
        seconds(0.5);  // the try of this spin is taken
    }
    // Looking up a segment that never came up adds it with a count of 0, so it fails the check as
    // it should.
    for (int s = 0; s < int(tags.size()); ++s) EXPECT_GT(wins[s], 0) << "segment " << s << " never won";
    // The balances in memory and the stored ones must still agree after all the spins.
    EXPECT_EQ(ws::Settings::getInt("Coins", 0), manager->coins);
    EXPECT_EQ(ws::Settings::getInt("Diamonds", 0), manager->diamonds);
    EXPECT_EQ(ws::Settings::getInt("Gems", 0), manager->Gems);
    for (const auto& l : ws::Log::lines()) EXPECT_NE(l.level, ws::LogLevel::Error) << l.text;
}

TEST_F(PrizeWheelTest, TwoPointersReportTheSegmentsUnderThem) {
    ws::Settings::setInt("first_time", 1);
    ws::Settings::setInt("Coins", 100000);
    buildScreen(4, 5);
    const std::vector<std::string> tags = {"Coins", "Jewels", "Gift", "Diamonds", "Coins", "Gift", "Jewels", "Diamonds"};
    std::vector<PrioritiesWheel*> pointers;
    PrizeWheel* wheel = buildWheel<PrioritiesWheel>(tags, {90, 270}, {0, 0}, &pointers);
    // This flag makes the first pointer write string1. The second pointer, left without it, writes
    // string2.
    pointers[0]->string1 = true;
    ws::Random::seed(7);
    engine->frame();
    for (int i = 0; i < 12; ++i) {
        // The colliders are off while the wheel turns and come back after 3 seconds, so the
        // pointers report where it stopped and not the segments passing by.
        wheel->re_offcollider();
        wheel->invokeLater("re_oncollider", 3.0f);
        wheel->Spin();
        seconds(3.1);
        EXPECT_EQ(manager->string1, tags[size_t(wheel->segmentUnder(*wheel->pointers[0]))]);
        EXPECT_EQ(manager->string2, tags[size_t(wheel->segmentUnder(*wheel->pointers[1]))]);
        seconds(1.1);  // compare() runs a second after the first pointer
        // Two pointers report, but a spin counts once.
        EXPECT_EQ(display->SpinCount, i + 1);
    }
}

TEST_F(PrizeWheelTest, ARestingWheelNeverLeavesAPointerOnASegmentEdge) {
    buildScreen();
    PrizeWheel* wheel = buildWheel<Spin_wheel_1>({"Coins", "Empty", "Coins", "Empty"}, {90});
    engine->frame();
    // 4 segments of 90 degrees with edges at 0, 90, ...: the pointer (at 90) sits on an edge
    // for every whole quarter turn. Spin speeds chosen to stop right there.
    for (float speed : {424.26f, 600.0f, 734.85f, 848.53f}) {
        // Under constant braking the angle covered grows with the square of the speed. These
        // squares are about 180000, 360000, 540000 and 720000, so the stops would lie in equal
        // steps.
        wheel->spinAt(speed);
        seconds(2.2);
        ASSERT_FALSE(wheel->turning());
        // Folds the pointer's place on the wheel into one segment. fmod keeps the sign of its
        // first argument, so 720, eight whole quarters, is added to keep it positive: a wheel
        // angle of 100 gives 710, which leaves 80.
        const float onWheel = std::fmod(90.0f - wheel->angle() + 720.0f, 90.0f);
        // Zero and 90 are both edges, so the pointer must keep the clearance from either side.
        EXPECT_GE(onWheel, wheel->pegClearance - 0.01f) << "speed " << speed;
        EXPECT_LE(onWheel, 90 - wheel->pegClearance + 0.01f) << "speed " << speed;
    }
}

}  // namespace
}  // namespace wstest
