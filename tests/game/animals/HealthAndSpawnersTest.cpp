/*
 * Checks health loss and death for the player and enemies, contact damage, the two kinds of
 * spawner, and the practice target that stands up again. Most tests build a small scene, let it
 * run a frame or more so components can start, then call a damage or trigger method or let time
 * pass. Results are read from public fields, the scene and the log. Log counts cover the lines
 * still held, so a test that needs a count per round clears the log first.
 */
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "game/animals/DamageCharacter.h"
#include "game/animals/DummyTarget.h"
#include "game/animals/EnemySpawner.h"
#include "game/animals/Spawner.h"
#include "game/animals/damageGiver.h"
#include "tests/game/animals/AnimalsFixture.h"

namespace animals_test {
namespace {

using wildscope::DamageCharacter;

// Counts log lines equal to the whole text; a line that merely contains it does not count.
int logCount(const std::string& text) {
    int n = 0;
    for (const auto& l : ws::Log::lines()) n += l.text == text;
    return n;
}

TEST_F(AnimalsTest, ThePlayerDiesOnceAtExactlyNoHealthAndTheBarFollows) {
    ws::SceneObject* p = player({0, 0, 0});
    auto* dc = p->getComponent<DamageCharacter>();
    ws::SceneObject* panel = make("BarPanel");
    // The image sits under a separate panel, so showing or hiding the bar means switching its
    // parent, not the image's own object.
    dc->HealthBar = make("Bar", panel)->addComponent<ws::Image>();
    panel->setActive(false);
    engine->frames(1);
    dc->ApplyDamage(40);
    EXPECT_TRUE(panel->activeSelf());
    // Health starts at 100, so 40 damage leaves 60 and a fill of 0.6.
    EXPECT_FLOAT_EQ(dc->HealthBar->fillAmount(), 0.6f);
    // This brings health to exactly 0, the boundary at which the player must already count as
    // dead.
    dc->ApplyDamage(60);
    EXPECT_TRUE(dc->PlayerDied);
    EXPECT_EQ(ws::Time::timeScale(), 0.0f);
    EXPECT_FALSE(panel->activeSelf());
    // Death stopped time at 0. A value of 0.5 makes a second death visible, since it would set 0
    // again.
    ws::Time::setTimeScale(0.5f);
    dc->ApplyDamage(25);
    EXPECT_FLOAT_EQ(dc->currentHealth, -25.0f);
    EXPECT_TRUE(panel->activeSelf());
    // Health goes on down to -25, but the fill stops at 0.
    EXPECT_EQ(dc->HealthBar->fillAmount(), 0.0f);
    EXPECT_EQ(ws::Time::timeScale(), 0.5f) << "a dead player does not die again";
    EXPECT_EQ(logCount("PlayerDied"), 1);
}

TEST_F(AnimalsTest, AnEnemyIsReplacedByItsDeadBodyAndNamesReactOnlyThroughDamage) {
    struct Case {
        const char* name;
        bool viaDamage;
        int lionLines;
    };
    // The rows separate the two conditions for the log line: Lion_1 meets both, Lion_2 is hit
    // through ApplyDamage instead of Damage, and lion_3 fails because the name match is
    // case-sensitive.
    for (const Case& c : {Case{"Lion_1", true, 1}, Case{"Lion_2", false, 0}, Case{"lion_3", true, 0}}) {
        ws::SceneObject* o = make(c.name);
        o->setTag("Enemy");
        auto* dc = o->addComponent<DamageCharacter>();
        dc->DeathObject = body;
        engine->frames(1);
        // Cleared every round, so each expected count covers one enemy.
        ws::Log::clear();
        if (c.viaDamage) dc->Damage(100);
        else dc->ApplyDamage(100);
        EXPECT_EQ(logCount("its Lion man"), c.lionLines) << c.name;
        ws::Ref<ws::SceneObject> ref(o);
        engine->frames(1);
        EXPECT_FALSE(ref) << c.name;
    }
    // The dead bodies are not removed between rounds, so all three are still in the scene.
    EXPECT_EQ(engine->findAllNamed("DeadDeer(Clone)").size(), 3u);
}

TEST_F(AnimalsTest, ADamageVolumeHurtsThePlayerOncePerEntry) {
    ws::SceneObject* p = player({0, 0, 0});
    ws::SceneObject* claw = make("Claw");
    auto* g = claw->addComponent<wildscope::damageGiver>();
    ws::SceneObject* deer = make("Deer");
    deer->addComponent<ws::BoxCollider>();
    engine->frames(2);
    g->onTriggerEnter(col(*p));
    // The deer has neither the player's tag nor a health component, so this entry is only logged.
    g->onTriggerEnter(col(*deer));
    // One entry costs 10 of the 100 health points.
    EXPECT_FLOAT_EQ(p->getComponent<DamageCharacter>()->currentHealth, 90.0f);
    EXPECT_EQ(logCount("Trigger Player"), 1);
    EXPECT_EQ(logCount("Trigger Untagged"), 1);
}

TEST_F(AnimalsTest, SpawnOffsetsCoverTheAreaWithAnExclusiveUpperBound) {
    struct Case {
        float extent;
        int lo, hi;
    };
    // Half the extent is cut to a whole number and used as the range on both sides, without the
    // upper end. An extent of 5 gives 2, so the offsets run from -2 to 1; an extent of 1 gives 0,
    // and 0 is the sole result.
    for (const Case& c : {Case{20, -10, 9}, Case{30, -15, 14}, Case{5, -2, 1}, Case{1, 0, 0}}) {
        int lo = 1000, hi = -1000;
        // The widest row has 30 possible values, so 2000 draws make missing either end practically
        // impossible.
        for (int i = 0; i < 2000; ++i) {
            const int v = wildscope::spawnOffset(c.extent);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_EQ(lo, c.lo) << c.extent;
        EXPECT_EQ(hi, c.hi) << c.extent;
    }
}

TEST_F(AnimalsTest, AnEnemySpawnerWorksOnlyWhileThePlayerIsNearAndRefillsItsCap) {
    ws::SceneObject* tmpl = make("Wolf", bodies);
    ws::SceneObject* s = make("WolfSpawner");
    // The scale serves as the size of the spawn area: 20 along x gives offsets from -10 to 9, the
    // bounds checked below.
    s->transform().setLocalScale({20, 1, 30});
    auto* sp = s->addComponent<wildscope::EnemySpawner>();
    sp->Objectman = {tmpl};
    sp->MaxObject = 2;
    ws::SceneObject* p = player({25, 0, 0});
    // Four seconds are enough for a spawn, as the refill at the end shows, so the empty list here
    // comes from the player being too far away at x 25. At x 19 the spawner works.
    seconds(4);
    EXPECT_TRUE(sp->spawnList.empty());
    p->transform().setPosition({19, 0, 0});
    seconds(10);
    ASSERT_EQ(sp->spawnList.size(), 2u);
    for (const auto& w : sp->spawnList) {
        EXPECT_GE(w->transform().position().x, -10.0f);
        EXPECT_LE(w->transform().position().x, 9.0f);
    }
    // Destroying the object leaves its entry in spawnList as an empty reference. The replacement
    // is appended, so the list holds three entries for two living objects.
    ws::destroy(sp->spawnList[0].getOrNull());
    seconds(4);
    EXPECT_EQ(sp->spawnList.size(), 3u);
    EXPECT_EQ(sp->ObjectsNumber, 2) << "the dead entry stays listed but uncounted";
}

TEST_F(AnimalsTest, ASpawnerKeepsItsTagCountIncludingObjectsPlacedByHand) {
    ws::SceneObject* tmpl = make("Deer", bodies);
    tmpl->setTag("Huntable");
    // This object counts towards the cap of three, so the spawner may add no more than two of its
    // own.
    make("Hand placed")->setTag("Huntable");
    auto* sp = make("DeerSpawner")->addComponent<wildscope::Spawner>();
    sp->Objectman = tmpl;
    sp->enemyCount = 3;
    seconds(10);
    EXPECT_EQ(ws::findObjectsWithTag("Huntable").size(), 3u);
    for (ws::SceneObject* o : ws::findObjectsWithTag("Huntable"))
        if (o->name() == "Deer(Clone)") {
            EXPECT_EQ(o->transform().position().x, 0.0f) << "radiun 0 spawns in place";
        }
}

// A practice board on a physics body settles for a moment after the start and rocks a little when
// grazed: neither may count as knocked over, or it would be stood up again every few seconds.
TEST_F(AnimalsTest, APracticeTargetIsKnockedOnlyByALeanBeyondTheSettling) {
    struct Case {
        const char* what;
        double leanAt;   // seconds after the start
        float degrees;   // lean about x
        double scale;    // time scale
        bool knocked;
        double resetAfter;  // seconds of game time until it stands again
    };
    // The first two rows must be ignored, one for its early time and one for its small angle. The
    // last two use the same lean at different time scales.
    const Case cases[] = {
        {"settling right after the start", 0.5, 30, 1, false, 0},
        {"rocking a little", 3, 6, 1, false, 0},
        {"knocked over", 3, 90, 1, true, 5},
        {"knocked in slow motion", 3, 90, 0.5, true, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws::SceneObject* board = make("Board");
        board->transform().setPosition({1, 0, 2});
        auto* dummy = make("Practice")->addComponent<wildscope::DummyTarget>();
        dummy->Target = board;
        ws::Time::setTimeScale(c.scale);
        engine->frames(1);
        seconds(c.leanAt);
        // The board is lifted by 0.3 as well as tilted, so its height later tells whether it was
        // put back.
        board->transform().setPositionAndRotation({1, 0.3f, 2}, ws::Quat::euler(c.degrees, 0, 0));
        engine->frames(1);
        EXPECT_EQ(dummy->hited, c.knocked);
        if (!c.knocked) {
            // Eight seconds is well past the reset delay, so a board wrongly taken as knocked
            // would have been stood up by now.
            seconds(8);
            EXPECT_FALSE(dummy->hited);
            EXPECT_NEAR(board->transform().position().y, 0.3f, 1e-4f) << "never put back";
        } else {
            // The fixture's frames run on real time; the reset waits for game time.
            seconds(c.resetAfter / c.scale - 0.1);
            EXPECT_TRUE(dummy->hited) << "put back too early";
            // The two waits bracket the reset: 5 / 1 - 0.1 and 2.5 / 0.5 - 0.1 both give 4.9 s,
            // and this adds up to 5.1 s.
            seconds(0.2);
            EXPECT_FALSE(dummy->hited);
            EXPECT_NEAR(board->transform().position().y, 0, 1e-4f);
            EXPECT_LT(ws::angleBetween(board->transform().rotation(), ws::Quat::identity()), 0.01f);
        }
        // Board and target are rebuilt for every row, so the settling time after the start begins
        // anew.
        engine->destroy(board);
        engine->destroy(&dummy->object());
        engine->frames(1);
        ws::Time::setTimeScale(1);
    }
}

}  // namespace
}  // namespace animals_test
