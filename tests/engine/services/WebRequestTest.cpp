/*
 * Covers two engine services: fetching local files by URL and building mail links. The URL cases
 * run the path mapping alone, then the fetch test drives a real file through a running engine,
 * since a request's completion shows only once a frame has passed. Failures come back as an error
 * text on the request, so the tests compare exact messages. The link tests need no engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Reflection.h"
#include "engine/scene/Engine.h"
#include "engine/services/Platform.h"
#include "engine/services/WebRequest.h"

namespace {

TEST(WebRequest, MapsFileUrlsAndPlainPathsAndRefusesTheRest) {
    struct Case {
        const char* url;
        const char* path;  // nullptr: refused
    };
    // The host may be empty or localhost; another host is refused. Escapes are decoded, so %20
    // becomes a space, while a cut-off escape (%2) or a decoded zero byte is refused.
    const Case cases[] = {
        {"file:///data/a.jpg", "/data/a.jpg"},
        {"file:////data/a.jpg", "/data/a.jpg"},
        {"file://localhost/data/a.jpg", "/data/a.jpg"},
        {"file:///data/my%20file.txt", "/data/my file.txt"},
        {"/data/a.jpg", "/data/a.jpg"},
        {"relative/a.jpg", "relative/a.jpg"},
        {"file://server/share/a.jpg", nullptr},
        {"file:///data/bad%2", nullptr},
        {"file:///data/nul%00.txt", nullptr},
        {"https://example.org/a.jpg", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string error;
        auto p = ws::WebRequest::localPathOf(c.url, error);
        if (c.path) {
            // ASSERT leaves the test here, so the next line never dereferences an empty optional.
            ASSERT_TRUE(p.has_value()) << error;
            EXPECT_EQ(*p, c.path);
        } else {
            EXPECT_FALSE(p.has_value());
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(WebRequest, FetchesAFileAndIsDoneFromTheNextFrame) {
    auto dir = std::filesystem::temp_directory_path() / "ws_webrequest_test";
    std::filesystem::create_directories(dir);
    {
        std::ofstream out(dir / "a.txt", std::ios::binary);
        // The explicit length keeps the zero byte: 5 letters, the zero and 4 letters make 10.
        out.write("bytes\0here", 10);
    }
    ws::TypeRegistry types;
    ws::Engine engine(types);
    engine.setFixedFrameStep(1.0 / 60);
    engine.newScene("T");
    engine.frame();

    auto ok = ws::WebRequest::get("file://" + (dir / "a.txt").string());
    EXPECT_FALSE(ok->isDone());
    // The request reports done only after this frame, even for a local file.
    engine.frame();
    EXPECT_TRUE(ok->isDone());
    EXPECT_FALSE(ok->failed());
    EXPECT_EQ(ok->data(), std::string("bytes\0here", 10));
    EXPECT_EQ(ok->localPath(), (dir / "a.txt").string());

    auto missing = ws::WebRequest::get((dir / "none.txt").string());
    // A missing file has failed already, with no frame in between.
    EXPECT_TRUE(missing->failed());
    EXPECT_EQ(missing->error(), "no such file: " + (dir / "none.txt").string());
    EXPECT_EQ(ws::WebRequest::get(dir.string())->error(), "not a file: " + dir.string());
    EXPECT_TRUE(missing->data().empty());
    std::filesystem::remove_all(dir);
}

TEST(Platform, MailLinksEscapeEveryValue) {
    // Escaping works on UTF-8 bytes, so é becomes two escapes, %C3%A9, while ~ stays as it is.
    EXPECT_EQ(ws::Platform::urlEncode("a b&c=d?é~"), "a%20b%26c%3Dd%3F%C3%A9~");
    EXPECT_EQ(ws::Platform::mailtoUrl("me@x.example", "Hi & bye", "line 1\nline 2"),
              "mailto:me@x.example?subject=Hi%20%26%20bye&body=line%201%0Aline%202");
    // An address cannot smuggle in further fields.
    EXPECT_EQ(ws::Platform::mailtoUrl("a@b.example?cc=c@d.example", "", ""), "mailto:a@b.example%3Fcc%3Dc@d.example?subject=&body=");
}

}  // namespace
