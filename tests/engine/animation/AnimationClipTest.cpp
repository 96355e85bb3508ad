/*
 * Checks how animation clips are read from JSON, sampled between keys and loaded from disk. The
 * first tests build clips from inline text through a shared helper, while the later ones go
 * through file loading and the engine's asset store. Problems are observed through the global log,
 * so tests clear it before the step they check and then count or compare its lines. A bad part
 * inside a clip costs only that part, whereas a file that is absent or does not parse yields no
 * clip.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationModule.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/scene/EngineTypes.h"

namespace {

namespace fs = std::filesystem;
using ws::Log;
using ws::LogLevel;

// `file` does not have to exist; it is the name that prefixes logged errors. The parse check is an
// EXPECT because GoogleTest's ASSERT macros cannot be used in a function that returns a value.
std::unique_ptr<ws::AnimationClip> parse(const char* json, const char* file = "clip.json") {
    auto doc = ws::parseJson(json);
    EXPECT_TRUE(doc.ok) << doc.error;
    return ws::AnimationClip::fromData(doc.data, file);
}

TEST(AnimationClip, ReadsTracksAndSamplesBetweenKeys) {
    Log::clear();
    // Rotation keys come in two forms: three numbers after the time are Euler angles in degrees,
    // four are a quaternion x, y, z, w. The last neck key is therefore the identity, a yaw of 0.
    auto clip = parse(R"({ "wrapMode": "pingPong", "relative": true, "tracks": {
        "Body": { "position": [[0, 0, 0, 0], [1, 4, 0, -2], [2, 4, 8, -2]], "relative": false },
        "Body/Neck": { "rotation": [[0, 0, 0, 0], [1, 0, 90, 0], [2, 0, 0, 0, 1]] },
        "": { "scale": [[0.5, 1, 1, 1], [1.5, 3, 1, 1]] } } })");
    ASSERT_TRUE(Log::lines().empty());
    EXPECT_EQ(clip->wrapMode, ws::WrapMode::PingPong);
    EXPECT_FLOAT_EQ(clip->length, 2);  // from the last key
    ASSERT_EQ(clip->tracks.size(), 3u);
    const ws::AnimationTrack* body = clip->findTrack("Body");
    const ws::AnimationTrack* neck = clip->findTrack("Body/Neck");
    const ws::AnimationTrack* root = clip->findTrack("");
    ASSERT_TRUE(body && neck && root);
    // A track's own "relative" wins over the clip's; the neck sets none and takes the clip's true.
    EXPECT_FALSE(body->relative);
    EXPECT_TRUE(neck->relative);

    // Times outside the keys hold the nearest one, and sampling ignores the wrap mode: t = 5 gives
    // the last key, not a ping-pong position. At t = 0.25 the body is a quarter of the way to (4,
    // 0, -2), so (1, 0, -0.5), and the yaw is 90 / 4 = 22.5. Scale keys start at 0.5, so x is
    // still 1 there, and at t = 1 it is halfway from 1 to 3.
    const struct {
        float t;
        ws::Vec3 position;
        float yaw;
        float scaleX;
    } cases[] = {{-1, {0, 0, 0}, 0, 1}, {0.25f, {1, 0, -0.5f}, 22.5f, 1}, {1, {4, 0, -2}, 90, 2},
                 {1.5f, {4, 4, -2}, 45, 3}, {5, {4, 8, -2}, 0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        ws::Vec3 p = body->samplePosition(c.t);
        EXPECT_NEAR(distance(p, c.position), 0, 1e-5f);
        EXPECT_LT(ws::angleBetween(neck->sampleRotation(c.t), ws::Quat::euler(0, c.yaw, 0)), 0.01f);
        EXPECT_FLOAT_EQ(root->sampleScale(c.t).x, c.scaleX);
    }
}

struct BrokenClip {
    const char* json;
    const char* error;
    // A track whose only key or channel was rejected still counts, which is why most rows expect
    // 1.
    size_t tracks;  // what still loads
};

TEST(AnimationClip, BrokenPartsAreReportedWithTheirPlaceAndSkipped) {
    // Positions in the messages count from 0, so /position/1 is the second key. Two rows share one
    // JSON text because it causes two separate errors; "Tail" is dropped there and "Body" stays.
    const BrokenClip cases[] = {
        {R"({"tracks": {"LegFL": {"rotation": [[0, 1, 2]]}}})",
         "deer.json: at /tracks/LegFL/rotation/0: expected [time, x, y, z] or [time, x, y, z, w]", 1},
        {R"({"tracks": {"Body": {"position": [[0.5, 0, 0, 0], [0.25, 1, 0, 0]]}}})",
         "deer.json: at /tracks/Body/position/1: key time goes back from 0.5", 1},
        {R"({"tracks": {"Body": {"scale": [[-1, 1, 1, 1]]}}})", "deer.json: at /tracks/Body/scale/0: key time is negative", 1},
        {R"({"tracks": {"Body": {"position": [[0, "x", 0, 0]]}}})", "deer.json: at /tracks/Body/position/0: expected a number at 1", 1},
        {R"({"tracks": {"Body": {"colour": []}, "Tail": 3}})", "deer.json: at /tracks/Body/colour: unknown channel", 1},
        {R"({"tracks": {"Body": {"colour": []}, "Tail": 3}})",
         "deer.json: at /tracks/Tail: expected an object with position, rotation or scale keys", 1},
        {R"({"wrapMode": "bounce", "tracks": {}})", "deer.json: at /wrapMode: expected once, loop, pingPong or clampForever", 0},
        {R"({"length": -2})", "deer.json: at /length: expected a length in seconds, 0 or more", 0},
        {R"([1, 2])", "deer.json: at /: expected an object", 0},
    };
    for (const BrokenClip& c : cases) {
        SCOPED_TRACE(c.json);
        Log::clear();
        auto clip = parse(c.json, "deer.json");
        EXPECT_EQ(Log::count(LogLevel::Error, c.error), 1);
        EXPECT_EQ(clip->tracks.size(), c.tracks);
        // Holds for every row: "bounce" falls back to Once, and the other rows set no wrap mode.
        EXPECT_EQ(clip->wrapMode, ws::WrapMode::Once);
    }
}

TEST(AnimationClip, FilesThatAreMissingOrDoNotParseGiveAnErrorNamingThem) {
    fs::path dir = fs::path(WS_BINARY_DIR) / "test-data" / "animation-clips";
    fs::create_directories(dir / "animations");
    std::ofstream(dir / "animations" / "broken.json") << "{ \"length\": 1,\n  \"tracks\": { oops } }";
    Log::clear();
    EXPECT_EQ(ws::AnimationClip::load("broken", dir.string()), nullptr);
    ASSERT_EQ(Log::lines().size(), 1u);
    // rfind with position 0 matches only at the start, so this is a prefix test that leaves the
    // rest of the message open.
    EXPECT_EQ(Log::lines()[0].text.rfind((dir / "animations" / "broken.json").string() + ":2:", 0), 0u) << Log::lines()[0].text;

    Log::clear();
    EXPECT_EQ(ws::AnimationClip::load("absent", dir.string()), nullptr);
    EXPECT_EQ(Log::count(LogLevel::Error, "animation clip 'absent' not found (" + (dir / "animations" / "absent.json").string() + ")"), 1);
}

// Every clip and controller the game ships loads without a complaint.
TEST(AnimationContent, ShippedClipsAndControllersLoadCleanly) {
    ws::TypeRegistry types;
    ws::registerEngineTypes(types);
    ws::Engine engine(types);
    engine.addModule(std::make_unique<ws::AnimationModule>());
    std::string content = std::string(WS_SOURCE_DIR) + "/content";
    engine.setContentDir(content);
    // Cleared after the setup, so the final loop sees only what loading the content logged.
    Log::clear();
    int clips = 0, controllers = 0;
    for (const auto& e : fs::directory_iterator(content + "/animations")) {
        if (e.path().extension() != ".json") continue;
        SCOPED_TRACE(e.path().string());
        // Assets are requested by file name without folder or extension.
        auto* clip = engine.assets().load<ws::AnimationClip>(e.path().stem().string());
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length, 0);
        EXPECT_FALSE(clip->tracks.empty());
        ++clips;
    }
    for (const auto& e : fs::directory_iterator(content + "/animators")) {
        if (e.path().extension() != ".json") continue;
        SCOPED_TRACE(e.path().string());
        auto* c = engine.assets().load<ws::AnimatorController>(e.path().stem().string());
        ASSERT_NE(c, nullptr);
        // A state without a clip fails here under its own name.
        for (const auto& s : c->states) EXPECT_TRUE(s.clip) << s.name;
        EXPECT_FALSE(c->transitions.empty());
        ++controllers;
    }
    // Without these minimums, empty folders would let the loops above pass without checking
    // anything.
    EXPECT_GE(clips, 10);
    EXPECT_GE(controllers, 1);
    // Lines of any level fail the test, not just errors, and each is reported with its text.
    for (const auto& l : Log::lines()) ADD_FAILURE() << l.text;
}

}  // namespace
