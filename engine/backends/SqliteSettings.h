// Stored settings on SQLite: one table of key/value rows in a file, opened in WAL mode with
// synchronous=FULL, so every write is one autocommit transaction that is durable when the call
// returns. A damaged file found at open is moved aside ("<path>.corrupt-<UTC time>", with its -wal
// and -shm), an error naming it is logged and a fresh store is used.
// Depends on SettingsStore; the implementation wraps SQLite. Limits: one process at a time is
// expected; damage that only shows after the open check is reported by the failing call.
#pragma once

#include <memory>
#include <string>

#include "engine/core/SettingsStore.h"

namespace ws {

/// Opens (or creates, with missing parent folders) the settings file at `path`. Throws
/// SettingsError when the file cannot be opened or created at all (for example a folder in the
/// way or no permission); damaged contents are recovered from as described above.
std::unique_ptr<SettingsStore> openSqliteSettings(const std::string& path);

}  // namespace ws
