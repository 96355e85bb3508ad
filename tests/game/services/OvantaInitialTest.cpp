// The analytics start-up check: its log lines for an available and an unavailable service, and an
// answer from a service thread logged on the main loop's next frame.
#include "game/services/OvantaInitial.h"

#include <thread>

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "support/GameWorld.h"

namespace {

/// Answers the dependency check from a thread of its own, as a real service may.
class ThreadedSdk : public ws::AnalyticsSdk {
public:
    void logEvent(std::string_view) override {}
    void checkDependencies(std::function<void(bool, std::string)> done) override {
        // Joining makes the test repeatable: the answer is given on another thread, yet it has
        // arrived before checkDependencies returns, and the thread does not outlive the SDK
        // object.
        std::thread([done] { done(false, "MissingService"); }).join();
    }
};

class OvantaInitialTest : public wstest::GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        engine->newScene("Consent");
        // Drops whatever setting up the scene logged, so the tests compare the component's lines
        // alone.
        ws::Log::clear();
    }
    void TearDown() override {
        // The SDKs are locals of the tests, so the pointer to one is dropped before the engine is
        // torn down.
        ws::Analytics::setSdk(nullptr);
        GameWorld::TearDown();
    }
    static std::vector<std::string> errors() {
        std::vector<std::string> out;
        // Keeps the order of logging. The component writes its good news at Error level too, so
        // the Ready line is found here as well.
        for (const auto& l : ws::Log::lines())
            if (l.level == ws::LogLevel::Error) out.push_back(l.text);
        return out;
    }
};

TEST_F(OvantaInitialTest, LogsWhetherTheServiceCanBeUsed) {
    struct Case {
        bool available;
        const char* status;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {true, "Available", {"OvantaApp OvantaInitial", "OvantaApp is Ready"}},
        {false, "UnavailableUpdating",
         {"OvantaApp OvantaInitial", "OvantaApp is Not to use", "Could not resolve all Ovanta dependencies: UnavailableUpdating"}},
    };
    for (const Case& c : cases) {
        ws::LocalAnalyticsSink sink;
        sink.setDependencies(c.available, c.status);
        ws::Analytics::setSdk(&sink);
        ws::Log::clear();
        ws::SceneObject* o = engine->createObject("Analytics");
        o->addComponent<wildscope::OvantaInitial>();
        engine->frames(3);
        EXPECT_EQ(errors(), c.lines) << c.status;
        // The component goes before its sink does, and the next case starts with a fresh object
        // and an empty log.
        engine->destroy(o);
        engine->frames(1);
        ws::Analytics::setSdk(nullptr);
    }
}

TEST_F(OvantaInitialTest, AnAnswerFromAServiceThreadIsLoggedOnTheMainLoop) {
    ThreadedSdk sdk;
    ws::Analytics::setSdk(&sdk);
    engine->createObject("Analytics")->addComponent<wildscope::OvantaInitial>();
    // The answer is already in when the component's check returns; what the frames add is the main
    // loop's turn to log it.
    engine->frames(2);
    const std::vector<std::string> want = {"OvantaApp OvantaInitial", "OvantaApp is Not to use",
                                           "Could not resolve all Ovanta dependencies: MissingService"};
    EXPECT_EQ(errors(), want);
    engine->frames(2);
    EXPECT_EQ(errors().size(), want.size());  // logged once
}

}  // namespace
