/*
 * Checks the platform bridge by what it writes to the log: each test clears the log, makes one
 * call at a time and counts exact lines, so the wording of the messages is part of the contract.
 * No window is opened.
 */
#include <gtest/gtest.h>

#include "engine/backends/SdlPlatformBridge.h"
#include "engine/core/Log.h"

namespace {

// Only links the game means to open reach the system; nothing is launched for these.
TEST(SdlPlatformBridge, RefusesSchemesThatCouldRunOrReadLocalThings) {
    auto bridge = ws::createSdlPlatformBridge("com.example.game");
    EXPECT_EQ(bridge->applicationIdentifier(), "com.example.game");
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "steam://run/1", "no scheme at all", ":empty"}) {
        SCOPED_TRACE(url);
        // Cleared for each link, so the count of 1 belongs to this link alone.
        ws::Log::clear();
        bridge->openUrl(url);
        EXPECT_EQ(ws::Log::count(ws::LogLevel::Error,
                                 std::string("platform: not opening '") + url + "' (only http, https, mailto and market links)"),
                  1);
    }
}

TEST(SdlPlatformBridge, ASharedTextWithoutAWindowGoesToTheLogOnly) {
    auto bridge = ws::createSdlPlatformBridge();
    ws::Log::clear();
    bridge->shareText("", "Play Wildscope");
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Info, "share: Play Wildscope"), 1);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Warning, "platform: no clipboard without a window; the shared text is only in the log"), 1);
}

}  // namespace
