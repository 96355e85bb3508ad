// Kept with the backends although it wraps no library itself: it calls the crypto functions that
// live there, and static libraries only resolve downwards.
#include "engine/core/StringCipher.h"

#include <stdexcept>

#include "engine/core/Crypto.h"

namespace ws {
namespace {

using crypto::Bytes;

// Views the characters without copying, so the result is valid only as long as the text behind
// `s`.
std::span<const std::uint8_t> asBytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The derived key is wiped as soon as the cipher is done with it.
struct DerivedKey {
    Bytes bytes;
    DerivedKey(std::string_view passphrase, std::span<const std::uint8_t> salt)
        : bytes(crypto::pbkdf2HmacSha1(passphrase, salt, StringCipher::kDerivationIterations,
                                       StringCipher::kKeySize / 8)) {}
    // As a destructor this also runs when encryption or decryption throws. Copying is deleted
    // below so that no second DerivedKey can hold the same bytes.
    ~DerivedKey() { crypto::secureZero(bytes); }
    DerivedKey(const DerivedKey&) = delete;
    DerivedKey& operator=(const DerivedKey&) = delete;
};

}  // namespace

// The result is Base64 of salt, IV and ciphertext in that order, which is the layout decrypt
// slices. Salt and IV are drawn anew on each call, so the same text and passphrase normally give
// different output. Text that is not UTF-8 is refused here because decrypt would reject it as
// NotText.
std::string StringCipher::encrypt(std::string_view plain, std::string_view passphrase) {
    if (!isUtf8(plain)) throw std::invalid_argument("the text to encipher is not UTF-8");
    Bytes salt = crypto::randomBytes(kBlockBytes);
    const Bytes iv = crypto::randomBytes(kBlockBytes);
    const DerivedKey key(passphrase, salt);
    const Bytes cipher = crypto::rijndael256CbcEncrypt(key.bytes, iv, asBytes(plain));
    // Takes over the salt's storage, which is possible only now that the key has been derived from
    // it.
    Bytes all = std::move(salt);
    all.insert(all.end(), iv.begin(), iv.end());
    all.insert(all.end(), cipher.begin(), cipher.end());
    return crypto::base64Encode(all);
}

// Reverses encrypt step by step; each failing stage returns its own error with an empty text.
CipherResult StringCipher::decrypt(std::string_view text, std::string_view passphrase) {
    const std::optional<Bytes> decoded = crypto::base64Decode(text);
    if (!decoded) return {CipherError::NotBase64, {}};
    const Bytes& d = *decoded;
    // Must come before the slicing, since subspan does not check its bounds. Salt and IV take one
    // block each, so a total that is a multiple of the block size leaves whole blocks of
    // ciphertext.
    if (d.size() < kMinDecodedBytes || d.size() % kBlockBytes != 0) return {CipherError::WrongLength, {}};
    const std::span<const std::uint8_t> all(d);
    const auto salt = all.subspan(0, kBlockBytes);
    const auto iv = all.subspan(kBlockBytes, kBlockBytes);
    const auto cipher = all.subspan(2 * kBlockBytes);
    const DerivedKey key(passphrase, salt);
    std::optional<Bytes> plain = crypto::rijndael256CbcDecrypt(key.bytes, iv, cipher);
    // A wrong passphrase usually ends here, but its garbage can by chance carry valid padding; the
    // UTF-8 check below is the second net for that case.
    if (!plain) return {CipherError::BadPadding, {}};
    std::string out(plain->begin(), plain->end());
    // Clears the decrypted buffer before either return below; the text lives on in `out` alone.
    crypto::secureZero(*plain);
    if (!isUtf8(out)) return {CipherError::NotText, {}};
    return {CipherError::None, std::move(out)};
}

const char* StringCipher::errorText(CipherError error) {
    switch (error) {
        case CipherError::None: return "no error";
        case CipherError::NotBase64: return "the text is not valid Base64";
        case CipherError::WrongLength: return "the enciphered data has a wrong length";
        case CipherError::BadPadding: return "the padding is wrong (wrong passphrase or damaged text)";
        case CipherError::NotText: return "the deciphered bytes are not UTF-8 (wrong passphrase or damaged text)";
    }
    // Reached only by a value outside the listed ones. Without a default label the compiler can
    // warn when a new CipherError has no case.
    return "unknown error";
}

// Strict check: each sequence must be complete, in its shortest form and encode a codepoint up to
// 0x10FFFF that is not a surrogate. Empty input is valid.
bool StringCipher::isUtf8(std::string_view bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        std::size_t len;
        std::uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // Keeps the continuation loop from reading past the end when the text stops inside a
        // sequence.
        if (i + len > n) return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        // Smallest codepoint that needs each length, indexed by `len`; slots 0 and 1 go unused as
        // ASCII is handled above. C0 AF decodes to 0x2F, below 0x80, and is refused as overlong;
        // ED A0 80 decodes to 0xD800 and is refused as a surrogate.
        static constexpr std::uint32_t kMinForLength[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMinForLength[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

}  // namespace ws
