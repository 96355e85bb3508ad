/*
 * Runs the consent flow frame by frame against pictures and a stored answer prepared by the test.
 * Calling build puts two hidden panels, a visible splash and the controller into scene 0 and runs
 * one frame, so files and the ConsentAd key have to be in place before it. The next frame delivers
 * the pictures; after that the tests press buttons by calling the controller's methods and step
 * time towards MainMenu. Further tests record links and shared text through a substitute platform
 * bridge, and the last one compares ids in the project's content files.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Data.h"
#include "engine/ui/Graphic.h"
#include "game/services/AdsConsentFirstController.h"
#include "game/services/NativeShareScrript.h"
#include "game/services/ServicesFixture.h"

namespace {

using namespace wildscope;
using Kind = ws::AdRequestKind;

class ConsentScreensTest : public wstest::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        std::filesystem::create_directories(contentDir + "/scenes");
        // The menu is loaded by name once the splash ends, so its scene file has to exist; an
        // empty object list will do, as the tests look at the scene's name.
        writeFile(contentDir + "/scenes/MainMenu.json", "{\"objects\": []}");
        store.setString("GameId", "testgame");
    }
    void writePictures() {
        for (const char* n : {"UserSplash.jpg", "ConsentS1.jpg", "ConsentS2.jpg"}) writePicture(dataFile(n));
    }
    ws::SceneObject* screen(const char* name, bool active) {
        auto* o = engine->createObject(name);
        o->addComponent<ws::RectTransform>();
        // Starts disabled, so an enabled image later proves that its picture was loaded and
        // applied.
        o->addComponent<ws::Image>()->setEnabled(false);
        o->setActive(active);
        return o;
    }
    /// The consent scene as the game builds it; started (one frame) when `start`.
    void build(bool withFacade) {
        scene(0);
        if (withFacade) engine->createObject("TolvaraAds")->addComponent<TolvaraAds>();
        untick = screen("consentad_untickpanel", false);
        tick = screen("consenttad_tickpanel", false);
        splash = screen("UserSplash", true);
        controller = engine->createObject("ConsentController")->addComponent<AdsConsentFirstController>();
        // The fields are filled before the first frame, because the controller starts in that
        // frame and works on these objects.
        controller->consentad_untickpanel = untick;
        controller->consenttad_tickpanel = tick;
        controller->UserSplash = splash;
        engine->frame();
    }
    ws::Image* imageOf(ws::SceneObject* o) { return o->getComponent<ws::Image>(); }
    void runSeconds(double s) {
        // Counts a second as 60 frames and rounds to the nearest whole frame: 5.9 gives 354 and
        // 0.2 gives 12. The 0.5 keeps a product that lands just under a whole number from losing a
        // frame.
        for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) engine->frame();
    }
    std::string sceneName() const { return engine->activeScene()->name(); }

    ws::SceneObject *untick = nullptr, *tick = nullptr, *splash = nullptr;
    AdsConsentFirstController* controller = nullptr;
};

TEST_F(ConsentScreensTest, FirstRunAsksForConsentThenShowsTheSplashFor6Seconds) {
    writePictures();
    build(true);
    // The splash was created active, so finding it hidden shows that start-up switched it off
    // until the question is answered.
    EXPECT_FALSE(splash->activeSelf());
    EXPECT_EQ(controller->imagePath1, "file:///" + dataFile("ConsentS1.jpg"));
    EXPECT_EQ(controller->imagePath2, "file:///" + dataFile("ConsentS2.jpg"));
    engine->frame();  // the pictures arrive
    EXPECT_TRUE(untick->activeSelf());
    EXPECT_FALSE(tick->activeSelf());
    // The splash picture was loaded from its own path although imagePath2 moved on.
    ASSERT_TRUE(imageOf(splash)->sprite);
    EXPECT_EQ(imageOf(splash)->sprite->file, dataFile("UserSplash.jpg"));
    EXPECT_EQ(imageOf(tick)->sprite->file, dataFile("ConsentS2.jpg"));
    EXPECT_TRUE(imageOf(untick)->enabled());

    controller->On_tickbutton();
    EXPECT_TRUE(tick->activeSelf());
    EXPECT_FALSE(untick->activeSelf());
    controller->On_Untickbutton();
    EXPECT_FALSE(tick->activeSelf());
    EXPECT_TRUE(untick->activeSelf());
    // Confirming with the box unticked still records the answer.
    controller->On_consentokbutton();
    EXPECT_EQ(store.getInt("ConsentAd", 0), 1);
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_FALSE(untick->activeSelf());
    EXPECT_EQ(ads->count(Kind::ShowBanner, 1), 1);
    // The wait runs from the confirmation: 354 frames stay short of the 360 that make 6 seconds,
    // and 12 more reach 366, just past it.
    runSeconds(5.9);
    EXPECT_EQ(sceneName(), "Consent");
    runSeconds(0.2);
    EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(ConsentScreensTest, LaterRunsGoStraightToTheSplash) {
    writePictures();
    store.setInt("ConsentAd", 1);
    build(true);
    engine->frame();
    EXPECT_FALSE(untick->activeSelf());
    EXPECT_FALSE(tick->activeSelf());
    EXPECT_TRUE(splash->activeSelf());
    EXPECT_TRUE(imageOf(splash)->enabled());
    EXPECT_EQ(ads->count(Kind::ShowBanner, 1), 1);
    EXPECT_EQ(infos("ShowBigBannerTopLeft"), 1);
    runSeconds(6.1);
    EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(ConsentScreensTest, MissingPicturesAreLoggedAndTheGameStillReachesTheMenu) {
    build(true);
    engine->frame();
    EXPECT_TRUE(hasErrorStartingWith("filenotfoundno such file: " + dataFile("ConsentS1.jpg")));
    EXPECT_TRUE(hasErrorStartingWith("filenotfoundno such file: " + dataFile("UserSplash.jpg")));
    // Both panel pictures are absent, yet this summary is logged once.
    EXPECT_EQ(errors("the consent screen could not be shown; going on without consent"), 1);
    EXPECT_FALSE(untick->activeSelf());
    EXPECT_FALSE(imageOf(splash)->enabled()) << "the image stays as the scene made it";
    // No button is pressed here, so reaching the menu shows that the splash timer also runs when
    // the panels cannot be shown.
    runSeconds(6.1);
    EXPECT_EQ(sceneName(), "MainMenu");
    EXPECT_FALSE(store.hasKey("ConsentAd")) << "nobody was asked, so nothing is recorded";
}

TEST_F(ConsentScreensTest, AnUnreadablePictureCountsAsMissing) {
    writePictures();
    // The other two pictures stay good: one bad panel picture is enough to keep the question from
    // appearing. The file exists, so the filenotfound prefix is followed by a different reason.
    writeFile(dataFile("ConsentS1.jpg"), "not a picture");
    build(true);
    engine->frame();
    EXPECT_TRUE(hasErrorStartingWith("filenotfoundnot a picture: "));
    EXPECT_FALSE(untick->activeSelf());
}

TEST_F(ConsentScreensTest, WithoutAFacadeTheBannerFailureIsLoggedAndTheSplashGoesOn) {
    writePictures();
    store.setInt("ConsentAd", 1);
    build(false);
    EXPECT_EQ(ws::Log::count(ws::LogLevel::Warning, "Pre Splash Screen Fail ShowBigBannerTopLeft"), 1);
    runSeconds(6.1);
    EXPECT_EQ(sceneName(), "MainMenu");
}

TEST_F(ConsentScreensTest, WithdrawingConsentBringsTheScreensBack) {
    writePictures();
    store.setInt("ConsentAd", 1);
    build(true);
    controller->On_withdraw();
    // The fallback of 9 separates a stored 0 from a missing key, which would read as 9.
    EXPECT_EQ(store.getInt("ConsentAd", 9), 0);
    controller->On_consentokMainbutton();
    EXPECT_EQ(store.getInt("ConsentAd", 9), 1);
}

// ---- links, mail and sharing ----------------------------------------------------------------------

class RecordingBridge : public ws::PlatformBridge {
public:
    void openUrl(const std::string& url) override { urls.push_back(url); }
    void shareText(const std::string&, const std::string& text) override { texts.push_back(text); }
    std::string applicationIdentifier() override { return "com.studio.game"; }
    std::vector<std::string> urls, texts;
};

TEST_F(ConsentScreensTest, StoreLinksAndTheFeedbackMailAreBuiltFromTheSettings) {
    RecordingBridge bridge;
    ws::Platform::setBridge(&bridge);
    AGameUtils::loadSettings(contentDir);
    // Assigned after loadSettings, so the load cannot replace it. The name holds characters with a
    // meaning in links: "Wildscope & Co?" has to come out as Wildscope%20%26%20Co%3F.
    AGameUtils::PRODUCT_NAME = "Wildscope & Co?";
    AGameUtils::rateUsLink();
    AGameUtils::moreAppsLink();
    AGameUtils::SendFeedbackMail();
    ASSERT_EQ(bridge.urls.size(), 3u);
    EXPECT_EQ(bridge.urls[0], "market://details?id=com.studio.game");
    EXPECT_EQ(bridge.urls[1], "market://search?q=pub:Hollow%20%26%20Co");
    // Every value is escaped: "&" and "?" in a value cannot start fields of their own.
    EXPECT_EQ(bridge.urls[2],
              "mailto:help@studio.example?subject=Wildscope%20%26%20Co%3F%20feedback"
              "&body=Product%3A%20Wildscope%20%26%20Co%3F%0APackage%3A%20com.studio.game%0AVersion%3A%201.0%0A%0A");
    EXPECT_EQ(AGameUtils::Cipher_Passwords, wstest::kPassphrase);
    // A static member outlives the test, so it is emptied to keep this name out of later ones.
    AGameUtils::PRODUCT_NAME.clear();
}

TEST_F(ConsentScreensTest, SharingHandsOverOneTextAtTheEndOfTheFrame) {
    RecordingBridge bridge;
    ws::Platform::setBridge(&bridge);
    scene(1);
    auto* share = engine->createObject("Share")->addComponent<NativeShareScrript>();
    EXPECT_EQ(share->shareText, "Wildscope! ");
    EXPECT_EQ(share->gameLink, "Download the game on play store at \n  https://store.example/ws");
    share->shareImage();
    share->shareImage();  // a second press in the same frame starts nothing
    EXPECT_TRUE(share->isProcessing);
    EXPECT_TRUE(bridge.texts.empty());
    engine->frame();
    // Message and link are joined without a separator; the space after the exclamation mark
    // belongs to shareText.
    EXPECT_EQ(bridge.texts, (std::vector<std::string>{"Wildscope! Download the game on play store at \n  https://store.example/ws"}));
    EXPECT_FALSE(share->isProcessing);
}

}  // namespace

namespace {

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns one. A bad file is reported with its path, and the parser's data is still returned.
ws::Data readJson(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    auto r = ws::parseJson(ss.str());
    EXPECT_TRUE(r.ok) << path;
    return r.data;
}

// The consent scene publishes the identifier that names the packaged files the build makes.
TEST(ConsentSceneData, TheScenesGameIdIsTheBuildsGameId) {
    const std::string src = WS_SOURCE_DIR;
    ws::Data cipher = readJson(src + "/content/config/cipher.json");
    ws::Data scene = readJson(src + "/content/scenes/Consent.json");
    // The placeholder makes a scene without a GameId component fail with a readable value rather
    // than match an empty id. If several components have that type, the last one read wins.
    std::string sceneId = "(none)";
    for (const auto& o : scene.find("objects")->items)
        if (const ws::Data* comps = o.find("components"))
            for (const auto& c : comps->items)
                if (c.getString("type") == "GameId") sceneId = c.find("fields")->getString("gameid");
    EXPECT_EQ(sceneId, cipher.getString("gameId"));
}

}  // namespace
