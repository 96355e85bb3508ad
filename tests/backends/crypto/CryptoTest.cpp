// Known answers and edge cases of the crypto building blocks.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Crypto.h"

namespace ws::crypto {
namespace {

// Checks the cipher, key derivation, random, Base64 and hex functions against fixed expected
// strings and against results rebuilt from simpler steps. hex turns literals into bytes and throws
// on a malformed one, so a typo in a vector stops the test instead of producing a misleading
// comparison. counting supplies reproducible keys, IVs and data. The CBC tests compute their
// expectations with the single-block ECB functions, so the ECB known answer is what ties them to a
// fixed value.
Bytes hex(std::string_view h) {
    auto b = fromHex(h);
    if (!b) throw std::invalid_argument("bad hex in test");
    return *b;
}

Bytes bytesOf(std::string_view s) { return Bytes(s.begin(), s.end()); }

// The cast wraps values modulo 256: counting(3, 0xfe) gives fe, ff, 00. Different starts keep key,
// IV and text from being equal in the tests.
Bytes counting(std::size_t n, int start = 0) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(start + int(i));
    return b;
}

TEST(Rijndael256, EcbKnownAnswer) {
    const Bytes key = hex("2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe");
    // The block is 32 bytes, as is the key. AES fixes its block at 16 bytes, so a plain AES
    // routine cannot stand in for this cipher.
    const Bytes block = hex("3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8");
    const Bytes out = rijndael256EcbEncryptBlock(key, block);
    EXPECT_EQ(toHex(out), "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a");
    EXPECT_EQ(rijndael256EcbDecryptBlock(key, out), block);
}

// CBC built by hand from single ECB blocks must match, which pins the mode, the IV use and the
// padding to whole blocks.
TEST(Rijndael256, CbcMatchesChainedEcbAndRoundTrips) {
    const Bytes key = counting(32, 100);
    const Bytes iv = counting(32, 7);
    // The lengths sit on and around the block borders: empty, one short, exact, one over, and 95,
    // which leaves room for a single padding byte.
    for (std::size_t n : {0u, 1u, 31u, 32u, 33u, 64u, 95u, 1000u}) {
        SCOPED_TRACE(n);
        const Bytes plain = counting(n, 3);
        const Bytes cipher = rijndael256CbcEncrypt(key, iv, plain);
        // Padding is added even to whole blocks, so 31 bytes give 32 but 32 bytes give 64.
        ASSERT_EQ(cipher.size(), (n / 32 + 1) * 32);

        Bytes padded = plain;
        // The fill value equals the fill count: n = 33 adds 31 bytes of value 31, and n = 32 adds
        // a full block of 32s.
        padded.insert(padded.end(), 32 - n % 32, std::uint8_t(32 - n % 32));
        // chain starts as the IV and then holds the previous cipher block, which is mixed into the
        // next plain block before enciphering.
        Bytes chain = iv, expected;
        for (std::size_t at = 0; at < padded.size(); at += 32) {
            Bytes block(padded.begin() + long(at), padded.begin() + long(at + 32));
            for (std::size_t i = 0; i < 32; ++i) block[i] ^= chain[i];
            chain = rijndael256EcbEncryptBlock(key, block);
            expected.insert(expected.end(), chain.begin(), chain.end());
        }
        EXPECT_EQ(cipher, expected);
        EXPECT_EQ(rijndael256CbcDecrypt(key, iv, cipher), plain);
    }
}

// Single-block ciphertexts whose deciphered last block ends in the given bytes.
TEST(Rijndael256, CbcRejectsWrongPaddingAndPartialBlocks) {
    const Bytes key = counting(32, 1);
    const Bytes iv = counting(32, 50);
    auto cipherFor = [&](Bytes plainBlock) {
        // CBC decryption XORs the first deciphered block with the IV. Applying that XOR here
        // cancels it, so the padding check sees exactly the block the test laid out, which
        // encrypting normally could not produce.
        for (std::size_t i = 0; i < 32; ++i) plainBlock[i] ^= iv[i];
        return rijndael256EcbEncryptBlock(key, plainBlock);
    };
    auto blockEndingIn = [](std::initializer_list<int> tail) {
        // The filler 'a' is 97, above the largest valid padding of 32, so a block of filler alone
        // is also a bad case.
        Bytes b(32, 'a');
        std::size_t i = 32 - tail.size();
        for (int v : tail) b[i++] = std::uint8_t(v);
        return b;
    };
    // 0 and 33 lie just outside the valid range 1..32. In {3, 2} the last byte claims two padding
    // bytes but its neighbour is 3; in {2, 2, 3, 3} it claims three but the third from the end is
    // 2, so checking only the last byte or two is not enough.
    for (const Bytes& bad : {blockEndingIn({0}), blockEndingIn({33}), blockEndingIn({0xff}), blockEndingIn({3, 2}),
                             blockEndingIn({2, 2, 3, 3}), Bytes(32, 'a')}) {
        EXPECT_EQ(rijndael256CbcDecrypt(key, iv, cipherFor(bad)), std::nullopt) << toHex(bad);
    }
    EXPECT_EQ(rijndael256CbcDecrypt(key, iv, cipherFor(Bytes(32, 32))), Bytes{});  // a whole block of padding
    // The smallest valid padding, one byte of value 1, leaves 31 bytes of text.
    EXPECT_EQ(rijndael256CbcDecrypt(key, iv, cipherFor(blockEndingIn({1}))), Bytes(31, 'a'));

    // Zero bytes are refused as well, because even an empty text enciphers to one block.
    for (std::size_t n : {0u, 1u, 31u, 33u, 63u}) EXPECT_EQ(rijndael256CbcDecrypt(key, iv, counting(n)), std::nullopt) << n;
}

TEST(Rijndael256, KeyAndIvMustBe32Bytes) {
    const Bytes good = counting(32), shortKey = counting(16), longKey = counting(33);
    // Wrong key, IV or block sizes throw, while a bad ciphertext returns nullopt. Each call has
    // one wrong argument, so the exception can be traced to it.
    EXPECT_THROW(rijndael256CbcEncrypt(shortKey, good, good), std::invalid_argument);
    EXPECT_THROW(rijndael256CbcEncrypt(good, longKey, good), std::invalid_argument);
    EXPECT_THROW(rijndael256CbcDecrypt(good, shortKey, good), std::invalid_argument);
    EXPECT_THROW(rijndael256EcbEncryptBlock(good, shortKey), std::invalid_argument);
}

TEST(Pbkdf2HmacSha1, PublishedVectors) {
    struct Case {
        std::string pass, salt;
        int iterations;
        std::size_t length;
        const char* expected;
    };
    // SHA-1 yields 20 bytes, so the 25 and 32 byte cases need a second derived block that is cut
    // short. The strings with an embedded NUL carry explicit lengths, since a bare literal would
    // end at the NUL.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
        // The cipher's own settings: 1000 iterations, 32 bytes.
        {"password", "salt", 1000, 32, "6e8f0d364f9529e730396e9cd4358ec8e7e28d5c320eed650fddaed3ab51af5c"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toHex(pbkdf2HmacSha1(c.pass, bytesOf(c.salt), c.iterations, c.length)), c.expected)
            << c.pass << " / " << c.iterations;
    }
    EXPECT_THROW(pbkdf2HmacSha1("p", bytesOf("s"), 0, 32), std::invalid_argument);
    EXPECT_EQ(pbkdf2HmacSha1("", {}, 1, 20).size(), 20u);  // empty password and salt are allowed
}

TEST(RandomBytes, GivesTheRequestedCountAndDiffers) {
    EXPECT_TRUE(randomBytes(0).empty());
    const Bytes a = randomBytes(32), b = randomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal 32-byte draws are possible in theory but far too unlikely to make this test flaky.
    EXPECT_NE(a, b);
}

TEST(Base64, Rfc4648VectorsBothWays) {
    // Lengths 0 to 6 cover each remainder modulo 3: one leftover byte gives two '=' signs, two
    // give one, none gives none.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(base64Encode(bytesOf(plain)), encoded);
        EXPECT_EQ(base64Decode(encoded), bytesOf(plain)) << encoded;
    }
}

TEST(Base64, DecodeSkipsWhiteSpaceAndAcceptsMissingPadding) {
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9v\r\nYmFy", "foobar"}, {" Zm 9v\tYm Fy\n", "foobar"}, {"Zm9vYg", "foob"},
        {"Zm9vYmE", "fooba"},      {"Zm9vYg=", "foob"},           {"Zg = =", "f"},
        {"  \n ", ""},
    };
    for (const auto& [encoded, plain] : cases) EXPECT_EQ(base64Decode(encoded), bytesOf(plain)) << encoded;
}

TEST(Base64, DecodeReportsInvalidInput) {
    // A lone leftover character holds only 6 bits and cannot form a byte, hence "Z" and "Zm9vY".
    // The URL alphabet's '-' and '_', data after padding and surplus '=' are refused too. "\x80"
    // is a negative value where char is signed, which matters for table lookups.
    for (const char* bad : {"Zm9v!", "Zm9v-YmFy", "Zm9vYmF_", "Z", "Zm9vY", "Zg==Zg==", "Zm9v=", "Zg===", "==",
                            "Zm9v\x80"}) {
        EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
    }
    // The explicit length keeps the NUL inside the view; a bare literal would end at "Zm".
    EXPECT_EQ(base64Decode(std::string_view("Zm\0v", 4)), std::nullopt);
}

TEST(Base64, BinaryRoundTripsOfEveryLength) {
    for (std::size_t n = 0; n < 300; ++n) {
        const Bytes data = counting(n, int(n * 7));
        const std::string text = base64Encode(data);
        // Integer division rounds up to whole groups of three: n = 4 gives 6 / 3 * 4 = 8
        // characters, and n = 0 gives 0.
        EXPECT_EQ(text.size(), (n + 2) / 3 * 4);
        EXPECT_EQ(base64Decode(text), data) << n;
    }
}

TEST(Hex, RoundTripAndRejects) {
    EXPECT_EQ(toHex(counting(3, 0xfe)), "feff00");
    // Reading accepts both letter cases, though toHex writes lower case. An odd digit count or a
    // non-hex character gives nullopt.
    EXPECT_EQ(fromHex("FEff00"), counting(3, 0xfe));
    EXPECT_EQ(fromHex("abc"), std::nullopt);
    EXPECT_EQ(fromHex("zz"), std::nullopt);
}

}  // namespace
}  // namespace ws::crypto
