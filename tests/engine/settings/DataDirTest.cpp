// The data folder follows XDG_DATA_HOME, falls back to ~/.local/share, and is created.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/DataDir.h"

namespace ws {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class EnvOverride {
public:
    // Only the pointer to the name is kept, so the name must outlive this object; string literals
    // do.
    EnvOverride(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv can invalidate the pointer from getenv. An empty
        // optional means the variable was unset, which differs from set but empty.
        if (const char* old = getenv(name)) m_old = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~EnvOverride() {
        if (m_old) setenv(m_name, m_old->c_str(), 1);
        else unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(DataDir, FollowsXdgDataHomeThenHomeAndCreatesTheFolder) {
    std::string tmpl = (fs::temp_directory_path() / "ws-datadir-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so root must be read from tmpl afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path root = tmpl;
    {
        EnvOverride xdg("XDG_DATA_HOME", (root / "xdg").c_str());
        EXPECT_EQ(defaultDataDir(), (root / "xdg" / "wildscope").string());
        EXPECT_TRUE(fs::is_directory(root / "xdg" / "wildscope"));
    }
    // Unset, empty and relative values all lead to the fallback under HOME. The cast gives the
    // list one element type.
    for (const char* xdgValue : {static_cast<const char*>(nullptr), "", "relative/path"}) {
        SCOPED_TRACE(xdgValue ? xdgValue : "(unset)");
        EnvOverride xdg("XDG_DATA_HOME", xdgValue);
        // Points HOME into the temporary root, so the real home folder stays untouched.
        EnvOverride home("HOME", root.c_str());
        EXPECT_EQ(defaultDataDir(), (root / ".local" / "share" / "wildscope").string());
        EXPECT_TRUE(fs::is_directory(root / ".local" / "share" / "wildscope"));
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace ws
