// A small world for the ad, consent and privacy components: memory settings, the engine and game
// types, the local ad provider as the SDK, the stb image decoder, and a content folder of the
// test's own (config and packaged data written by the test) under a fresh temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/StbImageDecoder.h"
#include "engine/backends/StbImageWriter.h"
#include "engine/core/Log.h"
#include "engine/core/MemorySettingsStore.h"
#include "engine/core/Reflection.h"
#include "engine/core/Settings.h"
#include "engine/scene/Engine.h"
#include "engine/scene/EngineTypes.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/ImageDecoder.h"
#include "engine/services/Platform.h"
#include "engine/services/SimulatedAds.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"
#include "game/rewards/ExchangeCoins.h"
#include "game/rewards/GetFreeTurn.h"
#include "game/services/AGameUtils.h"
#include "game/services/BackToMainMenuAd.h"
#include "game/services/PackagedFiles.h"
#include "game/services/PrivacyTextGetter.h"
#include "game/services/Privacy_PolicyUIText.h"
#include "game/services/TolvaraAds.h"

namespace wstest {

inline const std::vector<std::string> kBuildList = {"Consent", "MainMenu", "SpinWheel", "MiniGame", "vehicleSelection", "Game_Play"};
inline constexpr const char* kPassphrase = "Test9Pass#Phrase";

class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ws::Settings::setStore(&store);
        decoder = ws::createStbImageDecoder();
        ws::Images::setDecoder(decoder.get());
        ws::registerEngineTypes(types);
        wildscope::registerGameTypes(types);

        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        contentDir = (fs::temp_directory_path() / ("ws_services_" + std::string(info->test_suite_name()) + "_" + info->name())).string();
        fs::remove_all(contentDir);
        fs::create_directories(contentDir + "/config");
        fs::create_directories(contentDir + "/data");
        writeFile(contentDir + "/config/cipher.json", std::string("{\"gameId\": \"testgame\", \"privacyPassphrase\": \"") + kPassphrase + "\"}");
        writeFile(contentDir + "/config/app.json",
                  "{\"supportEmail\": \"help@studio.example\", \"publisherName\": \"Hollow & Co\", "
                  "\"rateUsLinkPrefix\": \"market://details?id=\", \"moreAppsLinkPrefix\": \"market://search?q=pub:\", "
                  "\"shareTitle\": \"Wildscope! \", \"gameStoreLink\": \"https://store.example/ws\"}");

        resetStatics();
        wildscope::AGameUtils::loadSettings(contentDir);
        engine = std::make_unique<ws::Engine>(types);
        engine->setFixedFrameStep(1.0 / 60);
        engine->setContentDir(contentDir);
        engine->setBuildList(kBuildList);
        engine->addModule(std::make_unique<ws::UiModule>());
        ws::SimulatedAdsConfig cfg;
        cfg.rateUsLink = "market://details?id=rate";
        cfg.moreAppsLink = "market://search?q=more";
        ads = engine->addModule(std::make_unique<ws::SimulatedAds>(cfg));
        ws::Ads::setSdk(ads);
        ws::Log::clear();
    }

    void TearDown() override {
        engine.reset();
        ws::Ads::setSdk(nullptr);
        ws::Platform::setBridge(nullptr);
        ws::Images::setDecoder(nullptr);
        ws::Settings::setStore(nullptr);
        resetStatics();
        std::filesystem::remove_all(contentDir);
    }

    static void resetStatics() {
        wildscope::TolvaraAds::_instance.reset();
        wildscope::BackToMainMenuAd::isBack = false;
        wildscope::ExchangeCoins::IsExchangeCoins = false;
        wildscope::GetFreeTurn::IsGetFreeTurn = false;
        wildscope::Privacy_PolicyUIText::result.clear();
        wildscope::Privacy_PolicyUIText::check = false;
        wildscope::PrivacyTextGetter::privacy_Content.clear();
        wildscope::PackagedFiles::androidPaths = false;
        ws::Platform::clearRecords();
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

    ws::MemorySettingsStore store;
    ws::TypeRegistry types;
    std::unique_ptr<ws::ImageDecoder> decoder;
    std::unique_ptr<ws::Engine> engine;
    ws::SimulatedAds* ads = nullptr;
    std::string contentDir;
};

}  // namespace wstest
