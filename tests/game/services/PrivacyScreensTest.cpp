/*
 * Checks how the enciphered policy text gets from a packaged file to the screen, and what remains
 * when that goes wrong. Privacy_PolicyUIText keeps its result, and a flag saying that a load was
 * tried, in static members, so a later screen is filled from the cache; tests that need a second
 * load call resetStatics first. Files and stored keys have to be written before a screen is built,
 * because building it also runs the frame that starts the load. PrivacyTextGetter is driven by a
 * direct call and loads the splash picture as well.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Crypto.h"
#include "engine/core/StringCipher.h"
#include "engine/ui/Graphic.h"
#include "game/services/ServicesFixture.h"

namespace {

using namespace wildscope;

class PrivacyScreensTest : public wstest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Packaged file names start with this id, so textFile() ends in testgameUserContent.txt.
        store.setString("GameId", "testgame");
    }
    /// A Privacy_PolicyUIText filling one text element, started in the scene at build position `index`.
    ws::Text* privacyScreen(int index) {
        scene(index);
        auto* text = engine->createObject("PrivacyBody")->addComponent<ws::Text>();
        auto* p = engine->createObject("PrivacyPolicy")->addComponent<Privacy_PolicyUIText>();
        p->privacyUI.push_back(text);
        engine->frame();
        return text;
    }
    std::string textFile() const { return dataFile("UserContent.txt"); }
};

TEST_F(PrivacyScreensTest, AGoodFileIsDecipheredShownAndKeptForLaterScreens) {
    const std::string policy = "Privacy policy\n\nWe keep your progress on the device. Grüße <b>not markup</b>";
    writeFile(textFile(), ws::StringCipher::encrypt(policy, wstest::kPassphrase));
    ws::Text* first = privacyScreen(0);
    EXPECT_EQ(first->text, policy);
    EXPECT_EQ(Privacy_PolicyUIText::result, policy);
    EXPECT_TRUE(Privacy_PolicyUIText::check);

    // Later screens show the cache; the file is not read again.
    std::filesystem::remove(textFile());
    EXPECT_EQ(privacyScreen(1)->text, policy);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Error, "privacy text: no such file: " + textFile()), 0);
}

TEST_F(PrivacyScreensTest, ADamagedFileIsAnErrorAndNoCipherTextEverReachesTheScreen) {
    const std::string good = ws::StringCipher::encrypt("The policy", wstest::kPassphrase);
    // 50 bytes of filler encode to valid Base64, so this case gets past the decoding and is turned
    // down for its length.
    const std::string fifty = ws::crypto::base64Encode(std::vector<std::uint8_t>(50, 7));
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::string error;
    };
    // The last case swaps the eighth character from the end and keeps the length: in a
    // 128-character text, positions 0 to 119 and 121 to 127 stay, and position 120 becomes A, or B
    // if it was A. That is still valid Base64, so the text gets as far as deciphering. An empty
    // error string means that the prefix naming the file is checked, not the exact message.
    const Case cases[] = {
        {"missing", std::nullopt, "privacy text: no such file: " + textFile()},
        {"not Base64", std::string("this is not Base64 at all!"), "privacy text " + textFile() + ": the text is not valid Base64"},
        {"too short", fifty, "privacy text " + textFile() + ": the enciphered data has a wrong length"},
        {"not whole blocks", ws::crypto::base64Encode(std::vector<std::uint8_t>(96 + 5, 7)),
         "privacy text " + textFile() + ": the enciphered data has a wrong length"},
        {"wrong passphrase", ws::StringCipher::encrypt("The policy", "Other#Pass9Word!"), ""},
        {"one byte changed", good.substr(0, good.size() - 8) + (good[good.size() - 8] == 'A' ? "B" : "A") + good.substr(good.size() - 7), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failed load sets the check flag as well, so without this reset the following cases
        // would show the cached empty text and not open their file.
        resetStatics();
        ws::Log::clear();
        std::filesystem::remove(textFile());
        if (c.file) writeFile(textFile(), *c.file);
        ws::Text* shown = privacyScreen(1);
        if (!c.error.empty()) EXPECT_EQ(errors(c.error), 1);
        else EXPECT_TRUE(hasErrorStartingWith("privacy text " + textFile() + ": ")) << "a decipher error names the file";
        EXPECT_EQ(shown->text, "");
        EXPECT_EQ(Privacy_PolicyUIText::result, "");
        EXPECT_TRUE(Privacy_PolicyUIText::check) << "no second load in this run";
        // A later screen shows the (empty) cache, never the raw file.
        EXPECT_EQ(privacyScreen(2)->text, "");
    }
}

TEST_F(PrivacyScreensTest, TheFirstSceneLoadsNothingOnceConsentIsRecorded) {
    writeFile(textFile(), ws::StringCipher::encrypt("The policy", wstest::kPassphrase));
    store.setInt("ConsentAd", 1);
    // Position 0 with a recorded answer leaves the flag clear, which is why the screen at position
    // 1 can still load.
    EXPECT_EQ(privacyScreen(0)->text, "");
    EXPECT_FALSE(Privacy_PolicyUIText::check);
    EXPECT_EQ(privacyScreen(1)->text, "The policy");
}

TEST_F(PrivacyScreensTest, PackagedPathsUseAPlainStoredGameIdOnly) {
    scene(0);
    const std::string data = contentDir + "/data/";
    const std::pair<const char*, std::string> cases[] = {
        {"testgame", data + "testgameUserContent.txt"},
        {"", data + "UserContent.txt"},
        {"../../etc", data + "UserContent.txt"},
        {"a/b", data + "UserContent.txt"},
    };
    for (const auto& [id, path] : cases) {
        SCOPED_TRACE(id);
        ws::Log::clear();
        store.setString("GameId", id);
        EXPECT_EQ(PackagedFiles::path("UserContent.txt"), path);
        // Compares two yes-or-no values: an error is due when the id was refused, not when it was
        // empty. For ../../etc both sides are true; for the empty id both are false, although the
        // two share the same fallback path.
        EXPECT_EQ(hasErrorStartingWith("GameId '"), path == data + "UserContent.txt" && std::string(id) != "");
    }
    EXPECT_EQ(PackagedFiles::pictureUrl("/d/x.jpg"), "file:////d/x.jpg");
    PackagedFiles::androidPaths = true;
    EXPECT_EQ(PackagedFiles::pictureUrl("/d/x.jpg"), "/d/x.jpg");
}

TEST_F(PrivacyScreensTest, OnAndroidAMissingFileLogsFilenotfoundAfterTheFetch) {
    PackagedFiles::androidPaths = true;
    ws::Text* shown = privacyScreen(1);
    // The fetch ends a frame later than the direct read, so its outcome is checked after a second
    // frame.
    engine->frame();
    EXPECT_EQ(errors("filenotfound"), 1);
    EXPECT_EQ(shown->text, "");

    resetStatics();
    PackagedFiles::androidPaths = true;
    writeFile(textFile(), ws::StringCipher::encrypt("Fetched", wstest::kPassphrase));
    shown = privacyScreen(1);
    EXPECT_EQ(shown->text, "");  // the fetch ends in a later frame
    engine->frame();
    EXPECT_EQ(shown->text, "Fetched");
}

TEST_F(PrivacyScreensTest, TheTextGetterLoadsTheTextAndTheSplashPicture) {
    writePicture(dataFile("UserSplash.jpg"));
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        resetStatics();
        // A recognisable old value shows what a failed load does here: it leaves the previous text
        // in place, where Privacy_PolicyUIText ends up with an empty one.
        PrivacyTextGetter::privacy_Content = "earlier";
        writeFile(textFile(), damaged ? std::string("garbage") : ws::StringCipher::encrypt("Getter text", wstest::kPassphrase));
        scene(1);
        auto* splash = engine->createObject("G_loadingsplash");
        splash->addComponent<ws::RectTransform>();
        auto* image = splash->addComponent<ws::Image>();
        image->setEnabled(false);
        auto* getter = engine->createObject("Getter")->addComponent<PrivacyTextGetter>();
        getter->G_loadingsplash = splash;
        getter->onloadprivacycontent();
        EXPECT_EQ(PrivacyTextGetter::privacy_Content, damaged ? "earlier" : "Getter text");
        EXPECT_EQ(getter->imagePath, "file:///" + dataFile("UserSplash.jpg"));
        engine->frame();
        // The splash loads either way.
        EXPECT_TRUE(image->enabled());
        ASSERT_TRUE(image->sprite);
        EXPECT_EQ(image->sprite->file, dataFile("UserSplash.jpg"));
        EXPECT_EQ(getter->tempaddsprite.getOrNull(), image->sprite.getOrNull());
    }
}

}  // namespace
