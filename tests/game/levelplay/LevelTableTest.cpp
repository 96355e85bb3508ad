// The level table: the built-in copy of content/config/levels.json, and what a broken table is
// refused for.
#include "game/levelplay/LevelTable.h"

#include <gtest/gtest.h>

namespace {

using wildscope::levelTable;
using wildscope::parseLevelTable;

TEST(LevelTable, BuiltInTableHasFifteenPlayableLevels) {
    const auto& rows = levelTable();
    ASSERT_EQ(rows.size(), 15u);
    for (const auto& r : rows) {
        EXPECT_FALSE(r.animal.empty());
        EXPECT_FALSE(r.targetName.empty());
        // Targets may outnumber the kills asked for but not fall short of them, or the level could
        // not be completed.
        EXPECT_GE(r.targets, r.kills) << r.headline;
        EXPECT_GT(r.kills, 0) << r.headline;
    }
    EXPECT_EQ(rows[1].animal, "Deer");
    // The two names are separate fields and need not match, so neither can be derived from the
    // other.
    EXPECT_EQ(rows[1].targetName, "Dear");
}

TEST(LevelTable, BrokenTablesGiveNoRowsAndSayWhy) {
    // The valid text fields without their braces, so that a case can add just the numbers it wants
    // to get wrong.
    const std::string row = R"("animal": "Fox", "targetName": "Fox", "headline": "h", "middle": "m")";
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"not a document", "{levels"},
        {"no list", R"({"rows": []})"},
        {"empty list", R"({"levels": []})"},
        {"a level not a record", R"({"levels": [3]})"},
        {"missing time", R"({"levels": [{)" + row + R"(, "kills": 2, "targets": 2}]})"},
        {"text as number", R"({"levels": [{"animal": 1, "targetName": "Fox", "headline": "h", "middle": "m", "kills": 2, "targets": 2, "seconds": 9}]})"},
        {"fewer targets than kills", R"({"levels": [{)" + row + R"(, "kills": 3, "targets": 2, "seconds": 60}]})"},
        {"no time", R"({"levels": [{)" + row + R"(, "kills": 2, "targets": 2, "seconds": 0}]})"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message from an earlier case cannot make a silent refusal
        // pass.
        std::string error;
        EXPECT_TRUE(parseLevelTable(c.text, error).empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // The accepted counterpart: the same text fields with 4 targets for 2 kills and a fractional
    // time, showing that the refusals above come from the altered parts.
    auto rows = parseLevelTable(R"({"levels": [{)" + row + R"(, "kills": 2, "targets": 4, "seconds": 90.5}]})", error);
    ASSERT_EQ(rows.size(), 1u) << error;
    EXPECT_EQ(rows[0].targets, 4);
    EXPECT_FLOAT_EQ(rows[0].seconds, 90.5f);
}

}  // namespace
