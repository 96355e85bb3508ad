// Cryptographic building blocks: PBKDF2 over HMAC-SHA1, system random bytes, Base64, and the
// Rijndael cipher with 256-bit blocks (not AES, whose block is 128 bits) in CBC mode with PKCS #7
// padding. Declared here for the engine and the game; implemented in engine/backends/Crypto*.cpp
// on OpenSSL and libmcrypt, so code that calls them links ws_backends.
// Limits: whole-buffer operations only; Rijndael keys and IVs are exactly 32 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ws::crypto {

using Bytes = std::vector<std::uint8_t>;

/// Thrown when the system's random source or a cipher library fails; not used for bad input.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Key, IV and block size of Rijndael-256, in bytes.
constexpr std::size_t kRijndaelBlock = 32;

/// PBKDF2 (RFC 2898) with HMAC-SHA1: `length` bytes from `pass` and `salt`. Throws
/// std::invalid_argument for iterations < 1.
Bytes pbkdf2HmacSha1(std::string_view pass, std::span<const std::uint8_t> salt, int iterations, std::size_t length);

/// `n` bytes from the system's cryptographic random source. Throws CryptoError if it fails.
Bytes randomBytes(std::size_t n);

/// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
std::string base64Encode(std::span<const std::uint8_t> data);
/// Decodes standard Base64. White space anywhere is skipped and missing "=" padding is accepted;
/// any other character, padding in the middle or an impossible length gives nullopt.
std::optional<Bytes> base64Decode(std::string_view text);

/// Rijndael-256 CBC of `plain` with PKCS #7 padding to whole 32-byte blocks (1 to 32 bytes added,
/// so an empty input gives one block). Throws std::invalid_argument unless key and IV are 32 bytes.
Bytes rijndael256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                            std::span<const std::uint8_t> plain);
/// The inverse of rijndael256CbcEncrypt. nullopt when the input is not a non-zero number of whole
/// blocks or the padding is wrong (which is how a wrong key usually shows). Throws
/// std::invalid_argument unless key and IV are 32 bytes.
std::optional<Bytes> rijndael256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> cipher);
/// Enciphers one 32-byte block with Rijndael-256 in ECB mode (known-answer tests). Throws
/// std::invalid_argument unless key and block are 32 bytes.
Bytes rijndael256EcbEncryptBlock(std::span<const std::uint8_t> key, std::span<const std::uint8_t> block);
/// Deciphers one 32-byte block (the inverse of rijndael256EcbEncryptBlock).
Bytes rijndael256EcbDecryptBlock(std::span<const std::uint8_t> key, std::span<const std::uint8_t> block);

/// Overwrites a buffer of key material with zeros in a way the compiler cannot drop.
void secureZero(std::span<std::uint8_t> data);

/// Lower-case hex of `data` (for tests, tools and logs).
std::string toHex(std::span<const std::uint8_t> data);
/// Bytes from hex digits of either case; nullopt on an odd length or a non-hex character.
std::optional<Bytes> fromHex(std::string_view hex);

}  // namespace ws::crypto
