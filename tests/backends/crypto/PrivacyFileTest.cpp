// The privacy text the build ships: named after the game identifier, and deciphered with the
// build's passphrase it gives back the plain text from the content folder.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/StringCipher.h"

namespace ws {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PrivacyFile, TheBuiltFileDeciphersToThePlainText) {
    const auto cfg = nlohmann::json::parse(readFile(WS_SOURCE_DIR "/content/config/cipher.json"));
    const std::string gameId = cfg.at("gameId");
    const std::string pass = cfg.at("privacyPassphrase");
    EXPECT_EQ(gameId, "wildscope");
    EXPECT_EQ(pass.size(), 16u);

    const std::string enciphered = readFile(WS_BINARY_DIR "/content/data/" + gameId + "UserContent.txt");
    ASSERT_FALSE(enciphered.empty()) << "the build did not produce the privacy file";
    const std::string plain = readFile(WS_SOURCE_DIR "/content/text/privacy_policy.txt");
    ASSERT_FALSE(plain.empty());

    const CipherResult r = StringCipher::decrypt(enciphered, pass);
    ASSERT_TRUE(r) << StringCipher::errorText(r.error);
    EXPECT_EQ(r.text, plain);
    EXPECT_EQ(enciphered.find(plain.substr(0, 20)), std::string::npos);
    EXPECT_FALSE(StringCipher::decrypt(enciphered, pass + "x"));
}

}  // namespace
}  // namespace ws
