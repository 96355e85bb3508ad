#include "engine/backends/SqliteSettings.h"

#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// The files SQLite keeps next to a database; they belong to it when it is moved aside.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string errorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// SQLite binds a null pointer as SQL NULL, so an empty view must still point somewhere.
const char* textPointer(std::string_view s) { return s.data() ? s.data() : ""; }

int bindText(sqlite3_stmt* st, int index, std::string_view s) {
    return sqlite3_bind_text64(st, index, textPointer(s), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Resets a statement when the scope ends, so an early return or a throw leaves it reusable.
struct StatementScope {
    sqlite3_stmt* st;
    ~StatementScope() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

// One open settings file: the connection and its prepared statements, closed together.
struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* keys = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        for (sqlite3_stmt* st : {get, set, remove, removeAll, keys}) sqlite3_finalize(st);
        if (db) sqlite3_close_v2(db);
    }

    // Closes without letting SQLite fold the WAL into the file first, so that what is moved aside
    // is exactly what was found.
    void closeUntouched() {
        if (!db) return;
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        for (sqlite3_stmt** st : {&get, &set, &remove, &removeAll, &keys}) {
            sqlite3_finalize(*st);
            *st = nullptr;
        }
        sqlite3_close_v2(db);
        db = nullptr;
    }
};

// What an attempt to open the file found.
struct OpenResult {
    enum class Kind { Ok, Damaged, Failed } kind = Kind::Failed;
    std::unique_ptr<Connection> connection;
    std::string reason;
};

// Runs a pragma and returns its first text column, or nothing with the error code in `rc`.
std::optional<std::string> pragmaText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return std::nullopt;
    rc = sqlite3_step(st);
    std::optional<std::string> out;
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, 0))) : std::string();
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        out = std::string();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return out;
}

// Prepares the store's statements once for the life of the connection; keys and values are only
// ever bound as parameters.
int prepareStatements(Connection& c) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&c.get, "SELECT v FROM kv WHERE k=?1"},
        {&c.set, "INSERT INTO kv(k,v) VALUES(?1,?2) ON CONFLICT(k) DO UPDATE SET v=excluded.v"},
        {&c.remove, "DELETE FROM kv WHERE k=?1"},
        {&c.removeAll, "DELETE FROM kv"},
        {&c.keys, "SELECT k FROM kv ORDER BY k"},
    };
    for (const auto& [st, sql] : statements) {
        const int rc = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

OpenResult damaged(std::unique_ptr<Connection> c, std::string reason) {
    c->closeUntouched();
    return {OpenResult::Kind::Damaged, nullptr, std::move(reason)};
}

OpenResult failed(std::string reason) { return {OpenResult::Kind::Failed, nullptr, std::move(reason)}; }

OpenResult tryOpen(const std::string& path) {
    auto c = std::make_unique<Connection>();
    int rc = sqlite3_open_v2(path.c_str(), &c->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failed(errorText(c->db, rc));
    sqlite3* db = c->db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    // Opening is lazy and never reports damage; the first statement does. The status code of
    // quick_check is not enough either: a damaged tree comes back as a row of text.
    std::optional<std::string> check = pragmaText(db, "PRAGMA quick_check", rc);
    if (isDamage(rc)) return damaged(std::move(c), errorText(db, rc));
    if (!check) return failed(errorText(db, rc));
    if (*check != "ok") return damaged(std::move(c), "integrity check: " + *check);

    // Another program's database is left exactly as found, so its shape is checked before the
    // file is switched to WAL or given a table.
    std::optional<std::string> tables = pragmaText(
        db, "SELECT count(*) || ' ' || count(*) FILTER (WHERE name='kv') FROM sqlite_schema WHERE type='table'", rc);
    if (isDamage(rc)) return damaged(std::move(c), errorText(db, rc));
    if (!tables) return failed(errorText(db, rc));
    const bool fresh = tables->starts_with("0 ");
    if (!fresh) {
        if (!tables->ends_with(" 1")) return damaged(std::move(c), "it holds other tables than settings");
        rc = prepareStatements(*c);
        if (isDamage(rc) || (rc & 0xff) == SQLITE_ERROR)
            return damaged(std::move(c), "its settings table has another shape: " + errorText(db, rc));
        if (rc != SQLITE_OK) return failed(errorText(db, rc));
    }

    std::optional<std::string> mode = pragmaText(db, "PRAGMA journal_mode=WAL", rc);
    if (isDamage(rc)) return damaged(std::move(c), errorText(db, rc));
    if (!mode) return failed(errorText(db, rc));
    if (*mode != "wal") Log::warning("Settings file " + path + " runs in journal mode '" + *mode + "', not WAL");
    // synchronous is per connection, so it is set on every open.
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(errorText(db, rc));

    if (fresh) {
        rc = sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS kv(k TEXT PRIMARY KEY, v BLOB) WITHOUT ROWID", nullptr,
                          nullptr, nullptr);
        if (rc == SQLITE_OK) rc = prepareStatements(*c);
        if (isDamage(rc)) return damaged(std::move(c), errorText(db, rc));
        if (rc != SQLITE_OK) return failed(errorText(db, rc));
    }
    return {OpenResult::Kind::Ok, std::move(c), {}};
}

std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Moves the database and its companions to a free "<path>.corrupt-<stamp>[-n]" name and returns it.
std::string moveAside(const std::string& path) {
    const std::string base = path + ".corrupt-" + utcStamp();
    std::string aside = base;
    for (int n = 2; exists(aside) || exists(aside + "-wal"); ++n) aside = base + "-" + std::to_string(n);
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) throw SettingsError("Cannot move the damaged settings file " + path + " aside: " + ec.message());
    for (const char* suffix : kCompanions) {
        if (!exists(path + suffix)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        // A leftover WAL would be replayed into the fresh file, so it must not stay behind.
        if (ec) fs::remove(path + suffix, ec);
    }
    return aside;
}

class SqliteSettings final : public SettingsStore {
public:
    SqliteSettings(std::unique_ptr<Connection> c, std::string path) : m_c(std::move(c)), m_path(std::move(path)) {}

    int getInt(std::string_view key, int def) override {
        std::lock_guard lock(m_mutex);
        StatementScope scope{m_c->get};
        if (!lookup(key) || sqlite3_column_type(m_c->get, 0) != SQLITE_INTEGER) return def;
        const sqlite3_int64 v = sqlite3_column_int64(m_c->get, 0);
        // Only this store writes the file, but a hand-edited value must not wrap around.
        return (v < INT_MIN || v > INT_MAX) ? def : int(v);
    }

    void setInt(std::string_view key, int value) override {
        std::lock_guard lock(m_mutex);
        StatementScope scope{m_c->set};
        int rc = bindText(m_c->set, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(m_c->set, 2, value);
        finishWrite(m_c->set, rc, "write", key);
    }

    std::string getString(std::string_view key, std::string_view def) override {
        std::lock_guard lock(m_mutex);
        StatementScope scope{m_c->get};
        if (!lookup(key) || sqlite3_column_type(m_c->get, 0) != SQLITE_TEXT) return std::string(def);
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_c->get, 0));
        return std::string(t, size_t(sqlite3_column_bytes(m_c->get, 0)));
    }

    void setString(std::string_view key, std::string_view value) override {
        std::lock_guard lock(m_mutex);
        StatementScope scope{m_c->set};
        int rc = bindText(m_c->set, 1, key);
        if (rc == SQLITE_OK) rc = bindText(m_c->set, 2, value);
        finishWrite(m_c->set, rc, "write", key);
    }

    bool hasKey(std::string_view key) override {
        std::lock_guard lock(m_mutex);
        StatementScope scope{m_c->get};
        return lookup(key);
    }

    void deleteKey(std::string_view key) override {
        std::lock_guard lock(m_mutex);
        StatementScope scope{m_c->remove};
        finishWrite(m_c->remove, bindText(m_c->remove, 1, key), "delete", key);
    }

    void deleteAll() override {
        std::lock_guard lock(m_mutex);
        StatementScope scope{m_c->removeAll};
        finishWrite(m_c->removeAll, SQLITE_OK, "clear", {});
    }

    std::vector<std::string> keys() override {
        std::lock_guard lock(m_mutex);
        StatementScope scope{m_c->keys};
        std::vector<std::string> out;
        int rc;
        while ((rc = sqlite3_step(m_c->keys)) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(m_c->keys, 0));
            out.emplace_back(t ? t : "", size_t(sqlite3_column_bytes(m_c->keys, 0)));
        }
        if (rc != SQLITE_DONE)
            Log::error("Cannot list the keys of settings file " + m_path + ": " + errorText(m_c->db, rc));
        return out;
    }

private:
    // Steps the lookup statement; true when the key has a row. A failed read keeps the game going
    // with the caller's default, so it is logged rather than thrown.
    bool lookup(std::string_view key) {
        int rc = bindText(m_c->get, 1, key);
        if (rc == SQLITE_OK) rc = sqlite3_step(m_c->get);
        if (rc == SQLITE_ROW) return true;
        if (rc != SQLITE_DONE)
            Log::error("Cannot read \"" + std::string(key) + "\" from settings file " + m_path + ": " +
                       errorText(m_c->db, rc));
        return false;
    }

    // One step in autocommit mode is one transaction; with synchronous=FULL it is on disk when
    // SQLITE_DONE comes back.
    void finishWrite(sqlite3_stmt* st, int rc, const char* what, std::string_view key) {
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        if (rc == SQLITE_DONE) return;
        throw SettingsError("Cannot " + std::string(what) + (key.empty() ? "" : " \"" + std::string(key) + "\"") +
                            " in settings file " + m_path + ": " + errorText(m_c->db, rc));
    }

    std::mutex m_mutex;
    std::unique_ptr<Connection> m_c;
    std::string m_path;
};

}  // namespace

std::unique_ptr<SettingsStore> openSqliteSettings(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        if (ec) throw SettingsError("Cannot create the folder of settings file " + path + ": " + ec.message());
    }

    OpenResult r = tryOpen(path);
    if (r.kind == OpenResult::Kind::Damaged) {
        const std::string aside = moveAside(path);
        Log::error("Settings file " + path + " is damaged (" + r.reason + "); moved it to " + aside +
                   " and starting with default settings");
        r = tryOpen(path);
    }
    if (r.kind != OpenResult::Kind::Ok)
        throw SettingsError("Cannot open settings file " + path + ": " + r.reason);
    return std::make_unique<SqliteSettings>(std::move(r.connection), path);
}

}  // namespace ws
