/*
 * Tests two visual effects against a running engine: a shine band that sweeps over a UI image, and
 * a colour gradient that tints a renderer's material over time. Each has a fixture that builds its
 * object inactive, sets the component's fields and leaves it to the test to switch it on, because
 * enabling starts the effect. The pure functions behind them, positionAt() and evaluate(), are
 * checked with tables, and the timed tests then look at what reaches the image, the draw list or
 * the material.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "game/extras/FPSShaderColorGradient.h"
#include "game/extras/ShiningItem.h"
#include "tests/game/levelplay/LevelPlayFixture.h"

namespace levelplay_test {
namespace {

using wildscope::FPSShaderColorGradient;
using wildscope::GradientKey;
using wildscope::ShiningItem;

class ShineTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        ui = engine->addModule(std::make_unique<ws::UiModule>());
        ws::SceneObject* canvas = make("Canvas");
        canvas->addComponent<ws::RectTransform>();
        canvas->addComponent<ws::Canvas>();
        // Inactive until a test enables it, so Min and Max are in place before the first sweep.
        button = make("Button", canvas, false);
        button->addComponent<ws::RectTransform>()->sizeDelta = {200, 60};
        image = button->addComponent<ws::Image>();
        shine = button->addComponent<ShiningItem>();
        shine->Min = -0.2f;
        shine->Max = 1.2f;
    }
    const ws::UiDrawCommand* drawnButton() const {
        for (const auto& c : ui->drawList())
            if (c.kind == ws::UiDrawCommand::Kind::Image && c.rect.width == 200) return &c;
        return nullptr;
    }
    ws::UiModule* ui = nullptr;
    ws::SceneObject* button = nullptr;
    ws::Image* image = nullptr;
    ShiningItem* shine = nullptr;
};

TEST_F(ShineTest, TheBandSweepsAcrossAgainAndAgainWhileEnabled) {
    button->setActive(true);
    seconds(0.5);
    EXPECT_FLOAT_EQ(image->getFloat(ws::kShineWidth), 0.2f);
    // Half of a one-second sweep from -0.2 to 1.2 is -0.2 + 0.5 * 1.4 = 0.5. The tolerance covers
    // about one frame, which moves the band by 1.4 / 60 = 0.023.
    EXPECT_NEAR(image->getFloat(ws::kShinePosition), 0.5f, 0.03f);
    // The overlay is told where the band is.
    const ws::UiDrawCommand* c = drawnButton();
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->shineWidth, 0.2f);
    EXPECT_FLOAT_EQ(c->shinePosition, image->getFloat(ws::kShinePosition));
    // After each sweep it rests at the far edge for 0.1 s and starts again from the left: it never
    // stops while the object stays enabled.
    float lowest = 2, highest = -2, last = image->getFloat(ws::kShinePosition);
    int restarts = 0;
    // Eight seconds at 60 frames each. A sweep and its rest take 1.1 s, so about seven restarts
    // fit and the check for six leaves room.
    for (int f = 0; f < 60 * 8; ++f) {
        engine->frame();
        const float now = image->getFloat(ws::kShinePosition);
        // Within a sweep the position does not fall, so a drop marks a restart.
        if (now < last) ++restarts;
        last = now;
        EXPECT_FLOAT_EQ(image->getFloat(ws::kShineWidth), 0.2f);
        // Only the last two seconds count towards the extremes. They hold a full 1.1 s cycle, so
        // the late sweeps must still reach both edges.
        if (f >= 60 * 6) {
            lowest = std::min(lowest, now);
            highest = std::max(highest, now);
        }
    }
    EXPECT_GE(restarts, 6);
    EXPECT_LT(lowest, 0.0f);
    EXPECT_FLOAT_EQ(highest, 1.2f);
}

TEST_F(ShineTest, EnablingAgainStartsFromTheLeft) {
    button->setActive(true);
    seconds(0.8);
    EXPECT_GT(image->getFloat(ws::kShinePosition), 0.8f);
    button->setActive(false);
    button->setActive(true);
    engine->frame();
    // One frame in, the band is at about -0.2 + 0.023 = -0.18; had it carried on from before, it
    // would be above 0.8.
    EXPECT_LT(image->getFloat(ws::kShinePosition), 0.0f);
}

TEST_F(ShineTest, SweepPositions) {
    struct Case { float time, t, position; };
    // Past its duration the band stays at Max, and a zero or negative duration gives Max at once.
    // With a duration of 2, t = 1 is halfway: 0.5.
    const Case cases[] = {{1, 0, -0.2f}, {1, 0.5f, 0.5f}, {1, 1, 1.2f}, {1, 3, 1.2f}, {2, 1, 0.5f}, {0, 0, 1.2f}, {-1, 0, 1.2f}};
    for (const Case& k : cases) {
        shine->shiningTime = k.time;
        EXPECT_NEAR(shine->positionAt(k.t), k.position, 1e-6f) << k.time << " " << k.t;
    }
}

TEST_F(ShineTest, WithoutAnImageItSaysSoAndTheGameGoesOn) {
    ws::SceneObject* bare = make("Bare", nullptr, false);
    bare->addComponent<ShiningItem>();
    bare->setActive(true);
    seconds(0.2);
    // Exactly one line after 0.2 s of frames: the error is not repeated each frame.
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "ShiningItem on 'Bare' has no image to shine on"), 1);
}

TEST(Gradient, ColoursAlongTheStops) {
    const ws::Color red{1, 0, 0, 1}, blue{0, 0, 1, 0};
    // The stops begin at 0.2 and end at 0.6, so times outside them can be tried. At 0.4, midway,
    // red, blue and alpha all come to 0.5.
    const std::vector<GradientKey> two{{0.2f, red}, {0.6f, blue}};
    struct Case { std::vector<GradientKey> keys; float t; ws::Color c; };
    const Case cases[] = {
        {{}, 0.5f, ws::Color::white()},       // no stops: white throughout
        {{{0.5f, red}}, 0.9f, red},           // one stop: that colour
        {two, 0, red},                        // before the first stop
        {two, 0.4f, ws::Color{0.5f, 0, 0.5f, 0.5f}},
        {two, 2, blue},                       // after the last stop
    };
    for (const Case& k : cases) {
        const ws::Color got = FPSShaderColorGradient::evaluate(k.keys, k.t);
        EXPECT_NEAR(got.r, k.c.r, 1e-5f) << k.t;
        EXPECT_NEAR(got.b, k.c.b, 1e-5f) << k.t;
        EXPECT_NEAR(got.a, k.c.a, 1e-5f) << k.t;
    }
}

class GradientTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        glow.setName("glow");
        glow.setColor("_TintColor", ws::Color{0.5f, 0.5f, 0.5f, 1});
        fx = make("Flash", nullptr, false);
        renderer = fx->addComponent<ws::MeshRenderer>();
        renderer->setSharedMaterial(&glow);
        // Added while the object is inactive, so the gradient's fields are set before it first
        // runs.
        gradient = fx->addComponent<FPSShaderColorGradient>();
        gradient->Color = {{0, ws::Color::white()}, {1, ws::Color{0, 0, 0, 0}}};
        gradient->TimeMultiplier = 1;
    }
    // Reads whatever material the renderer holds now, which is the effect's own copy once it has
    // run, not glow.
    ws::Color tint() const { return renderer->sharedMaterial()->getColor("_TintColor"); }
    ws::Material glow;
    ws::SceneObject* fx = nullptr;
    ws::MeshRenderer* renderer = nullptr;
    FPSShaderColorGradient* gradient = nullptr;
};

TEST_F(GradientTest, TintsItsOwnCopyAlongTheGradientAndKeepsTheLastColour) {
    fx->setActive(true);
    seconds(0.5);
    EXPECT_NEAR(tint().r, 0.25f, 0.02f);  // halfway to black, times the starting grey
    EXPECT_NEAR(tint().a, 0.5f, 0.02f);
    EXPECT_EQ(glow.getColor("_TintColor"), (ws::Color{0.5f, 0.5f, 0.5f, 1}));  // the shared one is left alone
    // Brings the total to 1.5 s, past the one-second gradient, so it has stopped on its last
    // colour.
    seconds(1);
    EXPECT_FALSE(gradient->canUpdate);
    EXPECT_EQ(tint(), (ws::Color{0, 0, 0, 0}));
    // Enabled again, it runs again from the start.
    fx->setActive(false);
    fx->setActive(true);
    engine->frame();
    // One frame in, the tint is about 0.5 * (1 - 1/60) = 0.49; without a restart it would still be
    // 0.
    EXPECT_GT(tint().r, 0.45f);
}

TEST_F(GradientTest, ConfigurationFaultsAreLogged) {
    // The renderer has a single material, so index 3 is out of range. The fault is logged once
    // over two frames and the tint stays as it was.
    gradient->MaterialID = 3;
    fx->setActive(true);
    engine->frames(2);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "ShaderColorGradient: Material ID more than shader materials count."), 1);
    EXPECT_EQ(tint(), (ws::Color{0.5f, 0.5f, 0.5f, 1}));

    ws::SceneObject* other = make("Other", nullptr, false);
    other->addComponent<ws::MeshRenderer>()->setSharedMaterial(&glow);
    // glow was given only _TintColor, so this name finds no property on it.
    other->addComponent<FPSShaderColorGradient>()->ShaderProperty = "_Glow";
    other->setActive(true);
    engine->frames(2);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "ShaderColorGradient: Shader not have \"_Glow\" property"), 1);
}

}  // namespace
}  // namespace levelplay_test
