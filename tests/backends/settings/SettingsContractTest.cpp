// The behaviour every SettingsStore shares, run on the in-memory store and on the SQLite file.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

#include "backends/settings/TempDir.h"
#include "engine/backends/SqliteSettings.h"
#include "engine/core/MemorySettingsStore.h"

namespace ws {
namespace {

// One implementation under test: the name ends up in the test names, and `open` builds a store on
// the folder it is given.
struct StoreKind {
    const char* name;
    std::function<std::unique_ptr<SettingsStore>(const test::TempDir&)> open;
};

class SettingsContract : public ::testing::TestWithParam<StoreKind> {
protected:
    // Must stay above m_store. Members are initialised in declaration order, so the folder exists
    // when `open` runs, and destroyed in reverse, so the store goes before its folder is removed.
    test::TempDir m_dir;
    std::unique_ptr<SettingsStore> m_store = GetParam().open(m_dir);
};

TEST_P(SettingsContract, AbsentKeysGiveTheDefault) {
    SettingsStore& s = *m_store;
    EXPECT_EQ(s.getInt("Unlocked", 7), 7);
    EXPECT_EQ(s.getString("GameId", "none"), "none");
    // Checked after the reads above, so a getter that stored its default would be caught here.
    EXPECT_FALSE(s.hasKey("Unlocked"));
    EXPECT_TRUE(s.keys().empty());
}

TEST_P(SettingsContract, IntsRoundTripAcrossTheWholeRange) {
    SettingsStore& s = *m_store;
    // The fallback 12345 is not among these values, so a lost write cannot pass as a good read.
    for (int v : {0, 1, -1, 500, INT_MAX, INT_MIN}) {
        s.setInt("Coins", v);
        EXPECT_EQ(s.getInt("Coins", 12345), v);
    }
}

TEST_P(SettingsContract, StringsRoundTripByteForByte) {
    SettingsStore& s = *m_store;
    // The explicit length 10 (3 + 1 + 6) keeps the bytes after the NUL; built from the bare
    // literal, the string would end at "nul".
    const std::string cases[] = {
        "",                                   // empty is a value, not an absent key
        "wildscope",
        "Grüße, 猎人 🦌",                      // multi-byte UTF-8
        std::string("nul\0inside", 10),
        std::string(100000, 'z'),
    };
    for (const std::string& v : cases) {
        s.setString("Text", v);
        EXPECT_EQ(s.getString("Text", "default"), v);
        EXPECT_TRUE(s.hasKey("Text"));
    }
}

TEST_P(SettingsContract, ReadingTheOtherTypeGivesTheDefault) {
    SettingsStore& s = *m_store;
    s.setInt("Number", 42);
    s.setString("Word", "42");
    // Nothing is converted between types: the text "42" does not read as the int 42, nor the int
    // as text.
    EXPECT_EQ(s.getString("Number", "def"), "def");
    EXPECT_EQ(s.getInt("Word", -3), -3);
    // A write of the other type replaces the value and its type.
    s.setString("Number", "now text");
    EXPECT_EQ(s.getInt("Number", 9), 9);
    EXPECT_EQ(s.getString("Number", ""), "now text");
    s.setInt("Word", 5);
    EXPECT_EQ(s.getInt("Word", 0), 5);
    EXPECT_EQ(s.getString("Word", "def"), "def");
}

TEST_P(SettingsContract, DeleteKeyAndDeleteAll) {
    SettingsStore& s = *m_store;
    s.setInt("A", 1);
    s.setInt("B", 2);
    s.setString("C", "three");
    s.deleteKey("B");
    // Deleting a key that was never written must pass quietly and leave the others alone.
    s.deleteKey("NeverWritten");
    EXPECT_FALSE(s.hasKey("B"));
    EXPECT_EQ(s.getInt("B", -1), -1);
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"A", "C"}));
    s.deleteAll();
    EXPECT_TRUE(s.keys().empty());
    EXPECT_EQ(s.getString("C", "gone"), "gone");
    s.setInt("A", 4);  // the store is still usable after clearing
    EXPECT_EQ(s.getInt("A", 0), 4);
}

TEST_P(SettingsContract, KeysAreStoredLiterally) {
    SettingsStore& s = *m_store;
    const std::string keys[] = {
        "it's",
        "\"quoted\"",
        "'); DROP TABLE kv; --",
        "k' OR '1'='1",
        "%_*?",
        "",
        "case",
        "CASE",
    };
    int i = 0;
    // Each key gets its index as value, so keys that were merged show up: if case were folded,
    // writing 7 to "CASE" would replace the 6 under "case".
    for (const std::string& k : keys) s.setInt(k, i++);
    i = 0;
    for (const std::string& k : keys) EXPECT_EQ(s.getInt(k, -1), i++) << k;
    EXPECT_EQ(s.keys().size(), std::size(keys));
    // Guards against a key being cut at its quote, which would turn "k' OR '1'='1" into "k".
    EXPECT_FALSE(s.hasKey("k"));
    // Keys come back in byte order.
    std::vector<std::string> sorted(std::begin(keys), std::end(keys));
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(s.keys(), sorted);
    s.deleteKey("%_*?");  // no pattern matching in deletes
    EXPECT_EQ(s.keys().size(), std::size(keys) - 1);
}

// The last argument names each instance after its store. Names must be unique, and GoogleTest
// allows only letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(Stores, SettingsContract,
                         ::testing::Values(StoreKind{"Memory",
                                                     [](const test::TempDir&) -> std::unique_ptr<SettingsStore> {
                                                         return std::make_unique<MemorySettingsStore>();
                                                     }},
                                           StoreKind{"Sqlite",
                                                     [](const test::TempDir& d) {
                                                         // The path lies in the fixture's own folder, so each
                                                         // test starts without a database file.
                                                         return openSqliteSettings(d.file("settings.db"));
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ws
