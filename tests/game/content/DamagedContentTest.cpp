// Each kind of content file missing, truncated, of the wrong type or with a number out of range:
// a clear error naming the file, no crash, and the next scene still loads and runs.
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/SimulatedAds.h"
#include "support/GameWorld.h"

namespace {

struct DamagedCase {
    const char* name;
    const char* path;      ///< the damaged file under the content folder ("" when it is missing)
    const char* contents;
    const char* error;     ///< a part of the error line expected
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// The scene "Level" puts the prefab "P" in; "Ok" is a sound scene to go on with.
constexpr const char* kLevel = R"({"objects":[{"name":"holder","children":[{"prefab":"P"}]}]})";
constexpr const char* kPrefab = R"({"name":"p"})";

const DamagedCase kCases[] = {
    {"SceneMissing", "", "", "scene 'Level' not found"},
    {"SceneTruncated", "scenes/Level.json", R"({"objects":[{"name":"a")", "scenes/Level.json:1:"},
    {"SceneWrongType", "scenes/Level.json", "[1, 2, 3]", "a scene needs an \"objects\" list"},
    {"SceneNumberOutOfRange", "scenes/Level.json", R"({"objects":[{"layer":1e999}]})", "number overflow"},
    {"SceneNestedTooDeep", "scenes/Level.json", "", "nested deeper than"},
    {"PrefabMissing", "", "", "prefab 'P' not found"},
    {"PrefabTruncated", "prefabs/P.json", R"({"name":)", "prefabs/P.json:1:"},
    {"PrefabInstancesItself", "prefabs/P.json", R"({"name":"p","children":[{"prefab":"P"}]})", "prefab 'P' instances itself"},
    {"PrefabNumberOutOfRange", "prefabs/P.json", R"({"name":"p","layer":-1e999})", "number overflow"},
    {"BuildListTruncated", "build.json", R"({"scenes":["Ok")", "build.json:1:"},
    {"BuildListNumberOutOfRange", "build.json", R"({"scenes":[1e999]})", "number overflow"},
    {"AdsSettingsTruncated", "config/ads.json", R"({"rateUsLink":)", "simulated ads: "},
    {"AdsSettingsWrongType", "config/ads.json", "[]", "not an object"},
    {"AdsSettingsNumberOutOfRange", "config/ads.json", R"({"interstitialSeconds":1e400})", "number overflow"},
};

class DamagedContentTest : public wstest::GameWorld, public ::testing::WithParamInterface<DamagedCase> {
protected:
    DamagedContentTest() {
        const DamagedCase& c = GetParam();
        files["scenes/Ok.json"] = R"({"objects":[{"name":"fine"}]})";
        files["scenes/Level.json"] = kLevel;
        files["prefabs/P.json"] = kPrefab;
        files["build.json"] = R"({"scenes":["Ok","Level"]})";
        files["config/ads.json"] = "{}";
        std::string path = c.path;
        if (std::string(c.name) == "SceneMissing") files.erase("scenes/Level.json");
        else if (std::string(c.name) == "PrefabMissing") files.erase("prefabs/P.json");
        else if (std::string(c.name) == "SceneNestedTooDeep") files[path] = R"({"objects":)" + std::string(100000, '[');
        else files[path] = c.contents;
    }

    bool logged(const std::string& part) const {
        for (const auto& l : ws::Log::lines())
            if (l.level == ws::LogLevel::Error && l.text.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_P(DamagedContentTest, IsReportedAndTheGameGoesOn) {
    const DamagedCase& c = GetParam();
    engine->setContentDir(contentDir);  // reads the build list again, now with the log capturing
    (void)ws::SimulatedAdsConfig::load(contentDir + "/config/ads.json");
    (void)engine->loadSceneNow("Level");
    engine->frames(2);
    EXPECT_TRUE(logged(c.error)) << "no error containing \"" << c.error << "\"";
    if (*c.path) {
        bool named = false;
        for (const auto& l : ws::Log::lines()) named |= l.text.find(c.path) != std::string::npos;
        EXPECT_TRUE(named) << "no line names " << c.path;
    }
    ASSERT_TRUE(engine->loadSceneNow("Ok"));
    engine->frames(2);
    EXPECT_EQ(sceneName(), "Ok");
}

INSTANTIATE_TEST_SUITE_P(EachKind, DamagedContentTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
