// NavBlob: a baked navigation mesh as plain bytes, the one thing the mesh builder and the
// runtime share. The builder fills it from the bake inputs; the runtime loads its tiles. The
// content build ships blobs beside the scenes and the game caches the ones it bakes itself.
//
// File layout: magic, format, input hash, tile grid (origin, tile width, tiles x and z), tile
// count, per tile x, z, size and bytes, then a checksum of everything before it. The tile bytes
// are opaque here (the runtime's own tile format). Depends on nothing but the standard library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ws {

/// 64-bit hash, a word at a time: a cache key and a checksum, not a cryptographic digest.
class NavHasher {
public:
    void bytes(const void* data, size_t n);
    void u64(uint64_t v) { mix(v); }
    void f32(float v);
    uint64_t digest() const;

private:
    void mix(uint64_t k);
    uint64_t m_h = 0x9e3779b97f4a7c15ull;
};

struct NavBlobTile {
    int x = 0, z = 0;
    std::vector<unsigned char> data;
};

struct NavBlob {
    uint64_t inputHash = 0;             ///< of the inputs and settings it was baked from
    float origin[3] = {0, 0, 0};        ///< corner of tile (0, 0), metres
    float tileWidth = 0;                ///< metres per square tile
    int tilesX = 0, tilesZ = 0;
    std::vector<NavBlobTile> tiles;     ///< only the tiles with polygons

    size_t dataBytes() const;
    std::vector<char> encode() const;
    /// False with the reason in `why` for anything that is not a whole, undamaged blob.
    static bool decode(const std::vector<char>& bytes, NavBlob& out, std::string& why);

    /// The file a blob of `inputHash` goes by inside a folder.
    static std::string fileName(uint64_t inputHash);
    /// Reads `file`; false without a word when it does not exist, with a warning when it is unusable
    /// or was baked from other inputs than `inputHash`.
    static bool load(const std::string& file, uint64_t inputHash, NavBlob& out);
    /// Writes aside and renames, so a crash never leaves half a file under the real name.
    bool save(const std::string& file) const;
};

}  // namespace ws
