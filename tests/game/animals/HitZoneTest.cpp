// A level target's hit zones ride their bones, and the bullets' damage message reaches the
// target's AI and health bar through the scene's bindings.
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEvent.h"
#include "game/animals/Change_Health_Bar.h"
#include "game/animals/DamageEvent.h"
#include "game/animals/FollowBone.h"
#include "game/animals/HealthBarAnchor.h"
#include "tests/game/animals/AnimalsFixture.h"

namespace animals_test {
namespace {

using wildscope::FollowBone;

// Sets up one target with a bone chain under a scaled model and a zone outside that chain. The
// zone therefore cannot inherit the bones' movement and depends on FollowBone for it.
class HitZoneTest : public AnimalsTest {
protected:
    /// An animal root with Model/Neck/Skull and a zone beside the model, 0.4 ahead of the skull.
    void SetUp() override {
        AnimalsTest::SetUp();
        root = make("Target");
        root->transform().setPosition({10, 0, 5});
        ws::SceneObject* model = make("Model", root);
        // The scale of 2 makes local and world distances differ, so an offset kept in the wrong
        // space would show up.
        model->transform().setLocalScale({2, 2, 2});
        neck = make("Neck", model);
        neck->transform().setLocalPosition({0, 1, 0.5f});
        skull = make("Skull", neck);
        skull->transform().setLocalPosition({0, 1, 0});
        zone = make("HitHead", root, false);
        // The skull is at {10, 4, 6} in the world. The local 0.4 is doubled by the model's scale,
        // which puts the zone at {10, 4, 6.8}.
        zone->transform().setPosition(skull->transform().transformPoint({0, 0, 0.4f}));
        follow = zone->addComponent<FollowBone>();
        follow->Bone = skull;
        // Activated after Bone is set, so the component starts with the bone known and the zone
        // already in its place.
        zone->setActive(true);
        engine->frames(1);
    }
public:
    // Computed afresh from the skull's current pose, independent of the component under test. It
    // is public, like the fields below, because the test's lambdas reach them through a
    // HitZoneTest reference, which protected access in a derived test class would not allow.
    ws::Vec3 expected() const { return skull->transform().transformPoint({0, 0, 0.4f}); }

    ws::SceneObject *root = nullptr, *neck = nullptr, *skull = nullptr, *zone = nullptr;
    FollowBone* follow = nullptr;
};

TEST_F(HitZoneTest, TheZoneKeepsItsPlaceOnTheBoneWhateverMovesIt) {
    struct Case {
        const char* what;
        void (*move)(HitZoneTest&);
    };
    const Case cases[] = {
        {"the neck lowered as in grazing", [](HitZoneTest& t) { t.neck->transform().setLocalEulerAngles({60, 0, 0}); }},
        {"the skull turned", [](HitZoneTest& t) { t.skull->transform().setLocalEulerAngles({0, 35, 10}); }},
        {"the animal walked and turned", [](HitZoneTest& t) {
             t.root->transform().setPosition({-4, 2, 30});
             t.root->transform().setEulerAngles({0, 120, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The poses are not reset between rows, so they add up: the skull turns on a neck already
        // lowered, and the animal then walks with both.
        c.move(*this);
        engine->frames(1);
        EXPECT_NEAR((zone->transform().position() - expected()).length(), 0, 1e-4);
        // It also turns with the bone, so the capsule lies along the head.
        EXPECT_NEAR(ws::dot(zone->transform().forward(), skull->transform().forward()), 1, 1e-4);
    }
}

TEST_F(HitZoneTest, AnUnmovedBoneLeavesTheZoneUntouched) {
    // This frame lets pending updates settle before the version is taken.
    engine->frames(1);
    const auto before = zone->transform().version();
    engine->frames(3);
    // An equal version means the transform was not written at all, which is stricter than finding
    // the same position.
    EXPECT_EQ(zone->transform().version(), before);
}

TEST_F(HitZoneTest, TheDamageMessageReachesTheAiAndThenTheBar) {
    auto* ai = animal("Target_0", {0, 0, 0}, [](wildscope::Tarvel_Animal_AI& t) { t.startingHealth = 100; });
    ws::SceneObject& o = ai->object();
    ws::SceneObject* panel = make("HealthPanel", &o);
    panel->setActive(false);
    auto* fill = make("HealthFill", panel)->addComponent<ws::Image>();
    auto* bar = o.addComponent<wildscope::Change_Health_Bar>();
    bar->Healthbar = fill;
    auto* relay = o.addComponent<wildscope::DamageEvent>();
    // The AI is bound before the bar, so the health is already lowered when the bar is asked to
    // change.
    relay->onDamage.bindings = {{ws::Ref<ws::SceneObject>(&o), "Tarvel_Animal_AI", "Damage", {}},
                                {ws::Ref<ws::SceneObject>(&o), "Change_Health_Bar", "ChangeHealthBar", {}}};
    engine->frames(1);
    // The zone has no damage handler of its own. The message climbs to the parent, where the relay
    // passes it to both bindings.
    ws::SceneObject* zoneObj = make("HitBody", &o);
    zoneObj->sendMessageUpwards("ApplyDamage", ws::Value(35.0f));
    EXPECT_FLOAT_EQ(ai->currentHealth, 65);
    EXPECT_TRUE(panel->activeSelf());
    // 100 - 35 leaves 65, and 65 of 100 fills 0.65 of the bar.
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.65f);
    zoneObj->sendMessageUpwards("ApplyDamage", ws::Value(70.0f));
    // The second hit takes health from 65 to -5, and the bar of a dead animal is hidden.
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(HitZoneTest, TheBarSitsOverItsAnchorOnScreenOnlyWhileShown) {
    ws::SceneObject* camObj = make("Eye");
    camObj->setTag("MainCamera");
    auto* cam = camObj->addComponent<ws::Camera>();
    // The eye has the same x as the target and stands 26 behind the skull on z, so looking along
    // +z sees it and looking along -z puts it behind the camera.
    camObj->transform().setPosition({10, 3, -20});
    ws::SceneObject* canvasObj = make("HealthCanvas", root);
    canvasObj->addComponent<ws::RectTransform>();
    auto* canvas = canvasObj->addComponent<ws::Canvas>();
    ws::SceneObject* panelObj = make("HealthPanel", canvasObj);
    auto* panel = panelObj->addComponent<ws::RectTransform>();
    auto* anchor = root->addComponent<wildscope::HealthBarAnchor>();
    anchor->Panel = panel;
    anchor->Anchor = skull;
    anchor->Height = 1;
    struct Case {
        const char* what;
        bool shown;
        ws::Vec3 eyeForward;
    };
    const Case cases[] = {
        {"hidden: left where it was", false, {0, 0, 1}},
        {"shown, in view: over the skull", true, {0, 0, 1}},
        {"shown, behind the eye: off screen", true, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An arbitrary marker value: if it survives the frame, the hidden panel was not moved.
        panel->anchoredPosition = {1, 2};
        panelObj->setActive(c.shown);
        camObj->transform().setForward(c.eyeForward);
        engine->frames(1);
        // The 1 added to y matches the anchor's Height.
        const ws::Vec3 p = cam->worldToScreenPoint(skull->transform().position() + ws::Vec3{0, 1, 0});
        if (!c.shown) {
            EXPECT_EQ(panel->anchoredPosition, (ws::Vec2{1, 2}));
        } else if (p.z > 0) {
            // Screen points are in pixels, and dividing by the scale factor turns them into canvas
            // units.
            EXPECT_NEAR(panel->anchoredPosition.x, p.x / canvas->scaleFactor(), 1e-3);
            EXPECT_NEAR(panel->anchoredPosition.y, p.y / canvas->scaleFactor(), 1e-3);
        } else {
            // A point behind the camera still projects to screen coordinates, so the panel must be
            // moved far to the left or it would appear over nothing.
            EXPECT_LT(panel->anchoredPosition.x, -1000);
        }
    }
}

}  // namespace
}  // namespace animals_test
