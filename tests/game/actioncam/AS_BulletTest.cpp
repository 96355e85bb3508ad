#include "game/actioncam/AS_Bullet.h"

#include "tests/game/actioncam/ActionCamFixture.h"

namespace actioncam_test {
namespace {

using wildscope::AS_Bullet;

TEST_F(ActionCamTest, OneStepThroughTwoThinWallsHitsBothNearestFirst) {
    // 0.5 apart, far beyond the launch ray and well inside one step's travel (15.8 units).
    target("Far", 40.5f);
    target("Near", 40.0f);
    AS_Bullet* b = bullet();
    fly(b);
    EXPECT_EQ(OrderReceiver::hits, (std::vector<std::string>{"Near", "Far"}));
}

TEST_F(ActionCamTest, NoTunnellingThroughAWallThinnerThanAStep) {
    // A 1 cm wall at offsets all through one step's travel, with and without gravity.
    struct Case {
        float z;
        bool gravity;
    };
    for (const Case& c : {Case{21, false}, Case{28.3f, false}, Case{33.7f, true}, Case{47.1f, true}, Case{60.05f, false}}) {
        OrderReceiver::hits.clear();
        ws::SceneObject* w = target("Thin", c.z, 0.01f);
        fly(bullet({0, 0, 0}, {0, 0, 1}, c.gravity));
        EXPECT_EQ(OrderReceiver::hits, (std::vector<std::string>{"Thin"})) << "wall at " << c.z;
        ws::destroy(w);
        engine->frames(1);
    }
}

TEST_F(ActionCamTest, NoTunnellingWhenTheStepGrowsBackFromSlowMotion) {
    // In slow motion the steps are short; the first full-speed step is ten times longer than the
    // last one measured, and the wall lies inside it.
    for (float ahead : {3.0f, 8.0f, 14.0f}) {
        OrderReceiver::hits.clear();
        ws::Time::setTimeScale(0.1f);
        ws::Time::setFixedDeltaTime(0.002f);
        AS_Bullet* b = bullet({0, 0, 0}, {0, 0, 1}, false);
        b->FirstRaylength = 0;  // keep the launch ray short, so only flight rays can hit
        ws::Ref<AS_Bullet> ref(b);
        b->setEnabled(true);
        engine->frames(4);
        ASSERT_TRUE(ref);
        ws::SceneObject* w = target("Thin", b->transform().position().z + ahead, 0.01f);
        ws::Time::setTimeScale(1);
        ws::Time::setFixedDeltaTime(0.02f);
        for (int i = 0; i < 120 && ref; ++i) engine->frames(1);
        EXPECT_EQ(OrderReceiver::hits, (std::vector<std::string>{"Thin"})) << ahead << " units ahead";
        ws::destroy(w);
        engine->frames(1);
    }
}

TEST_F(ActionCamTest, LaunchRayHitsCloseTargetAndThePresetHearsNoHit) {
    auto* presetObj = make("Preset");
    auto* preset = presetObj->addComponent<MomentPreset>();
    actionCamera({preset});
    engine->frames(1);
    target("Close", 8);
    AS_Bullet* b = bullet();
    ws::Ref<AS_Bullet> ref(b);
    b->setEnabled(true);
    engine->frames(1);
    EXPECT_EQ(OrderReceiver::hits, (std::vector<std::string>{"Close"}));
    EXPECT_FALSE(ref) << "a delivered hit removes the bullet at the end of that frame";
    EXPECT_EQ(preset->heard, (std::vector<std::string>{"Shoot", "Destroy"}));
}

TEST_F(ActionCamTest, FlightReportsTargetAheadThenHitToThePreset) {
    auto* preset = make("Preset")->addComponent<MomentPreset>();
    actionCamera({preset});
    engine->frames(1);
    target("Deer", 90);
    fly(bullet());
    // Straight flight: the launch look-ahead sees it, the running look-ahead sees it once, then the hit.
    EXPECT_EQ(preset->heard, (std::vector<std::string>{"Shoot", "First:Deer", "Target:Deer", "Hit:Deer", "Destroy"}));
}

TEST_F(ActionCamTest, FallingBulletFindsTargetOnItsDroppingPathOnce) {
    auto* preset = make("Preset")->addComponent<MomentPreset>();
    actionCamera({preset});
    engine->frames(1);
    // Two targets on the line; a falling bullet's look-ahead stops at the first receiver.
    target("A", 100);
    target("B", 150);
    AS_Bullet* b = bullet({0, 0, 0}, {0, 0, 1}, true);
    b->setEnabled(true);
    engine->frames(1);
    ASSERT_GE(preset->heard.size(), 2u);
    EXPECT_EQ(preset->heard[1], "First:A");
    EXPECT_EQ(std::count(preset->heard.begin(), preset->heard.end(), "First:B"), 0);
}

TEST_F(ActionCamTest, WhatABulletNeverHitsAndWhatEndsIt) {
    // Behind the muzzle, far off the launch line, the player, and the bullet's own tag.
    ws::SceneObject* behind = target("Behind", -5);
    behind->transform().setPosition({0, 0, -5});
    ws::SceneObject* player = target("Player", 30);
    player->setTag("Player");
    ws::SceneObject* twin = target("Twin", 35);
    twin->setTag("Bullet");
    target("Deer", 45);
    AS_Bullet* b = bullet();
    b->DestroyWhenHit = false;
    ws::Ref<AS_Bullet> ref(b);
    fly(b);
    EXPECT_EQ(OrderReceiver::hits, (std::vector<std::string>{"Deer"}));

}

TEST_F(ActionCamTest, SceneTagEndsTheBulletEvenWhenHitsDoNotEndIt) {
    auto* preset = make("Preset")->addComponent<MomentPreset>();
    actionCamera({preset});
    engine->frames(1);
    struct Case {
        const char* tag;
        bool ends;
    };
    float z = 30;
    for (const Case& c : {Case{"scene", true}, Case{"Rock", false}}) {
        preset->heard.clear();
        ws::SceneObject* w = wall(std::string("Wall_") + c.tag, z, 0.5f, c.tag);
        AS_Bullet* b = bullet({0, 0, z - 25});
        b->DestroyWhenHit = false;
        fly(b);
        EXPECT_EQ(std::count(preset->heard.begin(), preset->heard.end(), "Destroy"), c.ends ? 1 : 0) << c.tag;
        ws::destroy(w);
        z += 100;
    }
}

TEST_F(ActionCamTest, TagChecksAndHitListTable) {
    AS_Bullet* b = bullet();
    b->IgnoreTag = {"Player", "Water"};
    struct Case {
        const char* tag;
        bool passes, destroys;
    };
    for (const Case& c : {Case{"Player", false, false}, Case{"Water", false, false}, Case{"Enemy", true, false},
                          Case{"scene", true, true}}) {
        EXPECT_EQ(b->tagCheck(c.tag), c.passes) << c.tag;
        EXPECT_EQ(b->tagDestroyerCheck(c.tag), c.destroys) << c.tag;
    }
    b->IgnoreTag.clear();
    EXPECT_TRUE(b->tagCheck("Player")) << "an empty ignore list passes every tag";
    auto* col = wall("W", 5, 1)->getComponent<ws::Collider>();
    EXPECT_TRUE(b->hitedCheck(*col));
    EXPECT_FALSE(b->hitedCheck(*col));
}

TEST_F(ActionCamTest, BulletEndClearsTheAimLock) {
    target("Deer", 30);
    wildscope::follow::followChk = true;
    fly(bullet());
    EXPECT_FALSE(wildscope::follow::followChk);
}

}  // namespace
}  // namespace actioncam_test
