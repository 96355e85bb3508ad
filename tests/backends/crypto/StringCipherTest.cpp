// The privacy-text cipher: its layout, round trips, and every kind of damage reported as an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Crypto.h"
#include "engine/core/StringCipher.h"

namespace ws {
namespace {

using crypto::Bytes;

// Tests StringCipher from both sides: texts assembled from the crypto primitives must decrypt, and
// texts from encrypt must come back unchanged. handMade gives the same bytes on every run, so the
// damage tests know which offsets are salt, IV or ciphertext, whereas encrypt's output varies.
// Decryption failures are read from the CipherResult, which tests as false and carries an error
// code; encrypt throws on text that is not UTF-8.
constexpr std::string_view kPass = "Tr4ck-Th3-Bu(k!";

// value() throws when the text is not valid Base64, so a malformed result fails the test instead
// of counting as zero bytes.
std::size_t decodedSize(const std::string& text) { return crypto::base64Decode(text).value().size(); }

// A text laid out by hand from the primitives, with a fixed salt and IV, so damage cases are
// deterministic and the layout (salt, then IV, then ciphertext) is checked independently of encrypt.
std::string handMade(std::string_view plain, std::string_view pass) {
    Bytes salt(32), iv(32);
    // The salt is 00..1f and the IV a0..bf. They share no byte, so reading the two in the wrong
    // order gives a wrong key and cannot pass unnoticed.
    for (int i = 0; i < 32; ++i) {
        salt[size_t(i)] = std::uint8_t(i);
        iv[size_t(i)] = std::uint8_t(0xa0 + i);
    }
    // The iteration count and key length must equal those decrypt uses, or each handmade text
    // would fail as if its passphrase were wrong.
    const Bytes key = crypto::pbkdf2HmacSha1(pass, salt, 1000, 32);
    const Bytes cipher = crypto::rijndael256CbcEncrypt(
        key, iv, std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
    Bytes all = salt;
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), cipher.begin(), cipher.end());
    return crypto::base64Encode(all);
}

TEST(StringCipher, ReadsTheSaltIvCiphertextLayout) {
    const std::string text = handMade("Wildscope privacy policy", kPass);
    const CipherResult r = StringCipher::decrypt(text, kPass);
    ASSERT_TRUE(r) << StringCipher::errorText(r.error);
    EXPECT_EQ(r.text, "Wildscope privacy policy");
}

TEST(StringCipher, RoundTripsOfSeveralLengths) {
    const std::string cases[] = {
        "",
        "a",
        std::string(31, 'x'),
        std::string(32, 'y'),
        std::string(33, 'z'),
        "Jäger, охотник, 猟師 — 🦌🎯",
        std::string(10000, 'p'),
    };
    for (const std::string& plain : cases) {
        SCOPED_TRACE(plain.size());
        const std::string text = StringCipher::encrypt(plain, kPass);
        EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
        // 64 bytes of salt and IV, then the padded text: 33 bytes give 64 + 64 = 128. The size
        // counts UTF-8 bytes, not characters, which matters for the multilingual case.
        EXPECT_EQ(decodedSize(text), 64 + (plain.size() / 32 + 1) * 32);
        const CipherResult r = StringCipher::decrypt(text, kPass);
        ASSERT_TRUE(r) << StringCipher::errorText(r.error);
        EXPECT_EQ(r.text, plain);
    }
}

TEST(StringCipher, TheShortestTextIs96BytesAndEveryEncryptionDiffers) {
    const std::string a = StringCipher::encrypt("", kPass), b = StringCipher::encrypt("", kPass);
    // 32 bytes of salt, 32 of IV and one block made up entirely of padding.
    EXPECT_EQ(decodedSize(a), StringCipher::kMinDecodedBytes);
    EXPECT_EQ(StringCipher::kMinDecodedBytes, 96u);
    EXPECT_NE(a, b);  // new salt and IV every time
    EXPECT_TRUE(StringCipher::decrypt(a, kPass));
    EXPECT_TRUE(StringCipher::decrypt(b, kPass));
}

TEST(StringCipher, WrappedBase64IsRead) {
    const std::string text = StringCipher::encrypt(std::string(500, 'w'), kPass);
    std::string wrapped;
    // 500 bytes encode to 768 characters, so this makes ten lines of 76 and a last one of 8;
    // substr shortens the final piece by itself.
    for (std::size_t i = 0; i < text.size(); i += 76) wrapped += text.substr(i, 76) + "\r\n";
    EXPECT_EQ(StringCipher::decrypt("  " + wrapped, kPass).text, std::string(500, 'w'));
}

TEST(StringCipher, DamagedTextsAreErrorsNeverGarbage) {
    // The text is 29 bytes, so it fills one block with three padding bytes and the decoded size is
    // exactly 96.
    const std::string good = handMade("The privacy text of the game.", kPass);
    const Bytes raw = crypto::base64Decode(good).value();
    auto encode = [](const Bytes& b) { return crypto::base64Encode(b); };
    auto cut = [&](std::size_t n) { return encode(Bytes(raw.begin(), raw.begin() + long(n))); };
    Bytes extra = raw;
    extra.push_back(0);

    struct Case {
        const char* name;
        std::string text;
        std::string pass;
        CipherError expected;
    };
    // The expected codes show the order of the checks: Base64, then length, then padding. An empty
    // string is valid Base64 for zero bytes, so it fails on length. A wrong key can yield valid
    // padding by chance, roughly once in 256; the fixed salt and IV keep these outcomes stable,
    // but changing them, the text or the passphrases may change the code reported.
    const Case cases[] = {
        {"not Base64", "this is not base64!", std::string(kPass), CipherError::NotBase64},
        {"plain text file", "Privacy policy\nWe collect nothing.", std::string(kPass), CipherError::NotBase64},
        {"empty", "", std::string(kPass), CipherError::WrongLength},
        {"salt and IV only", cut(64), std::string(kPass), CipherError::WrongLength},
        {"one byte short", cut(raw.size() - 1), std::string(kPass), CipherError::WrongLength},
        {"one byte over", encode(extra), std::string(kPass), CipherError::WrongLength},
        {"95 bytes", encode(Bytes(95, 1)), std::string(kPass), CipherError::WrongLength},
        {"wrong passphrase", good, "Tr4ck-Th3-Bu(k?", CipherError::BadPadding},
        {"empty passphrase", good, "", CipherError::BadPadding},
    };
    for (const Case& c : cases) {
        const CipherResult r = StringCipher::decrypt(c.text, c.pass);
        EXPECT_EQ(r.error, c.expected) << c.name << ": " << StringCipher::errorText(r.error);
        // A failed result must not hand partly deciphered text to the caller.
        EXPECT_TRUE(r.text.empty()) << c.name;
    }

    // Flipping any bit of the last block scrambles the padding; the salt and IV only some bits.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        for (int bit : {0, 7}) {
            Bytes damaged = raw;
            damaged[i] ^= std::uint8_t(1 << bit);
            const CipherResult r = StringCipher::decrypt(encode(damaged), kPass);
            // For this 96-byte text the range is bytes 32..63. An IV bit flips the same bit of the
            // first plain block: bit 0 of byte 32 turns 'T' into 'U', which still deciphers, while
            // a flip in bytes 61..63 hits the padding. So success is allowed here, but only with a
            // different text. A salt flip changes the key instead.
            const bool changesOnlyThePlainText = i >= 32 && i < raw.size() - 32;  // IV bytes and the first block
            if (!changesOnlyThePlainText) {
                EXPECT_FALSE(r) << "byte " << i << " bit " << bit;
            } else if (r) {
                EXPECT_NE(r.text, "The privacy text of the game.");
            }
        }
    }
}

// Many wrong passphrases: none may come back as text.
TEST(StringCipher, WrongPassphrasesNeverDecipher) {
    const std::string text = handMade("short", kPass);
    // With 300 guesses, about one can be expected to produce valid padding by chance, so the test
    // asks for failure of any kind rather than BadPadding.
    int errors = 0;
    for (int i = 0; i < 300; ++i) {
        const CipherResult r = StringCipher::decrypt(text, "guess-" + std::to_string(i));
        EXPECT_FALSE(r) << i;
        errors += r ? 0 : 1;
    }
    EXPECT_EQ(errors, 300);
}

TEST(StringCipher, RejectsNonUtf8) {
    EXPECT_THROW(StringCipher::encrypt("\xff\xfe", kPass), std::invalid_argument);
    // In order: overlong two-byte and three-byte forms of '/', a surrogate, a value above
    // U+10FFFF, a cut-off sequence and a lone continuation byte.
    for (const char* bad : {"\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82", "\x80"})
        EXPECT_FALSE(StringCipher::isUtf8(bad)) << bad;
    // Covers one to four byte sequences, up to U+10FFFF, the highest code point.
    for (const char* good : {"", "ascii", "\xc2\xa9", "\xe2\x82\xac", "\xf0\x9f\xa6\x8c", "\xf4\x8f\xbf\xbf"})
        EXPECT_TRUE(StringCipher::isUtf8(good)) << good;
}

}  // namespace
}  // namespace ws
