// References in scene files resolve through one index per load: by path from a root (the first in
// depth-first order when names repeat) or by a bare name that only one object has.
#include "engine/scene/ObjectIndex.h"

#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace wstest {
namespace {

TEST_F(EngineTest, ObjectIndexResolvesPathsAndUniqueNames) {
    auto* a = engine->createObject("A");
    auto* dupFirst = engine->createObject("Dup", a);
    auto* deepInFirst = engine->createObject("Leaf", dupFirst);
    auto* dupSecond = engine->createObject("Dup", a);
    auto* onlyInSecond = engine->createObject("Only", dupSecond);
    auto* a2 = engine->createObject("A");
    auto* onlyUnderA2 = engine->createObject("Deep", a2);
    auto* slashed = engine->createObject("x/y", a2);
    engine->createObject("Inner", slashed);
    ws::ObjectIndex index({a, a2});

    struct Case {
        const char* path;
        ws::SceneObject* byPath;
        ws::SceneObject* byName;
    };
    const Case cases[] = {
        {"A", a, nullptr},                       // two roots named A: the first by path, none by name
        {"A/Dup", dupFirst, nullptr},
        {"A/Dup/Leaf", deepInFirst, nullptr},
        {"Leaf", nullptr, deepInFirst},
        {"A/Dup/Only", onlyInSecond, nullptr},  // the second Dup holds it: found as a walk would
        {"A/Deep", onlyUnderA2, nullptr},       // under the second root
        {"Deep", nullptr, onlyUnderA2},
        {"Only", nullptr, onlyInSecond},
        {"Dup", nullptr, nullptr},
        {"A/", nullptr, nullptr},
        {"A/x/y", nullptr, nullptr},            // a name with a slash cannot be spelled in a path
        {"A/x/y/Inner", nullptr, nullptr},
        {"Missing", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(index.byPath(c.path), c.byPath);
        EXPECT_EQ(index.uniqueByName(c.path), c.byName);
    }
}

}  // namespace
}  // namespace wstest
