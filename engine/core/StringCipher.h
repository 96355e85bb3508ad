// The string cipher of the enciphered privacy text. A text is enciphered as
//   Base64( salt[32] | IV[32] | Rijndael-256-CBC-PKCS7(key, IV, UTF-8 text) ),
// key = PBKDF2-HMAC-SHA1(UTF-8 passphrase, salt, 1000 iterations, 32 bytes); salt and IV are new
// random bytes for every encryption, so the shortest text (an empty one) decodes to 96 bytes.
// Depends on engine/core/Crypto.h (implemented in engine/backends, so users link ws_backends).
// Limits: texts must be UTF-8; a wrong passphrase is caught by the padding and UTF-8 checks,
// which is very likely but not certain (there is no separate authentication tag in the format).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ws {

/// Why a text could not be deciphered.
enum class CipherError {
    None,
    NotBase64,    ///< the text is not valid Base64
    WrongLength,  ///< shorter than salt + IV + one block, or not whole 32-byte blocks
    BadPadding,   ///< the padding did not check out: a wrong passphrase or a damaged file
    NotText,      ///< deciphered to bytes that are not UTF-8: a wrong passphrase or a damaged file
};

/// The outcome of StringCipher::decrypt: the text, or the reason it could not be read.
struct CipherResult {
    CipherError error = CipherError::None;
    std::string text;  ///< empty unless error is None
    explicit operator bool() const { return error == CipherError::None; }
};

class StringCipher {
public:
    /// Key size in bits.
    static constexpr int kKeySize = 256;
    /// PBKDF2 iterations for the key.
    static constexpr int kDerivationIterations = 1000;
    /// Bytes of salt, of IV and of one cipher block.
    static constexpr std::size_t kBlockBytes = 32;
    /// Decoded size of the shortest valid text: salt, IV and one block.
    static constexpr std::size_t kMinDecodedBytes = 3 * kBlockBytes;

    /// Enciphers UTF-8 `plain` with `passphrase`; Base64 with no line breaks. Throws
    /// std::invalid_argument when `plain` is not UTF-8, crypto::CryptoError when the random
    /// source fails.
    static std::string encrypt(std::string_view plain, std::string_view passphrase);
    /// Deciphers a text made by encrypt (white space inside the Base64 is skipped). Never returns
    /// garbage: damage and wrong passphrases come back as an error.
    static CipherResult decrypt(std::string_view text, std::string_view passphrase);
    /// A short English description of `error` for log lines.
    static const char* errorText(CipherError error);
    /// True when `bytes` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
    static bool isUtf8(std::string_view bytes);
};

}  // namespace ws
