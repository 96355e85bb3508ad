// The SQLite settings file: what survives a reopen and a killed process, how damaged files are
// moved aside, and how failed opens and writes are reported.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <random>

#include "backends/settings/TempDir.h"
#include "engine/backends/SqliteSettings.h"
#include "engine/core/Log.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

class SqliteSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Log::clear(); }

    std::vector<std::string> errorsMentioning(const std::string& text) const {
        std::vector<std::string> out;
        for (const LogLine& l : Log::lines())
            if (l.level == LogLevel::Error && l.text.find(text) != std::string::npos) out.push_back(l.text);
        return out;
    }

    // The moved-aside databases, without their -wal and -shm companions.
    std::vector<fs::path> asideFiles() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(m_dir.path())) {
            const std::string name = e.path().filename().string();
            const bool companion = name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal");
            if (name.starts_with("settings.db.corrupt-") && !companion) out.push_back(e.path());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    test::TempDir m_dir;
    std::string m_path = m_dir.file("settings.db");
};

TEST_F(SqliteSettingsTest, ValuesSurviveAReopenAndTheFileIsInWalMode) {
    {
        auto s = openSqliteSettings(m_path);
        s->setInt("Unlocked", 3);
        s->setString("GameId", "wildscope");
        s->setInt("Temp", 1);
        s->deleteKey("Temp");
        EXPECT_TRUE(fs::exists(m_path + "-wal"));
    }
    auto s = openSqliteSettings(m_path);
    EXPECT_EQ(s->getInt("Unlocked", 0), 3);
    EXPECT_EQ(s->getString("GameId", ""), "wildscope");
    EXPECT_FALSE(s->hasKey("Temp"));
    // Bytes 18 and 19 of the header are 2 once the file is in WAL mode.
    const std::string header = test::readFile(m_path).substr(0, 20);
    EXPECT_EQ(header[18], 2);
    EXPECT_EQ(header[19], 2);
    EXPECT_TRUE(Log::lines().empty());
}

TEST_F(SqliteSettingsTest, MissingFoldersAreCreated) {
    const std::string nested = m_dir.file("a/b/settings.db");
    openSqliteSettings(nested)->setInt("X", 1);
    EXPECT_EQ(openSqliteSettings(nested)->getInt("X", 0), 1);
}

// The child writes and dies without closing the store; whatever a write call returned from must
// be there when the parent opens the file.
TEST_F(SqliteSettingsTest, WritesSurviveAKilledProcess) {
    struct Death {
        const char* name;
        std::function<void()> die;
    };
    const Death deaths[] = {
        {"SIGKILL", [] { raise(SIGKILL); }},
        {"_exit", [] { _exit(0); }},
    };
    for (const Death& death : deaths) {
        SCOPED_TRACE(death.name);
        fs::remove(m_path);
        fs::remove(m_path + "-wal");
        fs::remove(m_path + "-shm");
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                auto s = openSqliteSettings(m_path).release();  // never closed
                s->setInt("Coins", 100);
                s->setInt("Coins", 250);
                s->setString("GameId", "wildscope");
                s->setInt("Gone", 1);
                s->deleteKey("Gone");
            } catch (...) {
                _exit(3);
            }
            death.die();
            _exit(4);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (WIFEXITED(status)) {
            ASSERT_EQ(WEXITSTATUS(status), 0);
        }
        auto s = openSqliteSettings(m_path);
        EXPECT_EQ(s->getInt("Coins", 0), 250);
        EXPECT_EQ(s->getString("GameId", ""), "wildscope");
        EXPECT_FALSE(s->hasKey("Gone"));
        EXPECT_TRUE(Log::lines().empty());
    }
}

// Fills a real settings file with enough rows to span several pages, then closes it (which folds
// the WAL into the main file).
void writeRealFile(const std::string& path) {
    auto s = openSqliteSettings(path);
    for (int i = 0; i < 300; ++i) s->setString("Key" + std::to_string(i), std::string(200, char('a' + i % 26)));
}

std::string garbage(size_t n) {
    std::mt19937 rng(1234);
    std::string out(n, '\0');
    for (char& c : out) c = char(rng());
    return out;
}

void overwrite(const std::string& path, size_t offset, const std::string& bytes) {
    std::string content = test::readFile(path);
    content.replace(offset, bytes.size(), bytes);
    test::writeFile(path, content);
}

void makeForeignDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

TEST_F(SqliteSettingsTest, DamagedFilesAreMovedAsideAndDefaultsUsed) {
    struct Damage {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Damage cases[] = {
        {"whole file garbage", [](const std::string& p) { test::writeFile(p, garbage(8192)); }},
        {"plain text file", [](const std::string& p) { test::writeFile(p, "Coins=500\nUnlocked=3\n"); }},
        {"truncated", [](const std::string& p) {
             writeRealFile(p);
             fs::resize_file(p, 5000);
         }},
        {"header garbage", [](const std::string& p) {
             writeRealFile(p);
             overwrite(p, 0, garbage(100));
         }},
        // Point lookups still work on this one; only the integrity check notices.
        {"garbage in the last page", [](const std::string& p) {
             writeRealFile(p);
             overwrite(p, size_t(fs::file_size(p)) - 4096, garbage(4096));
         }},
        {"another program's table of the same name", [](const std::string& p) {
             makeForeignDatabase(p, "CREATE TABLE kv(a INTEGER, b INTEGER); INSERT INTO kv VALUES(1, 2);");
         }},
        {"another program's database", [](const std::string& p) {
             makeForeignDatabase(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);");
         }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        for (const auto& e : fs::directory_iterator(m_dir.path())) fs::remove(e.path());
        Log::clear();
        d.make(m_path);
        const std::string before = test::readFile(m_path);
        Log::clear();

        auto s = openSqliteSettings(m_path);
        EXPECT_TRUE(s->keys().empty());
        EXPECT_EQ(s->getString("Key1", "default"), "default");
        const auto errors = errorsMentioning(m_path);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(Log::lines().size(), 1u);
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(test::readFile(aside[0]) == before) << "the damaged file is kept as found";
        EXPECT_NE(errors[0].find(aside[0].string()), std::string::npos) << errors[0];

        // The fresh file works and is not damaged again on the next open.
        s->setInt("Unlocked", 2);
        s.reset();
        Log::clear();
        EXPECT_EQ(openSqliteSettings(m_path)->getInt("Unlocked", 0), 2);
        EXPECT_TRUE(Log::lines().empty());
    }
}

TEST_F(SqliteSettingsTest, CompanionFilesMoveWithTheDamagedFile) {
    test::writeFile(m_path, garbage(8192));
    test::writeFile(m_path + "-wal", "stale wal");
    test::writeFile(m_path + "-shm", "stale shm");
    auto s = openSqliteSettings(m_path);
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // The WAL goes with its database; left behind it would be replayed into the fresh file.
    EXPECT_EQ(test::readFile(aside[0].string() + "-wal"), "stale wal");
    EXPECT_TRUE(fs::exists(aside[0].string() + "-shm"));
    s->setInt("A", 1);
    EXPECT_EQ(s->getInt("A", 0), 1);
}

TEST_F(SqliteSettingsTest, ASecondDamageGetsItsOwnName) {
    for (int i = 0; i < 2; ++i) {
        test::writeFile(m_path, "not a database " + std::to_string(i));
        openSqliteSettings(m_path);
    }
    const auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(test::readFile(aside[0]), test::readFile(aside[1]));
}

TEST_F(SqliteSettingsTest, AnEmptyFileIsAFreshStoreNotDamage) {
    test::writeFile(m_path, "");
    auto s = openSqliteSettings(m_path);
    s->setInt("A", 1);
    EXPECT_TRUE(Log::lines().empty());
    EXPECT_TRUE(asideFiles().empty());
}

TEST_F(SqliteSettingsTest, AnUnopenablePathThrows) {
    fs::create_directories(m_path);  // a folder where the file should be
    EXPECT_THROW(openSqliteSettings(m_path), SettingsError);
    EXPECT_TRUE(fs::is_directory(m_path));
}

// Another connection holding the write lock makes our write time out: the call must throw and
// leave the old value in place.
TEST_F(SqliteSettingsTest, AWriteThatCannotCompleteThrows) {
    auto s = openSqliteSettings(m_path);
    s->setInt("Coins", 10);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    try {
        s->setInt("Coins", 20);
        ADD_FAILURE() << "no error";
    } catch (const SettingsError& e) {
        EXPECT_NE(std::string(e.what()).find("Coins"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s->getInt("Coins", 0), 10);  // readers are not blocked in WAL mode
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s->setInt("Coins", 30);
    EXPECT_EQ(s->getInt("Coins", 0), 30);
}

}  // namespace
}  // namespace ws
