// Any text as a play script's lines: split into words, or refused with a message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    std::string line, error;
    std::vector<std::string> words;
    while (std::getline(lines, line)) {
        error.clear();
        if (!wildscope::PlayScript::tokenize(line, words, error) && error.empty()) std::abort();
    }
    return 0;
}
