// The OpenSSL half of engine/core/Crypto.h: PBKDF2-HMAC-SHA1, random bytes, Base64, wiping.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

#include "engine/core/Crypto.h"

namespace ws::crypto {
namespace {

// Wraps OpenSSL for key derivation, random bytes, Base64 and wiping, with no state kept between
// calls. Lengths handed over in one piece go through checkedInt before narrowing to int, while
// Base64 text is fed in chunks. Library failures surface as CryptoError and unusable arguments as
// std::invalid_argument, but malformed Base64 is ordinary input and gives nullopt.
int checkedInt(std::size_t n, const char* what) {
    if (n > std::size_t(INT_MAX)) throw std::invalid_argument(std::string(what) + " is too long");
    return int(n);
}

bool isBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Lets unique_ptr free the decoder context on every exit, including the early nullopt returns.
struct EncodeCtxFree {
    void operator()(EVP_ENCODE_CTX* c) const { EVP_ENCODE_CTX_free(c); }
};

}  // namespace

Bytes pbkdf2HmacSha1(std::string_view pass, std::span<const std::uint8_t> salt, int iterations, std::size_t length) {
    if (iterations < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration");
    Bytes out(length);
    if (length == 0) return out;
    // OpenSSL reads an empty password from a null pointer badly; give it a real one.
    const char* p = pass.data() ? pass.data() : "";
    const unsigned char* s = salt.data() ? salt.data() : reinterpret_cast<const unsigned char*>("");
    if (PKCS5_PBKDF2_HMAC(p, checkedInt(pass.size(), "password"), s, checkedInt(salt.size(), "salt"), iterations,
                          EVP_sha1(), checkedInt(length, "key length"), out.data()) != 1)
        throw CryptoError("PBKDF2 failed");
    return out;
}

Bytes randomBytes(std::size_t n) {
    Bytes out(n);
    if (n > 0 && RAND_bytes(out.data(), checkedInt(n, "random request")) != 1)
        throw CryptoError("the system random source failed");
    return out;
}

std::string base64Encode(std::span<const std::uint8_t> data) {
    std::string out;
    // Four characters per started group of three bytes: 4 bytes reserve (4 + 2) / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    // EVP_EncodeBlock takes an int length; whole 3-byte groups per call keep the output seamless.
    constexpr std::size_t kChunk = 3 * (1 << 20);
    // The extra byte takes the terminating NUL that EVP_EncodeBlock writes but leaves out of its
    // returned count.
    std::string buf(kChunk / 3 * 4 + 1, '\0');
    for (std::size_t at = 0; at < data.size(); at += kChunk) {
        const std::size_t n = std::min(kChunk, data.size() - at);
        const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(buf.data()), data.data() + at, int(n));
        out.append(buf.data(), std::size_t(written));
    }
    return out;
}

std::optional<Bytes> base64Decode(std::string_view text) {
    // OpenSSL's decoder stops quietly at '-' and rejects missing padding, so the text is checked
    // and normalised here first; the decoder then only sees well-formed input.
    std::string clean;
    clean.reserve(text.size() + 2);
    std::size_t padding = 0;
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            if (++padding > 2) return std::nullopt;
            continue;
        }
        // Once a '=' has been seen only whitespace or more padding may follow, so "QQ==QQ" is
        // refused.
        if (!isBase64Char(c) || padding > 0) return std::nullopt;
        clean.push_back(c);
    }
    const std::size_t rest = clean.size() % 4;
    if (rest == 1) return std::nullopt;  // no byte count encodes to 4n+1 characters
    // Padding may be missing or partial but not excessive: "QQ", "QQ=" and "QQ==" all decode to
    // the byte 0x41, while "QUI==" needs one '=' and is rejected.
    const std::size_t needed = (4 - rest) % 4;
    if (padding > needed) return std::nullopt;
    clean.append(needed, '=');
    if (clean.empty()) return Bytes{};

    std::unique_ptr<EVP_ENCODE_CTX, EncodeCtxFree> ctx(EVP_ENCODE_CTX_new());
    if (!ctx) throw CryptoError("out of memory for the Base64 decoder");
    EVP_DecodeInit(ctx.get());
    Bytes out(clean.size() / 4 * 3 + 64);
    std::size_t total = 0;
    constexpr std::size_t kChunk = 1 << 20;
    // The context holds an incomplete group over to the next update, so the output position
    // advances by the bytes written, not by the characters consumed.
    for (std::size_t at = 0; at < clean.size(); at += kChunk) {
        const int n = int(std::min(kChunk, clean.size() - at));
        int written = 0;
        if (EVP_DecodeUpdate(ctx.get(), out.data() + total, &written,
                             reinterpret_cast<const unsigned char*>(clean.data()) + at, n) < 0)
            return std::nullopt;
        total += std::size_t(written);
    }
    int tail = 0;
    if (EVP_DecodeFinal(ctx.get(), out.data() + total, &tail) < 0) return std::nullopt;
    // Drops the slack and the bytes that padding stood for.
    out.resize(total + std::size_t(tail));
    return out;
}

void secureZero(std::span<std::uint8_t> data) {
    // OPENSSL_cleanse is used because a plain memset on a buffer about to die may be optimised
    // away.
    if (!data.empty()) OPENSSL_cleanse(data.data(), data.size());
}

}  // namespace ws::crypto
