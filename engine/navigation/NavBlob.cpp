/*
 * Turns a baked navigation mesh into a checksummed byte buffer and back, and keeps such buffers as
 * files. save() writes what encode() builds; load() passes the file through decode() and then
 * compares the input hash, so a stale bake is refused as firmly as a damaged one. The hasher
 * supplies the trailing checksum. encode() and decode() must list the same fields in the same
 * order and widths, and numbers are stored in the machine's own byte order.
 */
#include "engine/navigation/NavBlob.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace ws {
namespace {

// decode() refuses every other value, so a change to the layout needs a new number here to keep
// old files from being misread.
constexpr uint32_t kFormat = 1;
constexpr char kMagic[8] = {'W', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};

// r must lie between 1 and 63, because a shift by 64 is undefined; mix() uses 31 and 27.
uint64_t rotl(uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }

}  // namespace

void NavHasher::bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t words = n / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t k;
        // Copying avoids an unaligned read, as the data may start at any address.
        std::memcpy(&k, p + i * 8, 8);
        mix(k);
    }
    uint64_t tail = 0;
    // An empty input may come with a null pointer, which memcpy must never see.
    if (n > words * 8) std::memcpy(&tail, p + words * 8, n - words * 8);
    // The tail holds at most seven bytes, and mixing in the length separates inputs that differ
    // only in trailing zeros, such as {1} and {1, 0}. This step also runs for empty input, so an
    // empty call still changes the state.
    mix(tail ^ (uint64_t(n) << 56));
}

// Hashes the bit pattern rather than the value, so 0.0 and -0.0 give different results.
void NavHasher::f32(float v) {
    uint32_t b;
    std::memcpy(&b, &v, 4);
    mix(b);
}

// Scrambles a copy of the state, so more data can be added after a digest has been read.
uint64_t NavHasher::digest() const {
    uint64_t h = m_h;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

void NavHasher::mix(uint64_t k) {
    k *= 0x87c37b91114253d5ull;
    k = rotl(k, 31);
    k *= 0x4cf5ad432745937full;
    // The state is rotated and multiplied after each word is folded in, which makes the result
    // depend on the order of the words.
    m_h ^= k;
    m_h = rotl(m_h, 27) * 5 + 0x52dce729;
}

size_t NavBlob::dataBytes() const {
    size_t n = 0;
    for (const NavBlobTile& t : tiles) n += t.data.size();
    return n;
}

std::vector<char> NavBlob::encode() const {
    std::vector<char> bytes;
    // The fixed fields take 48 bytes and the checksum 8, within the 64 allowed; each tile adds 12
    // bytes of header. The buffer therefore never has to regrow.
    bytes.reserve(dataBytes() + 64 + tiles.size() * 12);
    auto put = [&](const void* src, size_t n) {
        const auto* p = static_cast<const char*>(src);
        bytes.insert(bytes.end(), p, p + n);
    };
    auto count = uint32_t(tiles.size());
    put(kMagic, 8);
    put(&kFormat, 4);
    put(&inputHash, 8);
    put(origin, 12);
    put(&tileWidth, 4);
    put(&tilesX, 4);
    put(&tilesZ, 4);
    put(&count, 4);
    for (const NavBlobTile& t : tiles) {
        auto size = int32_t(t.data.size());
        put(&t.x, 4);
        put(&t.z, 4);
        put(&size, 4);
        put(t.data.data(), t.data.size());
    }
    // The digest is taken before it is appended, so it covers exactly the bytes in front of it.
    NavHasher check;
    check.bytes(bytes.data(), bytes.size());
    uint64_t digest = check.digest();
    put(&digest, 8);
    return bytes;
}

bool NavBlob::decode(const std::vector<char>& bytes, NavBlob& out, std::string& why) {
    out = {};
    size_t pos = 0;
    auto take = [&](void* dst, size_t n) {
        if (pos + n > bytes.size()) return false;
        std::memcpy(dst, bytes.data() + pos, n);
        pos += n;
        return true;
    };
    // Clears the output as well, so a failed decode never leaves a partly filled blob behind.
    auto bad = [&](const char* reason) {
        why = reason;
        out = {};
        return false;
    };
    char magic[8];
    uint32_t format = 0, count = 0;
    if (!take(magic, 8) || std::memcmp(magic, kMagic, 8) != 0) return bad("not a navigation mesh");
    if (!take(&format, 4) || format != kFormat) return bad("another format");
    if (!take(&out.inputHash, 8) || !take(out.origin, 12) || !take(&out.tileWidth, 4) || !take(&out.tilesX, 4) ||
        !take(&out.tilesZ, 4) || !take(&count, 4))
        return bad("truncated");
    // Writing the width test as !(x > 0) also rejects NaN. The 4096 limit keeps the tile product
    // within 32 bits and bounds the reserve below.
    if (out.tilesX <= 0 || out.tilesZ <= 0 || out.tilesX > 4096 || out.tilesZ > 4096 || !(out.tileWidth > 0) ||
        count > uint32_t(out.tilesX) * uint32_t(out.tilesZ))
        return bad("bad layout");
    out.tiles.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        NavBlobTile t;
        int32_t size = 0;
        // The size is checked against the remaining bytes before the buffer is resized, so a
        // corrupt size cannot cause a huge allocation. An empty tile is refused too, so tiles
        // without data must not be put in a blob.
        if (!take(&t.x, 4) || !take(&t.z, 4) || !take(&size, 4) || size <= 0 || pos + size_t(size) > bytes.size())
            return bad("truncated");
        t.data.resize(size_t(size));
        take(t.data.data(), size_t(size));
        out.tiles.push_back(std::move(t));
    }
    NavHasher check;
    // Must run before the stored checksum is read, while pos still marks the end of the covered
    // bytes. The last comparison below rejects trailing bytes.
    check.bytes(bytes.data(), pos);
    uint64_t stored = 0;
    if (!take(&stored, 8) || stored != check.digest() || pos != bytes.size()) return bad("damaged");
    return true;
}

std::string NavBlob::fileName(uint64_t inputHash) {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(inputHash));
    return name;
}

bool NavBlob::load(const std::string& file, uint64_t inputHash, NavBlob& out) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    std::ifstream f(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::string why;
    // The comma expression sets the reason only when decoding worked but the hashes differ, and
    // then yields true to enter the branch.
    if (!decode(bytes, out, why) || (out.inputHash != inputHash && (why = "inputs differ", true))) {
        Log::warning("Navigation cache " + file + " is unusable (" + why + "); baking again");
        out = {};
        return false;
    }
    return true;
}

bool NavBlob::save(const std::string& file) const {
    std::vector<char> bytes = encode();
    std::error_code ec;
    std::filesystem::path target(file);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target so that the rename stays within one folder.
    std::filesystem::path temp = target;
    temp += ".tmp";
    {
        // The enclosing scope closes the stream before the rename, which Windows may refuse for an
        // open file.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), std::streamsize(bytes.size()));
        if (!f) {
            Log::warning("Navigation mesh: could not write " + temp.string());
            return false;
        }
    }
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        Log::warning("Navigation mesh: could not store " + file + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace ws
