/*
 * Turns the bytes of a PNG or JPEG into tightly packed RGBA with 8 bits per channel. The leading
 * signature bytes pick the format, then one path per library reads the header, checks the size,
 * allocates the pixels and decodes. Each path fills the output only after its decode succeeds, so
 * a failure leaves it empty with a reason in the error string.
 */
#include "engine/backends/PictureDecoder.h"

#include <png.h>
#include <turbojpeg.h>

#include <cstring>

namespace ws {
namespace {

bool startsWith(std::string_view bytes, std::string_view magic) {
    return bytes.size() >= magic.size() && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

// A header's size is checked before the pixels are allocated, so a tiny file cannot ask for gigabytes.
bool sizeAllowed(long long w, long long h, std::string& error) {
    // The side limits are tested first, so the product below cannot overflow. Both limits matter:
    // 4096x4096 needs exactly 64 MB and passes, while 8192x8192 has legal sides but needs 256 MB
    // and is refused.
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
        std::size_t(w) * std::size_t(h) * 4 > kMaxPictureBytes) {
        error = "picture size " + std::to_string(w) + "x" + std::to_string(h) + " is out of range (at most " +
                std::to_string(kMaxPictureSide) + " a side and " + std::to_string(kMaxPictureBytes >> 20) + " MB)";
        return false;
    }
    return true;
}

bool decodePng(std::string_view bytes, DecodedImage& out, std::string& error) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        error = std::string("cannot decode PNG: ") + img.message;
        png_image_free(&img);
        return false;
    }
    if (!sizeAllowed(img.width, img.height, error)) {
        png_image_free(&img);
        return false;
    }
    // Asks libpng to convert any colour type to RGBA. It has to be set before PNG_IMAGE_SIZE,
    // which works out the byte count from the format.
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(img));
    // A row stride of 0 means tightly packed rows. After a successful read libpng has released its
    // own state, so that path needs no png_image_free.
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
        error = std::string("cannot decode PNG: ") + img.message;
        png_image_free(&img);
        return false;
    }
    out.width = int(img.width);
    out.height = int(img.height);
    out.rgba = std::move(px);
    return true;
}

bool decodeJpeg(std::string_view bytes, DecodedImage& out, std::string& error) {
    // The destructor releases the decompressor on each of the early returns below.
    struct Handle {
        tjhandle h = tjInitDecompress();
        ~Handle() { if (h) tjDestroy(h); }
    } tj;
    if (!tj.h) {
        error = "cannot start the JPEG decoder";
        return false;
    }
    auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    int w = 0, h = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(tj.h, data, size, &w, &h, &subsampling, &colorspace) != 0) {
        error = std::string("cannot decode JPEG: ") + tjGetErrorStr2(tj.h);
        return false;
    }
    if (!sizeAllowed(w, h, error)) return false;
    std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
    // LIMITSCANS refuses progressive files with hundreds of scans, which take minutes to decode.
    if (tjDecompress2(tj.h, data, size, px.data(), w, w * 4, h, TJPF_RGBA, TJFLAG_LIMITSCANS | TJFLAG_STOPONWARNING) != 0) {
        error = std::string("cannot decode JPEG: ") + tjGetErrorStr2(tj.h);
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba = std::move(px);
    return true;
}

class PictureDecoder : public ImageDecoder {
public:
    bool decode(std::string_view bytes, DecodedImage& out, std::string& error) override {
        // Cleared first so that a reused output never keeps the previous picture after a failure.
        out = {};
        if (bytes.empty()) {
            error = "empty picture";
            return false;
        }
        if (startsWith(bytes, "\x89PNG\r\n\x1a\n")) return decodePng(bytes, out, error);
        if (startsWith(bytes, "\xff\xd8\xff")) return decodeJpeg(bytes, out, error);
        error = "not a picture: only PNG and JPEG are read";
        return false;
    }
};

}  // namespace

std::unique_ptr<ImageDecoder> createPictureDecoder() { return std::make_unique<PictureDecoder>(); }

}  // namespace ws
