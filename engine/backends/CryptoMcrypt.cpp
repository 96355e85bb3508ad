// The libmcrypt half of engine/core/Crypto.h: Rijndael with 256-bit blocks ("rijndael-256" in
// mcrypt's naming; block, key and IV are all 32 bytes), CBC with PKCS #7 padding, and ECB blocks.
// mcrypt pads nothing (a partial last block is left as plain text), so padding is done here.
#include <mcrypt.h>

#include <algorithm>

#include "engine/core/Crypto.h"

namespace ws::crypto {
namespace {

void requireSize(std::span<const std::uint8_t> s, const char* what) {
    if (s.size() != kRijndaelBlock) throw std::invalid_argument(std::string(what) + " must be 32 bytes");
}

// One mcrypt handle for one message: initialised from the key and IV, so a CBC chain never
// carries over between messages. The key copy is wiped when the handle goes.
class Rijndael256 {
public:
    Rijndael256(const char* mode, std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv) {
        std::copy(key.begin(), key.end(), m_key);
        if (!iv.empty()) std::copy(iv.begin(), iv.end(), m_iv);
        // The API takes non-const strings although it only reads them.
        m_td = mcrypt_module_open(const_cast<char*>("rijndael-256"), nullptr, const_cast<char*>(mode), nullptr);
        if (m_td == MCRYPT_FAILED) {
            secureZero(m_key);
            throw CryptoError("mcrypt has no rijndael-256 " + std::string(mode));
        }
        const int rc = mcrypt_generic_init(m_td, m_key, int(kRijndaelBlock), m_iv);
        if (rc < 0) {
            mcrypt_module_close(m_td);
            secureZero(m_key);
            throw CryptoError(std::string("mcrypt init failed: ") + mcrypt_strerror(rc));
        }
    }
    ~Rijndael256() {
        mcrypt_generic_deinit(m_td);
        mcrypt_module_close(m_td);
        secureZero(m_key);
    }
    Rijndael256(const Rijndael256&) = delete;
    Rijndael256& operator=(const Rijndael256&) = delete;

    void encrypt(Bytes& buf) { check(mcrypt_generic(m_td, buf.data(), int(buf.size()))); }
    void decrypt(Bytes& buf) { check(mdecrypt_generic(m_td, buf.data(), int(buf.size()))); }

private:
    static void check(int rc) {
        if (rc != 0) throw CryptoError(std::string("mcrypt failed: ") + mcrypt_strerror(rc));
    }

    MCRYPT m_td = MCRYPT_FAILED;
    std::uint8_t m_key[kRijndaelBlock] = {};
    std::uint8_t m_iv[kRijndaelBlock] = {};
};

constexpr std::size_t kMaxMessage = std::size_t(1) << 30;  // mcrypt takes an int length

}  // namespace

Bytes rijndael256CbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                            std::span<const std::uint8_t> plain) {
    requireSize(key, "key");
    requireSize(iv, "IV");
    if (plain.size() >= kMaxMessage) throw std::invalid_argument("message too long");
    const std::size_t pad = kRijndaelBlock - plain.size() % kRijndaelBlock;  // 1..32, never 0
    Bytes buf(plain.begin(), plain.end());
    buf.insert(buf.end(), pad, std::uint8_t(pad));
    Rijndael256("cbc", key, iv).encrypt(buf);
    return buf;
}

std::optional<Bytes> rijndael256CbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                           std::span<const std::uint8_t> cipher) {
    requireSize(key, "key");
    requireSize(iv, "IV");
    if (cipher.empty() || cipher.size() % kRijndaelBlock != 0 || cipher.size() >= kMaxMessage) return std::nullopt;
    Bytes buf(cipher.begin(), cipher.end());
    Rijndael256("cbc", key, iv).decrypt(buf);
    // Every padding byte is checked, not just the last, so a wrong key is caught as often as it can be.
    const std::uint8_t pad = buf.back();
    bool ok = pad >= 1 && pad <= kRijndaelBlock;
    for (std::size_t i = 0; ok && i < pad; ++i) ok = buf[buf.size() - 1 - i] == pad;
    if (!ok) {
        secureZero(buf);
        return std::nullopt;
    }
    buf.resize(buf.size() - pad);
    return buf;
}

Bytes rijndael256EcbEncryptBlock(std::span<const std::uint8_t> key, std::span<const std::uint8_t> block) {
    requireSize(key, "key");
    requireSize(block, "block");
    Bytes buf(block.begin(), block.end());
    Rijndael256("ecb", key, {}).encrypt(buf);
    return buf;
}

Bytes rijndael256EcbDecryptBlock(std::span<const std::uint8_t> key, std::span<const std::uint8_t> block) {
    requireSize(key, "key");
    requireSize(block, "block");
    Bytes buf(block.begin(), block.end());
    Rijndael256("ecb", key, {}).decrypt(buf);
    return buf;
}

}  // namespace ws::crypto
