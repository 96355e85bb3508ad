// The wheel screen's own rules: welcome bonus, spin cost, tries, payouts by tag, two-pointer
// decisions, interstitial timing, the display's wheel, the exchange and the reward line.
#include <set>

#include "engine/math/Random.h"
#include "engine/platform/SimulatedAds.h"
#include "game/prizewheel/MiniGameController.h"
#include "game/prizewheel/PrizeWheel.h"
#include "game/prizewheel/TreasureHunt.h"
#include "game/rewards/GiveReward.h"
#include "game/rewards/Example_3Rewards.h"
#include "game/rewards/ExchangeCoins.h"
#include "game/rewards/RewardedVideo.h"
#include "game/rewards/Spin_wheel_1.h"
#include "game/services/MiniGamesAds.h"
#include "game/services/TolvaraAds.h"
#include "tests/game/rewards/RewardsFixture.h"

namespace wstest {
namespace {

using namespace wildscope;

class RewardsComponentsTest : public RewardsWorld {
protected:
    // Opens game number no with a known balance. The settings are written before the screen is
    // built, and first_time is set to keep the welcome bonus out of the sums.
    void start(int no = 0, int coins = 100000, int games = 8) {
        ws::Settings::setInt("first_time", 1);
        ws::Settings::setInt("Coins", coins);
        buildScreen(no, games);
        engine->frame();
    }
    struct Balances {
        int coins, diamonds, gems;
    };
    // Returns a copy, so a snapshot taken before a payout keeps its values for comparison
    // afterwards.
    Balances balances() const { return {manager->coins, manager->diamonds, manager->Gems}; }
};

TEST_F(RewardsComponentsTest, FirstVisitAddsTheWelcomeBonusOnce) {
    // first_time is left unset here, so the bonus of 2000 comes on top: 500 + 2000 = 2500.
    ws::Settings::setInt("Coins", 500);
    buildScreen();
    engine->frame();
    EXPECT_EQ(ws::Settings::getInt("Coins", 0), 2500);
    EXPECT_EQ(ws::Settings::getInt("first_time", 0), 1);
    EXPECT_EQ(display->CurrentCoinsText->text, "2500");
    // The second visit builds a new screen on the same settings. first_time is now 1, so the
    // balance has to stay at 2500.
    engine->newScene("SpinWheel");
    buildScreen();
    engine->frame();
    EXPECT_EQ(manager->coins, 2500);
    EXPECT_EQ(ws::Settings::getInt("Coins", 0), 2500);
}

TEST_F(RewardsComponentsTest, ASpinCostsTheTurnCostButFiftyInTheTwoPointerGame) {
    for (auto [no, cost] : std::vector<std::pair<int, int>>{{0, 300}, {2, 300}, {4, 50}, {7, 300}}) {
        // Each round gets its own scene, so no objects from the round before take part.
        engine->newScene("SpinWheel");
        start(no, 1000);
        manager->TaptoSpin();
        // Manager and settings change with the press itself, for example 1000 - 50 = 950 in game
        // 4. Only the text on screen is given 0.6 seconds to catch up.
        EXPECT_EQ(manager->coins, 1000 - cost) << "game " << no;
        EXPECT_EQ(ws::Settings::getInt("Coins", 0), 1000 - cost);
        seconds(0.6);
        EXPECT_EQ(display->CurrentCoinsText->text, std::to_string(1000 - cost)) << "the counter settles";
    }
}

TEST_F(RewardsComponentsTest, PressesWithinASecondTakeOneTryAndTheFreeTurnRefills) {
    start();
    EXPECT_EQ(tryManager->Tries, 3);
    // Presses at 0 and 0.5 seconds count as one, so three tries become two. The later presses are
    // 1.1 seconds apart, outside that second, and take one try each, down to zero.
    tryManager->OnSpin();
    seconds(0.5);
    tryManager->OnSpin();
    seconds(0.6);
    EXPECT_EQ(tryManager->Tries, 2);
    tryManager->OnSpin();
    seconds(1.1);
    tryManager->OnSpin();
    seconds(1.1);
    EXPECT_EQ(tryManager->Tries, 0);
    tryManager->ResetTries();
    EXPECT_EQ(tryManager->Tries, 3);
    EXPECT_EQ(sink.count("level_started_Spin_GetFreeTurn"), 1);
}

TEST_F(RewardsComponentsTest, PointerFlagsPayByTag) {
    struct Case {
        const char* flag;
        const char* tag;
        bool coins;
        int diamonds, gems;
    };
    // A random pointer pays for the Coins tag only. A diamonds pointer pays what the tag names,
    // and Jewels is ten gems. A star pointer pays coins, ten diamonds and ten gems for the tags
    // other than Coins and Empty.
    const Case cases[] = {
        {"random", "Coins", true, 0, 0},      {"random", "Jewels", false, 0, 0},   {"diamonds", "10", false, 10, 0},
        {"diamonds", "Diamonds", false, 1, 0}, {"diamonds", "Jewels", false, 0, 10}, {"diamonds", "Coins", true, 0, 0},
        {"diamonds", "Empty", false, 0, 0},   {"star", "Empty", false, 0, 0},      {"star", "Coins", true, 0, 0},
        {"star", "Diamonds", true, 10, 10},   {"star", "Jewels", true, 10, 10},    {"star", "10", true, 10, 10},
    };
    start();
    auto* p = engine->createObject("Pointer")->addComponent<Spin_wheel_1>();
    for (const Case& c : cases) {
        // All three flags are written for each row, so exactly one is set and none is left over
        // from the row before.
        p->random_spinwheel = std::string(c.flag) == "random";
        p->diamonds_Spin_wheel = std::string(c.flag) == "diamonds";
        p->WheelStar = std::string(c.flag) == "star";
        const Balances before = balances();
        // No wheel is needed: the tag is handed straight to the pointer, and the payout is
        // complete when the call returns.
        p->OnSegment(c.tag);
        const Balances after = balances();
        const int won = after.coins - before.coins;
        if (c.coins) EXPECT_TRUE(won >= 100 && won <= 1499) << c.flag << " " << c.tag;
        else EXPECT_EQ(won, 0) << c.flag << " " << c.tag;
        EXPECT_EQ(after.diamonds - before.diamonds, c.diamonds) << c.flag << " " << c.tag;
        EXPECT_EQ(after.gems - before.gems, c.gems) << c.flag << " " << c.tag;
    }
    // A spin counts even when it wins nothing.
    EXPECT_EQ(display->SpinCount, int(std::size(cases)));
    // The three rows without a prize are random on Jewels, diamonds on Empty and star on Empty.
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "Better Luck Next Time"), 3);
}

TEST_F(RewardsComponentsTest, TwoPointersPayOnlyForTheSameTag) {
    struct Case {
        const char* a;
        const char* b;
        bool coins, diamonds, gems;
    };
    // Matching Diamonds pays all three currencies, while matching Jewels or Coins pays only its
    // own. Different tags pay nothing.
    const Case cases[] = {
        {"Jewels", "Jewels", false, false, true}, {"Coins", "Coins", true, false, false},
        {"Diamonds", "Diamonds", true, true, true}, {"Coins", "Jewels", false, false, false},
    };
    start(4);
    for (const Case& c : cases) {
        // The two strings are what the pointers would have reported. Setting them by hand tests
        // the decision without a wheel.
        manager->string1 = c.a;
        manager->string2 = c.b;
        const Balances before = balances();
        manager->compare();
        const Balances after = balances();
        EXPECT_EQ(after.coins > before.coins, c.coins) << c.a << "/" << c.b;
        EXPECT_EQ(after.diamonds > before.diamonds, c.diamonds) << c.a << "/" << c.b;
        EXPECT_EQ(after.gems > before.gems, c.gems) << c.a << "/" << c.b;
    }
    // A gift under both pointers is coins or gems, never diamonds.
    std::set<std::string> seen;
    manager->string1 = manager->string2 = "Gift";
    // The gift is drawn anew on each call, so it is repeated often enough for both kinds to turn
    // up.
    for (int i = 0; i < 40; ++i) {
        const Balances before = balances();
        manager->compare();
        const Balances after = balances();
        EXPECT_EQ(after.diamonds, before.diamonds);
        // Unequal flags mean that exactly one of the two balances rose, not both and not neither.
        EXPECT_NE(after.coins > before.coins, after.gems > before.gems);
        seen.insert(after.coins > before.coins ? "coins" : "gems");
    }
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(RewardsComponentsTest, InterstitialsFollowThePayoutsOfEachMiniGame) {
    ws::SimulatedAds* ads = engine->addModule(std::make_unique<ws::SimulatedAds>());
    ws::Ads::setSdk(ads);
    // Each entry pairs a game number with the payouts, out of nine, that bring up an advert: every
    // third in game 2, every odd one in games 5 and 7, none in game 0.
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {2, {3, 6, 9}}, {5, {1, 3, 5, 7, 9}}, {7, {1, 3, 5, 7, 9}}, {0, {}}};
    for (const auto& [no, expected] : cases) {
        engine->newScene("SpinWheel");
        // The static instance still refers to the previous round's facade, so it is cleared before
        // a new one is created.
        TolvaraAds::_instance.reset();
        engine->createObject("TolvaraAds")->addComponent<TolvaraAds>();
        start(no);
        // Starts out active. Game 0 expects no advert at all, so the component must have hidden it
        // before the first payout.
        ws::SceneObject* waiting = engine->createObject("loadingPanal");
        auto* mini = engine->createObject("MiniGamesAds")->addComponent<MiniGamesAds>();
        mini->loadingPanal = waiting;
        engine->frame();
        auto* p = engine->createObject("Pointer")->addComponent<Spin_wheel_1>();
        p->random_spinwheel = true;
        ws::Log::clear();
        std::vector<int> shown;
        for (int payout = 1; payout <= 9; ++payout) {
            // An Empty segment pays nothing but still counts as a payout for the advert rhythm.
            p->OnSegment("Empty");
            // Read straight after the payout. The wait that follows gives the panel time to go, so
            // it does not count again for the next payout.
            if (waiting->activeSelf()) shown.push_back(payout);
            seconds(3.2);
        }
        EXPECT_EQ(shown, expected) << "game " << no;
        // One line goes with each advert shown, so game 2 logs three and game 7 logs five. Game 5
        // shows adverts without logging this line.
        const int countLines = ws::Log::count(ws::LogLevel::Error, "Count " + std::to_string(no));
        EXPECT_EQ(countLines, no == 5 ? 0 : int(expected.size())) << "game " << no;
    }
    ws::Ads::setSdk(nullptr);
    TolvaraAds::_instance.reset();
}

TEST_F(RewardsComponentsTest, TheDisplaysWheelStopsOnAStopAngleAfterFourSecondsAndPaysItsTable) {
    start(0, 10000);
    ws::SceneObject* circle = engine->createObject("Circle");
    display->Circle = circle;
    ws::Random::seed(99);
    std::set<int> angles;
    for (int turn = 0; turn < 30; ++turn) {
        const int before = display->CurrentCoinsAmount;
        display->TurnWheel();
        ASSERT_TRUE(display->_isStarted);
        // The two waits close in on the four seconds: still turning at 3.95, finished at 4.05.
        seconds(3.95);
        EXPECT_TRUE(display->_isStarted) << "a turn lasts 4 s";
        seconds(0.1);
        ASSERT_FALSE(display->_isStarted);
        const int stop = int(display->_startAngle);
        EXPECT_EQ(stop % 30, 0);
        // The change is the award minus the cost of the turn, so it can be negative.
        EXPECT_EQ(display->CurrentCoinsAmount - before, FortuneWheelManager::awardForAngle(stop) - display->TurnCost);
        // Difference between the drawn and the stored angle, folded into 0 to 360. The added 720
        // keeps the argument of fmod positive.
        const float z = std::fmod(circle->transform().localEulerAngles().z - float(stop) + 720.0f, 360.0f);
        // A tiny error can fall on either side of zero. Drawn at 89.995 with a stop of 90, the
        // difference comes out as 359.995, which is still a match.
        EXPECT_TRUE(z < 0.01f || z > 359.99f) << "drawn at " << circle->transform().localEulerAngles().z << ", stop " << stop;
        angles.insert(stop);
        // Thirty turns would use up the three tries, so they are refilled by hand.
        tryManager->Tries = 3;
        seconds(1.1);
    }
    // A full circle holds twelve multiples of 30. With this seed at least eight of them must come
    // up.
    EXPECT_GE(angles.size(), 8u);
    EXPECT_EQ(manager->coins, ws::Settings::getInt("Coins", 0)) << "the display's wheel leaves the stored balance alone";
}

TEST_F(RewardsComponentsTest, ExchangeTurnsDiamondsAndGemsIntoCoins) {
    ws::Settings::setInt("Diamonds", 3);
    ws::Settings::setInt("Gems", 5);
    start(0, 1000);
    ws::SceneObject* panel = engine->createObject("Exchange");
    // The panel is inactive while its labels are assigned, because being switched on is what fills
    // them and sets the static flag.
    panel->setActive(false);
    auto* ex = panel->addComponent<ExchangeCoins>();
    ex->Diamonds = label("ExDiamonds");
    ex->Crystals = label("ExCrystals");
    ex->showed_text = label("showed_text");
    panel->setActive(true);
    EXPECT_TRUE(ExchangeCoins::IsExchangeCoins);
    EXPECT_EQ(ex->Diamonds->text, "3");
    EXPECT_EQ(ex->Crystals->text, "5");
    ex->onExchange();  // no RewardedVideo in this scene: nothing to lock or reload
    // Three diamonds and five gems together are worth 250 coins, so 1000 becomes 1250.
    EXPECT_EQ(ws::Settings::getInt("Coins", 0), 1250);
    // The fallback of -1 tells a stored zero from a key that is missing.
    EXPECT_EQ(ws::Settings::getInt("Diamonds", -1), 0);
    EXPECT_EQ(ws::Settings::getInt("Gems", -1), 0);
    EXPECT_EQ(ex->showed_text->text, "1250 Coins You Get After Exchanging");
    EXPECT_EQ(display->Gems->text, "0");
    // total_coins holds only the 250 gained, while the text shows the new balance.
    EXPECT_EQ(ex->total_coins, 250);
    panel->setActive(false);
    EXPECT_FALSE(ExchangeCoins::IsExchangeCoins);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "IsExchangeCoins   False"), 1);
}

TEST_F(RewardsComponentsTest, TheWatchButtonPrefersPlacementOne) {
    ws::SimulatedAds* ads = engine->addModule(std::make_unique<ws::SimulatedAds>());
    ws::Ads::setSdk(ads);
    auto* video = engine->createObject("RewardedVideo")->addComponent<RewardedVideo>();
    // No frame has run, so adding the component must already have asked for placement 1.
    EXPECT_EQ(ads->count(ws::AdRequestKind::LoadRewardedVideo, 1), 1);
    // Placement 0 is loaded too, so both could be shown and picking 1 is a real preference.
    ads->loadRewardedVideo(0);
    video->OnShowRewardedVideo();
    EXPECT_EQ(ads->count(ws::AdRequestKind::ShowRewardedVideo, 1), 1);
    EXPECT_EQ(ads->count(ws::AdRequestKind::ShowRewardedVideo, 0), 0);
    EXPECT_EQ(RewardedVideo::RewardNo, 1);
    ws::Ads::setSdk(nullptr);
}

TEST_F(RewardsComponentsTest, AControllerRunGameCountsFreePlaysAndARestartRelocksTheFreeTurn) {
    ws::SimulatedAds* ads = engine->addModule(std::make_unique<ws::SimulatedAds>());
    ws::Ads::setSdk(ads);
    start(6, 5000);
    PrizeWheel* wheel = buildWheel<Spin_wheel_1>({"Coins", "Empty", "Coins", "Empty"}, {90});
    // Games holds references. Dereferencing one and taking the address gives the plain pointer.
    ws::SceneObject* game = &*manager->Games[6];
    auto* controller = game->addComponent<MiniGameController>();
    controller->wheels.push_back(wheel);
    // Set before the first frame, so the controller starts with two plays.
    controller->initialPlays = 2;
    controller->NoTriesPanel = display->NotEnoughTries;
    auto* video = engine->createObject("RewardedVideo")->addComponent<RewardedVideo>();
    video->FreeTurnButton = engine->createObject("FreeTurn")->addComponent<ws::Button>();
    engine->frame();
    for (int play = 0; play < 2; ++play) {
        controller->Play();
        // Long enough for the play to finish. The panel must stay hidden after the second play
        // too, although none are left then.
        seconds(4.7);
        EXPECT_FALSE(display->NotEnoughTries->activeSelf());
    }
    // Two plays at 300 each leave 4400.
    EXPECT_EQ(manager->coins, 5000 - 600);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "check"), 2);
    // With no plays left the third press shows the panel at once and takes no coins.
    controller->Play();
    EXPECT_TRUE(display->NotEnoughTries->activeSelf());
    EXPECT_EQ(manager->coins, 5000 - 600);
    // Unlocked by hand, so that the button being locked afterwards is the work of ResetGame.
    video->FreeTurnButton->interactable = true;
    // Forgets the load requested when the component was added, so the one counted below comes from
    // the restart.
    ads->clearRequests();
    controller->ResetGame();
    EXPECT_EQ(controller->freePlays, 2);
    EXPECT_FALSE(video->FreeTurnButton->interactable);
    EXPECT_EQ(ads->count(ws::AdRequestKind::LoadRewardedVideo, RewardedVideo::RewardNo), 1);
    EXPECT_EQ(sink.count("level_started_Spin_GetFreeTurn"), 1);
    ws::Ads::setSdk(nullptr);
}

TEST_F(RewardsComponentsTest, TheRewardLineNamesTheNeighbours) {
    std::vector<PrizeReward> rewards = {{"100 coins", {}}, {"gem", {}}, {"diamond", {}}};
    // The line lists the neighbour before, the reward itself and the neighbour after, going round
    // at the ends: index 0 of three has 2 before it, and index 2 has 0 after it. An index past the
    // end or an empty list gives an empty line.
    EXPECT_EQ(Example_3Rewards::resultLine(rewards, 0), "2(diamond), 0(100 coins), 1(gem)");
    EXPECT_EQ(Example_3Rewards::resultLine(rewards, 2), "1(gem), 2(diamond), 0(100 coins)");
    EXPECT_EQ(Example_3Rewards::resultLine(rewards, 3), "");
    EXPECT_EQ(Example_3Rewards::resultLine({}, 0), "");
}

// The chests' prizes pay as they are shown, once each: an empty chest and a chest opened again
// pay nothing.
TEST_F(RewardsComponentsTest, ATreasureChestPaysThroughItsPrizeShownOnce) {
    start(3, 1000);
    ws::SceneObject* hunt = engine->createObject("Hunt");
    // The hunt stays inactive until its lists are complete, so it never starts with only some of
    // its chests.
    hunt->setActive(false);
    auto* th = hunt->addComponent<TreasureHunt>();
    th->rewardCount = 2;
    for (int k = 0; k < 5; ++k) {
        th->chests.emplace_back(engine->createObject("Chest_" + std::to_string(k)));
        ws::SceneObject* prize = engine->createObject("Prize_" + std::to_string(k));
        // Prizes must be inactive before GiveReward is added, since being shown is what pays.
        prize->setActive(false);
        prize->addComponent<GiveReward>();
        th->prizes.emplace_back(prize);
        ws::SceneObject* empty = engine->createObject("Empty_" + std::to_string(k));
        empty->setActive(false);
        th->empties.emplace_back(empty);
    }
    hunt->setActive(true);
    engine->frame();
    EXPECT_EQ(manager->coins, 1000) << "nothing paid before a chest opens";
    int paid = 0;
    for (int k = 0; k < 5; ++k) {
        const int before = manager->coins;
        th->OpenSlot(k);
        // Opening the same chest again must add nothing, so both calls together are held to the
        // range of one payout.
        th->OpenSlot(k);
        const int won = manager->coins - before;
        // Which chests win is asked of the hunt itself, so the test does not depend on how they
        // were drawn.
        if (th->holdsReward(k)) {
            ++paid;
            EXPECT_GE(won, 100);
            EXPECT_LT(won, 1500);
        } else {
            EXPECT_EQ(won, 0) << "chest " << k;
        }
    }
    // Exactly rewardCount of the five chests must have paid.
    EXPECT_EQ(paid, 2);
}

}  // namespace
}  // namespace wstest
