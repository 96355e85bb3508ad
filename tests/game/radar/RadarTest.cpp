/*
 * Checks how the radar turns the world positions of markers into icon positions, with the panel,
 * its inner map, marker group and arrow put together by hand under a canvas. Tests move objects in
 * the world, run frames, and then read each icon's anchored position, colour, rotation and
 * visibility. World x becomes icon x and world z becomes icon y, while height is dropped. The
 * radar has to be built before any marker starts, because a marker that finds none deletes itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/CircleMask.h"
#include "engine/ui/UiModule.h"
#include "game/radar/MapCanvasController.h"
#include "game/radar/MapMarker.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::MapCanvasController;
using wildscope::MapMarker;

// A 100 x 100 radar (inner radius 50) centred on a player at the origin.
class RadarTest : public LevelPlayTest {
protected:
    // Builds a whole radar under its own canvas. The nesting matters: MarkerGroup has to sit below
    // InnerMap, and the controller reports an error when one of these parts is missing.
    MapCanvasController* radar(const std::string& name = "Radar") {
        ws::SceneObject* canvas = make(name + "Canvas");
        canvas->addComponent<ws::RectTransform>();
        canvas->addComponent<ws::Canvas>();
        // Created inactive and switched on only at the end, so the controller wakes with its
        // children and the player already in place.
        ws::SceneObject* o = make(name, canvas, false);
        o->addComponent<ws::RectTransform>()->sizeDelta = {100, 100};
        o->addComponent<ws::CircleMask>();
        ws::SceneObject* inner = make("InnerMap", o);
        inner->addComponent<ws::RectTransform>()->sizeDelta = {100, 100};
        inner->addComponent<wildscope::InnerMap>();
        ws::SceneObject* group = make("MarkerGroup", inner);
        group->addComponent<ws::RectTransform>()->sizeDelta = {100, 100};
        group->addComponent<wildscope::MarkerGroup>();
        ws::SceneObject* arrow = make("MapArrow", o);
        arrow->addComponent<ws::RectTransform>();
        arrow->addComponent<wildscope::MapArrow>();
        auto* c = o->addComponent<MapCanvasController>();
        c->playerTransform = player;
        o->setActive(true);
        return c;
    }
    MapMarker* marker(ws::Vec3 at) {
        ws::SceneObject* o = make("Deer");
        // The position is set before the component is added, so the marker never starts at the
        // origin.
        o->transform().setPosition(at);
        return o->addComponent<MapMarker>();
    }
    // Distance of the icon from the radar's centre. The marker must already have its image, which
    // it gets once frames have run.
    float iconDistance(MapMarker* m) const {
        const ws::Vec2 p = m->markerImage->rect()->anchoredPosition;
        return std::hypot(p.x, p.y);
    }
    void SetUp() override {
        LevelPlayTest::SetUp();
        player = make("Player");
    }
    ws::SceneObject* player = nullptr;
};

TEST_F(RadarTest, MarkersArePlacedByGroundDistanceAndHiddenBeyondTheRange) {
    MapCanvasController* c = radar();
    EXPECT_FLOAT_EQ(c->innerMapRadius(), 50);
    // Icons stop short of the inner radius by half of 6.5, so the rim lies at 50 - 3.25 = 46.75.
    const float rim = 50 - 6.5f / 2;
    struct Case { ws::Vec3 at; bool shown; float distance; };
    const Case cases[] = {
        {{10, 0, 0}, true, rim},             // exactly at the range: on the rim
        {{0, 4, -10}, true, rim},            // height does not count
        {{6, 0, 8}, true, rim},              // 10 away off the axes
        {{10.01f, 0, 0}, false, 0},          // just beyond: hidden
        {{0, 0, 5}, true, rim / 2},          // halfway
        {{0, 30, 0}, true, 0},               // straight above: the centre
    };
    std::vector<MapMarker*> ms;
    for (const Case& k : cases) ms.push_back(marker(k.at));
    // The range here is 10. The marker 5 away lands at 5 / 10 * 46.75 = 23.375, and the one at (6,
    // 8) is exactly 10 away, so it sits on the rim. At 10.01 a marker is already hidden.
    engine->frames(2);
    for (size_t i = 0; i < ms.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(ms[i]->markerImage);
        EXPECT_EQ(ms[i]->isVisible(), cases[i].shown);
        // A hidden marker still has an image, but its position is not checked.
        if (!cases[i].shown) continue;
        EXPECT_NEAR(iconDistance(ms[i]), cases[i].distance, 1e-3f);
        EXPECT_FLOAT_EQ(ms[i]->markerImage->color.a, 1);
    }
    // North is up on the radar, east to the right.
    EXPECT_NEAR(ms[0]->markerImage->rect()->anchoredPosition.x, rim, 1e-3f);
    EXPECT_NEAR(ms[1]->markerImage->rect()->anchoredPosition.y, -rim, 1e-3f);
    // The markers carry no sprite, so that one message is expected. Any other error makes the two
    // counts differ.
    EXPECT_EQ(errorLines(), ws::Log::count(ws::LogLevel::Error, " Please, specify the marker sprite."));
}

TEST_F(RadarTest, RimMarkersFadeToTheMinimalOpacityAndEqualRangesAreReported) {
    MapCanvasController* c = radar();
    c->hideOutOfRadius = false;
    // Between the radar distance of 10 and this limit of 20, icons stay on the rim and fade. At 15
    // the opacity is 1 - 5 / 10 = 0.5. At 19 the same sum would give 0.1, but the lower limit
    // holds it at 0.3. At 21 the marker is hidden.
    c->maxRadarDistance = 20;
    MapMarker* mid = marker({15, 0, 0});
    MapMarker* far = marker({0, 0, 19});
    MapMarker* gone = marker({0, 0, 21});
    engine->frames(2);
    EXPECT_NEAR(iconDistance(mid), 50 - 3.25f, 1e-3f);
    EXPECT_NEAR(mid->markerImage->color.a, 0.5f, 1e-4f);
    EXPECT_NEAR(far->markerImage->color.a, 0.3f, 1e-4f);
    EXPECT_FALSE(gone->isVisible());

    // With both distances at 10 there is no span left to fade over, so the controller reports an
    // error and does not move the icon.
    c->maxRadarDistance = 10;
    // Now due north, where a newly placed icon would have x near 0. The x of 46.75 below is the
    // old position.
    mid->transform().setPosition({0, 0, 12});
    ws::Log::clear();
    engine->frames(3);
    // The markers stand 12, 19 and 21 away, all past 10, which makes three lines a frame.
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "Max radar distance should be bigger than radar distance"), 3 * 3);  // every frame, each marker beyond
    EXPECT_NEAR(mid->markerImage->rect()->anchoredPosition.x, 50 - 3.25f, 1e-3f);  // kept its place
}

TEST_F(RadarTest, InactiveMarkersHideAndADeadAnimalTakesItsIconAlong) {
    radar();
    MapMarker* m = marker({3, 0, 0});
    engine->frames(2);
    EXPECT_TRUE(m->isVisible());
    m->isActive = false;
    engine->frames(1);
    EXPECT_FALSE(m->isVisible());
    // Switched off (its dead body swapped in), the animal's icon leaves the radar at once and
    // comes back with it.
    m->isActive = true;
    engine->frames(1);
    EXPECT_TRUE(m->isVisible());
    m->object().setActive(false);
    // Checked without running a frame, so switching the object off must hide the icon by itself.
    EXPECT_FALSE(m->isVisible());
    m->object().setActive(true);
    engine->frames(1);
    EXPECT_TRUE(m->isVisible());
    engine->destroy(&m->object());
    engine->frames(2);
    // The icon is an object of its own, named Marker. It would stay behind if the animal's marker
    // did not remove it.
    EXPECT_TRUE(engine->findAllNamed("Marker").empty());
}

TEST_F(RadarTest, TheRadarTurnsWithThePlayerOrTheArrowDoes) {
    MapCanvasController* c = radar();
    auto* arrow = c->object().getComponentInChildren<wildscope::MapArrow>();
    player->transform().setEulerAngles({0, 30, 0});
    engine->frames(1);
    // On a fixed map the arrow takes the opposite of the player's yaw, -30, which reads back as
    // 330. With rotateMap the radar turns by 30 instead and the arrow returns to 0.
    EXPECT_NEAR(arrow->transform().localEulerAngles().z, 330, 1e-2f);
    c->rotateMap = true;
    engine->frames(1);
    EXPECT_NEAR(c->transform().localEulerAngles().z, 30, 1e-2f);
    EXPECT_NEAR(arrow->transform().localEulerAngles().z, 0, 1e-2f);
    // Icons stay upright on the turning radar: a turned one is set straight by the frame it shows.
    MapMarker* near = marker({3, 0, 0});
    MapMarker* away = marker({500, 0, 0});  // off the radar
    // Both markers get their images in this frame, including the one off the radar. The loop below
    // needs them.
    engine->frames(1);
    for (MapMarker* m : {near, away}) m->markerImage->object().transform().setLocalEulerAngles({0, 0, 45});
    engine->frames(1);
    EXPECT_EQ(near->markerImage->object().transform().localRotation(), ws::Quat::identity());
    // While out of range this icon was not checked for its tilt. Coming into range must show it
    // already straight.
    away->object().transform().setPosition({4, 0, 0});
    engine->frames(1);
    ASSERT_TRUE(away->isVisible());
    EXPECT_EQ(away->markerImage->object().transform().localRotation(), ws::Quat::identity());
}

TEST_F(RadarTest, TwoControllersLogTheErrorAndPlaceNoMarker) {
    // Both radars stand before the marker is made, so it meets the clash when it starts.
    radar("A");
    radar("B");
    marker({3, 0, 0});
    engine->frames(2);
    EXPECT_GE(ws::Log::count(ws::LogLevel::Error, "You have more than one MapCanvasController in the scene."), 1);
    EXPECT_TRUE(engine->findAllNamed("Deer").empty());  // a marker without a radar removes its object
}

TEST_F(RadarTest, AMisbuiltPanelReportsWhatIsMissing) {
    // Only the rectangle and the controller are there: no player, no children. Each of the four
    // faults must be logged exactly once, and the texts have to match the logged spelling letter
    // for letter.
    ws::SceneObject* o = make("Radar", nullptr, false);
    o->addComponent<ws::RectTransform>();
    o->addComponent<MapCanvasController>();
    o->setActive(true);
    engine->frames(1);
    for (const char* line : {"You must specify the player transform", "InnerMap component is missing from children",
                             "MapArrow component is missing from children",
                             "MerkerGroup component is missing. It must be a child of InnerMap"})
        EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, line), 1) << line;
}

}  // namespace
}  // namespace levelplay_test
