// Any text handed to the privacy-text decipher: a text, or one of its errors.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/StringCipher.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ws::CipherResult r = ws::StringCipher::decrypt(text, "fuzz passphrase");
    if (r && !ws::StringCipher::isUtf8(r.text)) std::abort();
    if (!r && !r.text.empty()) std::abort();
    return 0;
}
