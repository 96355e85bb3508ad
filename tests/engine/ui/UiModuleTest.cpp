#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/WindowInput.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CircleMask.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiModule.h"

namespace {

/// An image subclass of the game's own kind: drawn as an image.
class Badge : public ws::Image {
public:
    static void reflect(ws::TypeBuilder<Badge>&) {}
};

class Counter : public ws::Component {
public:
    int clicks = 0;
    float last = -1;
    void Hit() { ++clicks; }
    void Value(float v) { last = v; }
    static void reflect(ws::TypeBuilder<Counter>& t) { t.method("Hit", &Counter::Hit).method("Value", &Counter::Value); }
};

// A 1280x720 canvas; widgets placed by centre and size in canvas units.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws::registerEngineTypes(types);
        types.add<Counter>("Counter");
        types.add<Badge, ws::Image>("Badge");
        engine = std::make_unique<ws::Engine>(types);
        engine->setFixedFrameStep(1.0 / 60);
        engine->addModule(std::make_unique<ws::InputModule>());
        ui = engine->addModule(std::make_unique<ws::UiModule>());
        engine->newScene("UI");
        ws::Input::state().reset();
        ws::Input::state().setScreenSize({1280, 720});
        canvas = engine->createObject("Canvas");
        canvas->addComponent<ws::RectTransform>();
        canvas->addComponent<ws::Canvas>();
        counter = engine->createObject("Target")->addComponent<Counter>();
        input.setWindowHeight(720);
    }

    ws::SceneObject* widget(const char* name, ws::Vec2 centre, ws::Vec2 size) {
        auto* o = engine->createObject(name, canvas);
        auto* rt = o->addComponent<ws::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        o->addComponent<ws::Image>();
        return o;
    }
    ws::Button* button(const char* name, ws::Vec2 centre) {
        auto* b = widget(name, centre, {200, 60})->addComponent<ws::Button>();
        b->onClick.bindings.push_back({ws::Ref<ws::SceneObject>(&counter->object()), "Counter", "Hit", {}});
        return b;
    }
    // Window pixels: origin top left, y down, as the window reports them.
    void clickAt(float x, float yDown) {
        ws::WindowEvent e;
        e.x = x;
        e.y = yDown;
        e.type = ws::WindowEvent::Type::MouseButtonDown;
        input.onWindowEvent(e);
        engine->frame();
        e.type = ws::WindowEvent::Type::MouseButtonUp;
        input.onWindowEvent(e);
        engine->frame();
    }

    ws::TypeRegistry types;
    std::unique_ptr<ws::Engine> engine;
    ws::UiModule* ui = nullptr;
    ws::SceneObject* canvas = nullptr;
    Counter* counter = nullptr;
    ws::WindowInput input;
};

TEST_F(UiTest, AMouseClickReachesTheButtonUnderThePointer) {
    button("Play", {640, 500});
    engine->frame();
    clickAt(640, 720 - 500);
    EXPECT_EQ(counter->clicks, 1);
    clickAt(100, 100);  // nothing there
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(UiTest, DisabledButtonsAndCoveredButtonsDoNotClick) {
    auto* b = button("Play", {640, 360});
    b->interactable = false;
    engine->frame();
    clickAt(640, 360);
    EXPECT_EQ(counter->clicks, 0);
    b->interactable = true;
    widget("Cover", {640, 360}, {400, 400});  // drawn later, so on top
    engine->frame();
    clickAt(640, 360);
    EXPECT_EQ(counter->clicks, 0);
}

TEST_F(UiTest, PressAndReleaseMustHappenOnTheSameButton) {
    button("A", {300, 360});
    engine->frame();
    ws::WindowEvent e;
    e.type = ws::WindowEvent::Type::MouseButtonDown;
    e.x = 300;
    e.y = 360;
    input.onWindowEvent(e);
    engine->frame();
    e.type = ws::WindowEvent::Type::MouseButtonUp;
    e.x = 900;
    input.onWindowEvent(e);
    engine->frame();
    EXPECT_EQ(counter->clicks, 0);
}

TEST_F(UiTest, DraggingASliderSetsItsValueAndFiresTheBinding) {
    auto* s = widget("Zoom", {640, 360}, {400, 40})->addComponent<ws::Slider>();
    s->minValue = 1;
    s->maxValue = 5;
    s->onValueChanged.bindings.push_back({ws::Ref<ws::SceneObject>(&counter->object()), "Counter", "Value", {}});
    engine->frame();
    clickAt(640 + 100, 360);  // three quarters along
    EXPECT_FLOAT_EQ(s->value(), 4.0f);
    EXPECT_FLOAT_EQ(counter->last, 4.0f);
    s->setValue(99);
    EXPECT_FLOAT_EQ(s->value(), 5.0f);
}

TEST_F(UiTest, ATouchIsAPressToo) {
    button("Fire", {1100, 150});
    engine->frame();
    ws::Input::state().touch(3, ws::TouchPhase::Began, {1100, 150});
    engine->frame();
    ws::Input::state().touch(3, ws::TouchPhase::Ended, {1100, 150});
    engine->frame();
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(UiTest, TheDrawListFollowsCanvasOrderAndSkipsHiddenWidgets) {
    auto* a = widget("Back", {640, 360}, {100, 100});
    auto* hidden = widget("Hidden", {640, 360}, {100, 100});
    hidden->setActive(false);
    auto* top = engine->createObject("Top");
    top->addComponent<ws::RectTransform>();
    top->addComponent<ws::Canvas>()->sortingOrder = 10;
    auto* label = engine->createObject("Label", top);
    label->addComponent<ws::RectTransform>();
    label->addComponent<ws::Text>()->text = "<size=35>50%</size>";
    canvas->getComponent<ws::Canvas>()->sortingOrder = 1;
    engine->frame();
    const auto& list = ui->drawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].kind, ws::UiDrawCommand::Kind::Image);
    EXPECT_EQ(list[1].text, "<size=35>50%</size>");
    (void)a;
}

}  // namespace

namespace {

std::vector<std::string> canvasNames(const ws::UiModule& ui) {
    std::vector<std::string> out;
    for (ws::Canvas* c : ui.canvasesInOrder()) out.push_back(c->objectName());
    return out;
}

TEST_F(UiTest, CanvasesOfOneSortingOrderDrawInHierarchyOrderWheneverTheyWereEnabled) {
    auto* second = engine->createObject("Second");
    second->addComponent<ws::Canvas>();
    engine->createObject("Nested", second)->addComponent<ws::Canvas>();
    auto* kept = engine->createObject("Kept");
    kept->addComponent<ws::Canvas>();
    engine->dontDestroyOnLoad(*kept);
    auto* third = engine->createObject("Third")->addComponent<ws::Canvas>();
    // Enabled again last, but still first in the hierarchy.
    canvas->getComponent<ws::Canvas>()->setEnabled(false);
    canvas->getComponent<ws::Canvas>()->setEnabled(true);
    using Names = std::vector<std::string>;
    EXPECT_EQ(canvasNames(*ui), (Names{"Canvas", "Second", "Third", "Kept"})) << "nested ones draw with their parent";

    third->setEnabled(false);
    kept->getComponent<ws::Canvas>()->sortingOrder = -1;
    EXPECT_EQ(canvasNames(*ui), (Names{"Kept", "Canvas", "Second"}));
    second->setActive(false);
    EXPECT_EQ(canvasNames(*ui), (Names{"Kept", "Canvas"}));
    engine->destroy(canvas);
    engine->frame();
    EXPECT_EQ(canvasNames(*ui), (Names{"Kept"}));
    engine->newScene("Next");
    EXPECT_EQ(canvasNames(*ui), (Names{"Kept"})) << "a persistent canvas outlives its scene";
}

TEST_F(UiTest, TurnedElementsTurnTheirChildrenAndMasksClipThem) {
    ws::SceneObject* wheel = widget("Wheel", {400, 300}, {200, 200});
    wheel->addComponent<ws::CircleMask>();
    wheel->transform().setLocalEulerAngles({0, 0, 90});
    ws::SceneObject* sector = widget("Sector", {0, 0}, {20, 20});
    sector->setParent(wheel);
    auto* rt = sector->getComponent<ws::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->anchoredPosition = {80, 0};  // right of the centre, before the turn
    auto* labelObj = engine->createObject("Prize", sector);
    auto* lrt = labelObj->addComponent<ws::RectTransform>();
    lrt->sizeDelta = {20, 20};
    labelObj->addComponent<ws::Text>()->text = "100";
    engine->frame();
    const auto& list = ui->drawList();
    ASSERT_EQ(list.size(), 3u);
    // A quarter turn counter-clockwise carries the sector from the right of the centre to above it.
    const ws::Vec2 mid = list[1].transform.apply({list[1].rect.x + 10, list[1].rect.y + 10});
    EXPECT_NEAR(mid.x, 400, 0.01f);
    EXPECT_NEAR(mid.y, 380, 0.01f);
    EXPECT_NEAR(list[1].circleClip.radius, 100, 0.01f);
    EXPECT_NEAR(list[1].circleClip.center.x, 400, 0.01f);
    // The label moves along but stays upright.
    EXPECT_TRUE(list[2].transform.isIdentity());
    EXPECT_NEAR(list[2].rect.x + 10, 400, 0.01f);
    EXPECT_NEAR(list[2].rect.y + 10, 380, 0.01f);
}

// A scroll view 400 wide over content 1000 wide, masked to the view: the scrollbar's value slides
// the content, dragging the view moves the scrollbar, and what the mask hides is neither drawn
// outside it nor pressed.
TEST_F(UiTest, AMaskedScrollViewSlidesItsContentAndHidesWhatIsOutside) {
    ws::SceneObject* view = widget("View", {640, 360}, {400, 200});
    view->addComponent<ws::RectMask>();
    auto* scroll = view->addComponent<ws::ScrollRect>();
    ws::SceneObject* content = engine->createObject("Content", view);
    auto* crt = content->addComponent<ws::RectTransform>();
    crt->anchorMin = crt->anchorMax = crt->pivot = {0, 0.5f};
    crt->sizeDelta = {1000, 200};
    ws::Button* far = button("Far", {0, 0});
    far->object().setParent(content);
    auto* frt = far->object().getComponent<ws::RectTransform>();
    frt->anchorMin = frt->anchorMax = {0, 0.5f};
    frt->anchoredPosition = {800, 0};  // 800 from the content's left: outside the view at first
    ws::SceneObject* barObj = widget("Bar", {640, 200}, {400, 20});
    auto* bar = barObj->addComponent<ws::Scrollbar>();
    scroll->content = crt;
    scroll->horizontalScrollbar = bar;
    scroll->onDrag.bindings.push_back({ws::Ref<ws::SceneObject>(&counter->object()), "Counter", "Hit", {}});
    engine->frame();
    EXPECT_FLOAT_EQ(scroll->range(), 600);
    auto farCommand = [&]() -> const ws::UiDrawCommand* {
        for (const auto& c : ui->drawList())
            if (c.rect.width == 200 && c.rect.height == 60) return &c;
        return nullptr;
    };
    // View left edge at 440: the button sits at 440 + 800 = 1240, cut by the view's rectangle.
    const ws::UiDrawCommand* c = farCommand();
    ASSERT_TRUE(c && c->rectClip);
    EXPECT_FLOAT_EQ(c->rect.x + 100, 1240);
    EXPECT_EQ(*c->rectClip, (ws::Rect{440, 260, 400, 200}));
    EXPECT_EQ(ui->hitTest({1240, 360}), nullptr);  // drawn nowhere there, so not pressed there
    // At the far end the content's right edge meets the view's: the button comes into view.
    bar->setValue(1);
    engine->frame();
    EXPECT_FLOAT_EQ(crt->anchoredPosition.x, -600);
    EXPECT_FLOAT_EQ(farCommand()->rect.x + 100, 640);
    EXPECT_EQ(ui->hitTest({640, 360}), far);
    // Dragging the view 150 pixels to the right slides the content back by a quarter of its range.
    scroll->pointerDown({500, 360});
    scroll->pointerDrag({650, 360});
    EXPECT_FLOAT_EQ(bar->value(), 0.75f);
    EXPECT_EQ(counter->clicks, 1);
    engine->frame();
    EXPECT_FLOAT_EQ(crt->anchoredPosition.x, -450);
}

// The list is rebuilt every frame: what a widget drew last frame (a sprite, a text, a clip) never
// shows on what takes its place in the list this frame.
TEST_F(UiTest, EachFramesDrawListHoldsOnlyThatFramesWidgets) {
    ws::Sprite icon;
    icon.file = "/content/textures/radar_marker_icon.png";
    icon.border = {1, 2, 3, 4};
    ws::SceneObject* badgeObj = engine->createObject("Badge", canvas);
    badgeObj->addComponent<ws::RectTransform>();
    auto* badge = badgeObj->addComponent<Badge>();
    badge->sprite = &icon;
    badge->setFillAmount(0.5f);
    ws::SceneObject* label = engine->createObject("Label", canvas);
    label->addComponent<ws::RectTransform>();
    label->addComponent<ws::Text>()->text = "Score";
    engine->createObject("Bare", canvas)->addComponent<ws::Graphic>();  // neither image nor text: nothing to draw
    engine->frame();
    ASSERT_EQ(ui->drawList().size(), 2u);
    EXPECT_EQ(ui->drawList()[0].kind, ws::UiDrawCommand::Kind::Image) << "a subclass of Image draws as one";
    EXPECT_EQ(ui->drawList()[0].spriteFile, icon.file);
    EXPECT_EQ(ui->drawList()[0].spriteBorder.w, 4);
    EXPECT_EQ(ui->drawList()[1].text, "Score");

    // Next frame: the badge loses its sprite, the label goes, and a masked wheel comes whose label
    // lies outside its circle (dropped) before a plain image.
    badge->sprite = nullptr;
    badge->setFillAmount(1);
    label->setActive(false);
    ws::SceneObject* wheel = widget("Wheel", {400, 300}, {100, 100});
    wheel->addComponent<ws::CircleMask>();
    ws::SceneObject* outside = engine->createObject("Outside", wheel);
    auto* ort = outside->addComponent<ws::RectTransform>();
    ort->anchoredPosition = {500, 0};
    outside->addComponent<ws::Text>()->text = "lost";
    ws::SceneObject* plain = widget("Plain", {0, 0}, {10, 10});
    plain->setParent(wheel);
    engine->frame();
    const auto& list = ui->drawList();
    ASSERT_EQ(list.size(), 3u);  // the badge, the wheel, the plain image
    EXPECT_EQ(list[0].spriteFile, "");
    EXPECT_EQ(list[0].spriteBorder.w, 0);
    EXPECT_EQ(list[0].fillAmount, 1);
    for (const auto& c : list) {
        EXPECT_EQ(c.kind, ws::UiDrawCommand::Kind::Image);
        EXPECT_EQ(c.text, "");
    }
    EXPECT_EQ(list[2].rect.width, 10);
    EXPECT_NEAR(list[2].circleClip.radius, 50, 0.01f);
    EXPECT_FALSE(list[0].circleClip.radius > 0) << "the wheel's clip stays on the wheel";

    canvas->setActive(false);
    engine->frame();
    EXPECT_TRUE(ui->drawList().empty());
}

}  // namespace
