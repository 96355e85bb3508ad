// Every component type the game registers is placed by a scene or prefab of the shipped content,
// so each acts where a player meets it. The few that only code or the command line adds are
// listed with their reason; a type on no list and in no file fails here. A base type counts as
// placed where a type derived from it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/scene/EngineTypes.h"
#include "engine/core/Data.h"
#include "engine/scene/Reflection.h"
#include "game/GameTypes.h"

namespace {

namespace fs = std::filesystem;

/// Types placed only at run time or by the command line, with the reason.
const std::map<std::string, std::string> kPlacedByCode = {
    {"AS_SoundOnHit", "added by the bullet to what it hits"},
    {"AlignWaypoint", "added by the roaming AI to the waypoints it lays out"},
    {"HuntingBot", "put on a persistent object by the bot's run (--autoplay, the autoplay script command)"},
};

void collectTypes(const ws::Data& d, std::set<std::string>& out) {
    if (d.isObject()) {
        if (const ws::Data* comps = d.find("components"); comps && comps->isArray())
            for (const ws::Data& c : comps->items)
                if (c.isObject() && c.getString("type") != "") out.insert(c.getString("type"));
        for (const auto& [k, v] : d.fields) collectTypes(v, out);
    } else if (d.isArray()) {
        for (const ws::Data& i : d.items) collectTypes(i, out);
    }
}

std::set<std::string> placedTypes() {
    std::set<std::string> out;
    const fs::path content = fs::path(WS_SOURCE_DIR) / "content";
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& e : fs::recursive_directory_iterator(content / folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            ws::DataParseResult doc = ws::parseJson(ss.str());
            EXPECT_TRUE(doc.ok) << e.path() << ": " << doc.error;
            collectTypes(doc.data, out);
        }
    return out;
}

/// Placed itself, or as the base of a placed type (a receiver placed as one of its scoring zones).
bool placedThrough(const ws::TypeRegistry& types, const std::set<std::string>& placed, const ws::TypeInfo& t) {
    for (const std::string& name : placed)
        if (const ws::TypeInfo* p = types.find(name); p && p->isA(t)) return true;
    return false;
}

TEST(ComponentPlacement, EveryGameTypeIsPlacedSomewhere) {
    ws::TypeRegistry types;
    ws::registerEngineTypes(types);
    const int engineTypes = int(types.size());  // the engine's building blocks are not the game's to place
    wildscope::registerGameTypes(types);
    const std::set<std::string> placed = placedTypes();
    std::vector<std::string> missing;
    for (int i = engineTypes; i < int(types.size()); ++i) {
        const ws::TypeInfo& t = types.at(i);
        if (!t.creatable()) continue;  // abstract bases are placed through their subclasses
        if (placedThrough(types, placed, t) || kPlacedByCode.count(t.name())) continue;
        missing.push_back(t.name());
    }
    std::string list;
    for (const auto& m : missing) list += " " + m;
    EXPECT_TRUE(missing.empty()) << "placed by no scene or prefab:" << list;
    // A listed type that is placed after all belongs off the list.
    for (const auto& [name, why] : kPlacedByCode) EXPECT_FALSE(placed.count(name)) << name << " is placed; take it off the list";
}

}  // namespace
