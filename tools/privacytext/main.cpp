// ws_privacytext: enciphers the plain privacy text into the file the game ships (Base64 of salt,
// IV and Rijndael-256 ciphertext, see engine/core/StringCipher.h), or deciphers one to check it.
//
//   ws_privacytext --in plain.txt --out enciphered.txt (--config cipher.json | --passphrase-file F |
//                  --passphrase-env VAR) [--decrypt]
//
// The passphrase never appears on the command line: it comes from the build's cipher settings
// (the "privacyPassphrase" member), from a file (one line), or from an environment variable.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/StringCipher.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kPassphraseLength = 16;  // the length the game's setting is meant to have

struct Options {
    std::string in, out, config, passphraseFile, passphraseEnv;
    bool decrypt = false;
};

[[noreturn]] void usage(const std::string& problem) {
    std::fprintf(stderr,
                 "ws_privacytext: %s\n"
                 "usage: ws_privacytext --in FILE --out FILE (--config cipher.json | --passphrase-file FILE |\n"
                 "                      --passphrase-env VAR) [--decrypt]\n",
                 problem.c_str());
    std::exit(2);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage("missing value after " + std::string(arg));
            return argv[++i];
        };
        if (arg == "--in") o.in = value();
        else if (arg == "--out") o.out = value();
        else if (arg == "--config") o.config = value();
        else if (arg == "--passphrase-file") o.passphraseFile = value();
        else if (arg == "--passphrase-env") o.passphraseEnv = value();
        else if (arg == "--decrypt") o.decrypt = true;
        else if (arg == "--help" || arg == "-h") usage("enciphers or deciphers the privacy text");
        else usage("unknown option " + std::string(arg));
    }
    if (o.in.empty() || o.out.empty()) usage("--in and --out are required");
    const int sources = int(!o.config.empty()) + int(!o.passphraseFile.empty()) + int(!o.passphraseEnv.empty());
    if (sources != 1) usage("give exactly one of --config, --passphrase-file and --passphrase-env");
    return o;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes next to the target and renames, so a failed run never leaves half a file for the game.
void writeFileAtomically(const std::string& path, const std::string& bytes) {
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    const fs::path tmp = target.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.close();
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    fs::rename(tmp, target);
}

std::string stripLineEnd(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

std::size_t codePoints(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

std::string passphrase(const Options& o) {
    std::string pass;
    if (!o.config.empty()) {
        const nlohmann::json cfg = nlohmann::json::parse(readFile(o.config), nullptr, false);
        if (cfg.is_discarded()) throw std::runtime_error(o.config + " is not valid JSON");
        if (!cfg.contains("privacyPassphrase") || !cfg["privacyPassphrase"].is_string())
            throw std::runtime_error(o.config + " has no string \"privacyPassphrase\"");
        pass = cfg["privacyPassphrase"].get<std::string>();
    } else if (!o.passphraseFile.empty()) {
        pass = stripLineEnd(readFile(o.passphraseFile));
    } else {
        const char* v = std::getenv(o.passphraseEnv.c_str());
        if (!v) throw std::runtime_error("environment variable " + o.passphraseEnv + " is not set");
        pass = v;
    }
    if (pass.empty()) throw std::runtime_error("the passphrase is empty");
    if (!ws::StringCipher::isUtf8(pass)) throw std::runtime_error("the passphrase is not UTF-8");
    if (codePoints(pass) != kPassphraseLength)
        std::fprintf(stderr, "ws_privacytext: warning: the passphrase has %zu characters, not %zu\n", codePoints(pass),
                     kPassphraseLength);
    return pass;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    try {
        const std::string pass = passphrase(o);
        const std::string input = readFile(o.in);
        if (o.decrypt) {
            const ws::CipherResult r = ws::StringCipher::decrypt(input, pass);
            if (!r) throw std::runtime_error(o.in + ": " + ws::StringCipher::errorText(r.error));
            writeFileAtomically(o.out, r.text);
            return 0;
        }
        if (!ws::StringCipher::isUtf8(input)) throw std::runtime_error(o.in + " is not UTF-8 text");
        const std::string text = ws::StringCipher::encrypt(input, pass);
        // Read it back before shipping it: a file the game cannot open must fail the build.
        const ws::CipherResult check = ws::StringCipher::decrypt(text, pass);
        if (!check || check.text != input) throw std::runtime_error("the enciphered text does not read back");
        writeFileAtomically(o.out, text);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ws_privacytext: error: %s\n", e.what());
        return 1;
    }
}
