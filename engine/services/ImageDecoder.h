// Image decoding for pictures fetched at run time (the packaged consent and splash pictures):
// an interface, a null decoder that decodes nothing, and the process-wide current decoder. The
// real one (PNG and JPEG) lives in engine/backends/PictureDecoder.h.
// Depends on the standard library. Limits: 8-bit RGBA output only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

/// A decoded picture: RGBA8 rows, top row first.
struct DecodedImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    /// Decodes an encoded picture; false with `error` set when it is not one this decoder reads.
    virtual bool decode(std::string_view bytes, DecodedImage& out, std::string& error) = 0;
};

/// Decodes nothing: every call fails with "no image decoder".
class NullImageDecoder : public ImageDecoder {
public:
    bool decode(std::string_view bytes, DecodedImage& out, std::string& error) override;
};

/// The process's decoder; the null one until the app (or a test) sets another.
class Images {
public:
    static ImageDecoder& decoder();
    /// Makes `d` current (not owned); nullptr goes back to the null decoder.
    static void setDecoder(ImageDecoder* d);
};

}  // namespace ws
