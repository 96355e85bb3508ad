// Touch areas: their place on the screen, and what fingers on them do.
#include "engine/core/Asset.h"
#include "engine/input/Input.h"
#include "engine/ui/Sprite.h"
#include "game/weapon/TouchScreenVal.h"
#include "game/weapon/WeaponFixture.h"

namespace weapon_test {
namespace {

using wildscope::TouchPosition;
using wildscope::TouchScreenVal;

// Touches arrive at the next frame's input poll.
void finger(ws::Engine& e, int id, ws::TouchPhase phase, ws::Vec2 at) {
    ws::Input::state().touch(id, phase, at);
    e.frame();
}

TEST(TouchScreenValLayout, EveryAnchor) {
    // With odd sizes the rounding shows: 1281 / 2 gives 640 and 721 / 2 gives 360.
    ws::Input::state().setScreenSize({1281, 721});  // halves round down
    struct Case {
        TouchPosition at;
        float left, top;
    };
    // The offset is added at every anchor and not mirrored at the right or bottom: TopRight starts
    // at 1281 - 100 + 10 = 1191.
    const Case cases[] = {
        {TouchPosition::Top, 10 + 640 - 50, 20},        {TouchPosition::Middle, 10 + 640 - 50, 20 + 360 - 20},
        {TouchPosition::Bottom, 10 + 640 - 50, 721 - 40 + 20}, {TouchPosition::TopLeft, 10, 20},
        {TouchPosition::TopRight, 1281 - 100 + 10, 20}, {TouchPosition::MiddleLeft, 10, 20 + 360 - 20},
        {TouchPosition::MiddleRight, 1281 - 100 + 10, 20 + 360 - 20}, {TouchPosition::BottomLeft, 10, 721 - 40 + 20},
        {TouchPosition::BottomRight, 1281 - 100 + 10, 721 - 40 + 20},
    };
    for (const Case& c : cases) {
        TouchScreenVal area(ws::Vec4{10, 20, 100, 40}, c.at);
        EXPECT_EQ(area.AreaTouch, (ws::Vec4{c.left, c.top, 100, 40})) << int(c.at);
        // The initial button position is the centre of the area, half of 100 and half of 40 from
        // its corner.
        EXPECT_EQ(area.buttonPositionInitial, (ws::Vec2{c.left + 50, c.top + 20}));
    }
    // The input state is shared by the whole process. The fire area below is a fixture member,
    // built before SetUp runs, so it takes whatever screen size is left here.
    ws::Input::state().setScreenSize({1280, 720});
}

class TouchAreaTest : public WeaponTest {
protected:
    // The file holds the PNG signature and no picture; the knob test needs a sprite that loads,
    // not its pixels.
    TouchAreaTest() { files["textures/knob.png"] = "\x89PNG\r\n\x1a\n"; }
    // A 100 x 100 button at the bottom-right corner: x 1180..1280, touches y 0..100.
    TouchScreenVal fire{ws::Vec4{0, 0, 100, 100}, TouchPosition::BottomRight};
};

TEST_F(TouchAreaTest, AFingerHeldStillFiresOneSlidInNever) {
    finger(*engine, 1, ws::TouchPhase::Began, {1200, 50});
    EXPECT_TRUE(fire.OnTouchPress());
    finger(*engine, 1, ws::TouchPhase::Stationary, {1200, 50});
    EXPECT_TRUE(fire.OnTouchPress());
    finger(*engine, 1, ws::TouchPhase::Ended, {1200, 50});
    EXPECT_FALSE(fire.OnTouchPress());
    EXPECT_TRUE(fire.OnTouchRelease());
    finger(*engine, 2, ws::TouchPhase::Began, {900, 50});
    EXPECT_FALSE(fire.OnTouchPress());
    // The finger began at x 900, outside the area. 1190 and 1210 lie inside it, yet the press
    // stays off because the starting point decides.
    for (float x : {1000.0f, 1190.0f, 1210.0f}) {
        finger(*engine, 2, ws::TouchPhase::Moved, {x, 50});
        EXPECT_FALSE(fire.OnTouchPress()) << x;
    }
}

TEST_F(TouchAreaTest, AStickFloatsFromWhereTheFingerLands) {
    TouchScreenVal stick(ws::Vec4{0, 0, 300, 300}, TouchPosition::BottomLeft);
    finger(*engine, 1, ws::TouchPhase::Began, {100, 100});
    EXPECT_EQ(stick.OnTouchDirection(false), (ws::Vec2{0, 0}));
    finger(*engine, 1, ws::TouchPhase::Moved, {100, 160});
    EXPECT_EQ(stick.OnTouchDirection(false), (ws::Vec2{0, 1}));  // unit length, y up
    // The drag reading is raw pixels, y down, and with fixdrag the anchor chases the finger.
    finger(*engine, 1, ws::TouchPhase::Moved, {140, 160});
    EXPECT_EQ(stick.OnDragDirection(true), (ws::Vec2{40, -60}));
    // Each call with fixdrag moves the anchor halfway to the finger, even within one frame. The
    // first call moves it from (100, 100) to (120, 130), which leaves (20, 30) to the finger at
    // (140, 160).
    EXPECT_EQ(stick.OnDragDirection(true), (ws::Vec2{20, -30}));
}

TEST_F(TouchAreaTest, TheKnobIsHalfTheAreaIdleAndThreeQuartersPressed) {
    fire.ImgButton = engine->assets().load<ws::Sprite>("knob");
    ASSERT_TRUE(fire.ImgButton);
    auto knobSide = [&] {
        fire.Draw();
        engine->frame();  // the immediate-mode layer lands in the frame's draw list
        const auto& list = ui->drawList();
        // The canvas images share this list, so the knob is taken as the last entry. An empty list
        // gives 0, which fails the comparison instead of reading past the end.
        return list.empty() ? 0.0f : list.back().rect.width;
    };
    EXPECT_FLOAT_EQ(knobSide(), 50);
    ws::Input::state().touch(1, ws::TouchPhase::Began, {1200, 50});
    engine->frame();
    // The result is not needed; the call lets the area take up the finger before the knob is
    // drawn.
    fire.OnTouchPress();
    EXPECT_FLOAT_EQ(knobSide(), 75);
}

}  // namespace
}  // namespace weapon_test
