/*
 * Decodes an encoded picture held in memory into 8-bit RGBA pixels: the header is read first so
 * that the size can be checked before any pixels are decoded, and a failure at any step leaves the
 * output empty with a reason in the error text.
 */
#include "engine/backends/StbImageDecoder.h"

#include <stb_image.h>

#include <climits>

namespace ws {
namespace {

constexpr int kMaxSide = 16384;

class StbImageDecoder : public ImageDecoder {
public:
    bool decode(std::string_view bytes, DecodedImage& out, std::string& error) override {
        out = {};
        // stb_image takes the length as an int, so longer input has to be refused before the casts
        // below.
        if (bytes.empty() || bytes.size() > size_t(INT_MAX)) {
            error = bytes.empty() ? "empty picture" : "picture too large";
            return false;
        }
        const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
        int w = 0, h = 0, n = 0;
        if (!stbi_info_from_memory(data, int(bytes.size()), &w, &h, &n)) {
            error = std::string("not a picture: ") + stbi_failure_reason();
            return false;
        }
        // At the limit the decoded pixels take 16384 * 16384 * 4 bytes = 1 GiB.
        if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
            error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range";
            return false;
        }
        // The last argument asks for four channels whatever the source holds, while n still
        // receives the source's own count; sizes below therefore use 4, not n.
        stbi_uc* px = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &n, 4);
        if (!px) {
            error = std::string("cannot decode picture: ") + stbi_failure_reason();
            return false;
        }
        out.width = w;
        out.height = h;
        out.rgba.assign(px, px + size_t(w) * size_t(h) * 4);
        stbi_image_free(px);
        return true;
    }
};

}  // namespace

std::unique_ptr<ImageDecoder> createStbImageDecoder() { return std::make_unique<StbImageDecoder>(); }

}  // namespace ws
