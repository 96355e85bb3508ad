// A small engine with its own registry for scene tests, and a component that records its callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Engine.h"
#include "engine/scene/World.h"

namespace wstest {

// One list per process, shared by the tests and the components that write to it; SetUp empties it,
// so a test reads just its own entries.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

/// Writes "<object>.<callback>" into the journal.
class Recorder : public ws::Component {
public:
    void note(const char* what) { journal().push_back(objectName() + "." + what); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void onStart() override { note("start"); }
    void onPhysicsStep() override { note("physics"); }
    void onFrame() override { note("frame"); }
    void onLateFrame() override { note("late"); }
    void onDrawGui() override { note("gui"); }
    void onDestroy() override { note("destroy"); }
    void Ping() { note("ping"); }
    static void reflect(ws::TypeBuilder<Recorder>& t) { t.method("Ping", &Recorder::Ping); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        types.add<Recorder>("Recorder");
        // Types go in before the engine is built, and the journal and log are cleared last so that
        // nothing from the setup shows in them.
        registerTypes(types);
        engine = std::make_unique<ws::Engine>(types);
        // A frame counts as 1/60 s, so tests can turn seconds into frames: 0.5 s is 30 frames.
        engine->setFixedFrameStep(1.0 / 60);
        engine->newScene("Test");
        journal().clear();
        ws::Log::clear();
    }
    virtual void registerTypes(ws::TypeRegistry&) {}

    // Declared before engine and therefore destroyed after it.
    ws::TypeRegistry types;
    std::unique_ptr<ws::Engine> engine;
};

}  // namespace wstest
