// Hex helpers of engine/core/Crypto.h (no library needed).
#include "engine/core/Crypto.h"

namespace ws::crypto {
namespace {
// Converts bytes to lowercase hex text and back. Decoding takes either letter case and is all or
// nothing: hexDigit returns -1 for a character outside the hex digits, and fromHex then drops the
// whole result instead of returning a prefix.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string toHex(std::span<const std::uint8_t> data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(data.size() * 2);
    for (std::uint8_t b : data) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

std::optional<Bytes> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    Bytes out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int hi = hexDigit(hex[2 * i]), lo = hexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Digits "3f" give 3 << 4 | 15 = 63.
        out[i] = std::uint8_t(hi << 4 | lo);
    }
    return out;
}

}  // namespace ws::crypto
