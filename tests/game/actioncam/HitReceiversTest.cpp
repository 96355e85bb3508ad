/*
 * Fires real bullets at head, body and plain hit zones and checks what a hit leaves behind: lost
 * health, the label on the HUD, coins in the wallet, a sound object and a decay effect. The
 * fixture supplies the wallet and the HUD, and animal() builds a damage manager with one zone
 * below it. A test then launches a bullet with fly(), which steps the engine until the bullet is
 * gone, and reads the results from the manager, the HUD and the store.
 */
#include "game/actioncam/Hit_Body.h"
#include "game/actioncam/Hit_Head.h"
#include "game/actioncam/Hit_Normal.h"
#include "game/core/PlayerPrefManager.h"
#include "game/levelplay/GamePlay_UI_Handler.h"
#include "tests/game/actioncam/ActionCamFixture.h"

namespace actioncam_test {
namespace {

using wildscope::AS_Bullet;
using wildscope::DamageManager;

class HitReceiversTest : public ActionCamTest {
protected:
    // The HUD object stays inactive until its panels and texts are assigned, so its components
    // don't wake with empty fields. One frame has to pass before the briefing is confirmed, and
    // the physics step is set last so that flights use 0.02 whatever the HUD did to it.
    void SetUp() override {
        ActionCamTest::SetUp();
        make("Wallet")->addComponent<wildscope::PlayerPrefManager>();
        auto* o = make("HUD", nullptr, false);
        hud = o->addComponent<wildscope::GamePlay_UI_Handler>();
        hud->ObjectivePanel = make("ObjectivePanel");
        hud->HuntedAnimal = textObject("HuntedAnimal");
        hud->hitText = make("hitText");
        hud->hitText->addComponent<ws::Text>();
        hud->ScoreText = make("ScoreText");
        hud->ScoreText->addComponent<ws::Text>();
        hud->kills = {5};
        o->setActive(true);
        engine->frames(1);
        hud->OnObjectiveOk();  // the briefing holds the game still until it is confirmed
        ws::Time::setFixedDeltaTime(0.02f);
    }
    /// An animal at `z` with one zone of receiver type T as a child; returns its damage manager.
    template <class T>
    DamageManager* animal(const std::string& name, float z, T** zoneOut = nullptr) {
        // Built inactive and switched on once complete, so the zone wakes with its manager already
        // above it. Nothing here links the two; the zone finds the manager itself.
        ws::SceneObject* root = make(name, nullptr, false);
        root->transform().setPosition({0, 0, z});
        auto* dm = root->addComponent<DamageManager>();
        ws::SceneObject* zoneObj = make("Zone", root);
        auto* cap = zoneObj->addComponent<ws::CapsuleCollider>();
        cap->radius = 1;
        cap->height = 2;
        T* zone = zoneObj->addComponent<T>();
        if (zoneOut) *zoneOut = zone;
        root->setActive(true);
        engine->frames(1);
        return dm;
    }
    std::string hitLabel() { return hud->hitText->getComponent<ws::Text>()->text; }
    wildscope::GamePlay_UI_Handler* hud = nullptr;
};

TEST_F(HitReceiversTest, HeadTakesThreeTimesTheBodysDamageAndEachCountsItsShot) {
    struct Case {
        bool head;
        int hpLeft;
        const char* label;
        int coins;
    };
    float z = 40;
    // A default bullet takes 10 from the body and 3 x 10 = 30 from the head, out of 100.
    for (const Case& c : {Case{true, 70, "HEAD SHOT", 100}, Case{false, 90, "BODY SHOT", 50}}) {
        const int coinsBefore = store.getInt("Coins", 0);
        DamageManager* dm = c.head ? animal<wildscope::Hit_Head>("Deer", z) : animal<wildscope::Hit_Body>("Deer", z);
        // The second round plays 100 units further on, so its bullet starts at z = 110, well past
        // the first animal at z = 40.
        fly(bullet({0, 0, z - 30}));
        EXPECT_EQ(dm->hp, c.hpLeft) << c.label;
        EXPECT_EQ(hitLabel(), c.label);
        EXPECT_EQ(store.getInt("Coins", 0) - coinsBefore, c.coins) << "the shot pays into the wallet";
        // Measured from the launch point, 29 units back from the zone's front.
        EXPECT_NEAR(dm->distancedamage, 29, 0.05f);
        z += 100;
    }
}

TEST_F(HitReceiversTest, DamageMultiplierTruncatesAndZoneWithoutManagerStillScores) {
    wildscope::Hit_Body* zone = nullptr;
    DamageManager* dm = animal<wildscope::Hit_Body>("Fox", 40, &zone);
    zone->DamageMult = 1.5f;
    AS_Bullet* b = bullet({0, 0, 10});
    b->Damage = 3;
    fly(b);
    EXPECT_EQ(dm->hp, 96) << "1.5 x 3 = 4.5 takes 4";

    // Without a manager the hit has no health to reduce, so hp stays at the 96 left by the first
    // shot.
    zone->damageManage = nullptr;
    fly(bullet({0, 0, 10}));
    EXPECT_EQ(dm->hp, 96);
    EXPECT_EQ(hitLabel(), "BODY SHOT");
}

TEST_F(HitReceiversTest, KillOfTheLastHitIsCounted) {
    DamageManager* dm = animal<wildscope::Hit_Head>("Deer", 40);
    // Exactly one head shot's damage, so this hit brings hp to 0 and the kill has to be counted in
    // the same hit.
    dm->hp = 30;
    fly(bullet({0, 0, 10}));
    EXPECT_TRUE(dm->isDead);
    EXPECT_EQ(DamageManager::KilledAnimal, 1);
}

TEST_F(HitReceiversTest, EveryHitLeavesASoundObjectAndTheDecayEffect) {
    wildscope::Hit_Normal* zone = nullptr;
    animal<wildscope::Hit_Normal>("Sign", 40, &zone);
    // The inactive template keeps the name Hole, so the search for Hole(Clone) below counts only
    // the copy made by the hit.
    ws::SceneObject* fxTemplate = make("Hole", nullptr, false);
    zone->DecayFX = fxTemplate;
    fly(bullet({0, 0, 10}));
    EXPECT_EQ(engine->findAllNamed("SoundHit").size(), 1u);
    EXPECT_EQ(engine->findAllNamed("Hole(Clone)").size(), 1u);
    EXPECT_EQ(zone->RootObject.getOrNull(), &zone->object().root());
}

}  // namespace
}  // namespace actioncam_test
