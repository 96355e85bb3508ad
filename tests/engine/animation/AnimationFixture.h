// An engine with the animation module on an eighth-second frame step, a "Deer" with a "Body" and a
// "LegFL" below it, and helpers that make clips in code.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationModule.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/EngineTypes.h"
#include "engine/scene/World.h"

namespace wstest {

class AnimationTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.125;  // exact in binary, so times compare exactly

    void SetUp() override {
        ws::Log::clear();
        ws::registerEngineTypes(types);
        registerTypes(types);
        engine = std::make_unique<ws::Engine>(types);
        engine->setFixedFrameStep(kStep);
        module = engine->addModule(std::make_unique<ws::AnimationModule>());
        engine->newScene("Test");
        deer = engine->createObject("Deer");
        body = engine->createObject("Body", deer);
        leg = engine->createObject("LegFL", body);
        leg->transform().setLocalPosition({0, -1, 0});
    }
    virtual void registerTypes(ws::TypeRegistry&) {}

    /// Runs frames for `seconds` of game time.
    void run(double seconds) { engine->frames(int(seconds / kStep + 0.5)); }

    /// A clip moving `path` along x from `x0` to `x1` over `length` seconds, added as asset `name`.
    ws::AnimationClip* slide(const std::string& name, float length, ws::WrapMode wrap, float x0, float x1,
                             const std::string& path = "Body") {
        auto c = std::make_unique<ws::AnimationClip>();
        c->length = length;
        c->wrapMode = wrap;
        c->track(path).position = {{0, {x0, 0, 0}}, {length, {x1, 0, 0}}};
        return static_cast<ws::AnimationClip*>(engine->assets().add(typeid(ws::AnimationClip), name, std::move(c)));
    }

    float bodyX() const { return body->transform().localPosition().x; }

    ws::TypeRegistry types;
    std::unique_ptr<ws::Engine> engine;
    ws::AnimationModule* module = nullptr;
    ws::SceneObject* deer = nullptr;
    ws::SceneObject* body = nullptr;
    ws::SceneObject* leg = nullptr;
};

}  // namespace wstest
