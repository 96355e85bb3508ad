// The game world for the ad, consent and privacy components: the local ad provider as the SDK, the
// picture decoder, and the configuration files in the test's content folder (packaged data is
// written by each test).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/PictureDecoder.h"
#include "engine/backends/StbImageWriter.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/ImageDecoder.h"
#include "engine/services/Platform.h"
#include "engine/platform/SimulatedAds.h"
#include "engine/ui/UiModule.h"
#include "game/rewards/ExchangeCoins.h"
#include "game/rewards/GetFreeTurn.h"
#include "game/services/AGameUtils.h"
#include "game/services/BackToMainMenuAd.h"
#include "game/services/PackagedFiles.h"
#include "game/services/PrivacyTextGetter.h"
#include "game/services/Privacy_PolicyUIText.h"
#include "game/services/TolvaraAds.h"
#include "support/GameWorld.h"

namespace wstest {

inline const std::vector<std::string> kBuildList = {"Consent", "MainMenu", "SpinWheel", "MiniGame", "vehicleSelection", "Game_Play"};
inline constexpr const char* kPassphrase = "Test9Pass#Phrase";

class ServicesFixture : public GameWorld {
protected:
    ServicesFixture() {
        buildList = kBuildList;
        files["config/cipher.json"] = std::string("{\"gameId\": \"testgame\", \"privacyPassphrase\": \"") + kPassphrase + "\"}";
        files["config/app.json"] =
            "{\"supportEmail\": \"help@studio.example\", \"publisherName\": \"Hollow & Co\", "
            "\"rateUsLinkPrefix\": \"market://details?id=\", \"moreAppsLinkPrefix\": \"market://search?q=pub:\", "
            "\"shareTitle\": \"Wildscope! \", \"gameStoreLink\": \"https://store.example/ws\"}";
    }

    void SetUp() override {
        decoder = ws::createPictureDecoder();
        ws::Images::setDecoder(decoder.get());
        GameWorld::SetUp();
        std::filesystem::create_directories(contentDir + "/data");
        resetStatics();
        engine->addModule(std::make_unique<ws::UiModule>());
        ws::SimulatedAdsConfig cfg;
        cfg.rateUsLink = "market://details?id=rate";
        cfg.moreAppsLink = "market://search?q=more";
        ads = engine->addModule(std::make_unique<ws::SimulatedAds>(cfg));
        ws::Ads::setSdk(ads);
        ws::Log::clear();
    }

    void TearDown() override {
        GameWorld::TearDown();
        ws::Ads::setSdk(nullptr);
        ws::Platform::setBridge(nullptr);
        ws::Images::setDecoder(nullptr);
        ws::Platform::clearRecords();
    }

    /// The game's statics as a fresh run has them, with this test's settings loaded.
    void resetStatics() {
        wildscope::resetGameState();
        ws::Platform::clearRecords();
        wildscope::AGameUtils::loadSettings(contentDir);
    }

    static void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

    /// A small PNG at `path` (8 x 4 pixels).
    static void writePicture(const std::string& path) {
        std::vector<uint8_t> px(8 * 4 * 3, 200);
        ASSERT_TRUE(ws::StbImageWriter::writePng(path, 8, 4, 3, px));
    }

    /// Packaged file path for the stored game id "testgame".
    std::string dataFile(const std::string& fixedName) const { return contentDir + "/data/testgame" + fixedName; }

    /// An empty scene named after build position `index`.
    ws::Scene& scene(int index) { return engine->newScene(kBuildList[size_t(index)]); }

    int errors(const std::string& text) const { return ws::Log::count(ws::LogLevel::Error, text); }
    int infos(const std::string& text) const { return ws::Log::count(ws::LogLevel::Info, text); }
    bool hasErrorStartingWith(const std::string& prefix) const {
        for (const auto& l : ws::Log::lines())
            if (l.level == ws::LogLevel::Error && l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }

    std::unique_ptr<ws::ImageDecoder> decoder;
    ws::SimulatedAds* ads = nullptr;
};

}  // namespace wstest
