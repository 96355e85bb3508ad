// Any bytes as the settings file at open: recovered from (moved aside) or read, never a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backends/SqliteSettings.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    // Memory-backed where there is one: the store syncs every write, which a disk makes slow.
    static const fs::path dir = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                                ("ws_fuzz_settings_" + std::to_string(::getpid()));
    static const bool quiet = (ws::Log::setEcho(false), true);
    (void)quiet;
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string path = (dir / "settings.db").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    try {
        auto store = ws::openSqliteSettings(path);
        for (const auto& k : store->keys()) (void)store->getString(k, "");
        store->setInt("fuzz", 1);
        (void)store->getInt("fuzz", 0);
    } catch (const ws::SettingsError&) {
        // A file that cannot be opened at all is reported to the caller; the game starts without it.
    }
    ws::Log::clear();
    fs::remove_all(dir);
    return 0;
}
