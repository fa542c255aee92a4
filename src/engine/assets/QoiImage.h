#pragma once
// Decoding the QOI form of a sprite (the "Quite OK Image" format: a 14-byte header, chunks, an 8-byte end
// mark) straight into 32-bit ARGB pixels (0xAARRGGBB, straight alpha), the layout of the window, so a
// backend can hand them to its texture without converting. Optionally at half the size, each pixel the
// average of a 2 x 2 block (weighted by alpha), for art shown at half its size or less: what a bilinear
// scale to exactly half would show, at a quarter of the pixels to store and draw.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct QoiPixels {
    int width = 0, height = 0;
    std::vector<uint32_t> argb; // width * height, rows top down
    bool opaque = true;         // every alpha is 255
};

class QoiImage {
public:
    // The largest side accepted; art is far smaller, a damaged header far larger.
    static constexpr int kMaxSide = 16384;

    // Decodes `size` bytes. `half`: the output is ceil(w / 2) x ceil(h / 2) (an odd last column or row
    // averages what it has). False with `error` set for anything that is not a whole QOI image (bad
    // header, too large, chunks that end before the last pixel or run past the end mark); `out` may then
    // hold part of the pixels. `out`'s buffers keep their capacity across calls, so one buffer serves many
    // files.
    static bool Decode(const uint8_t* data, size_t size, bool half, QoiPixels& out, std::string& error);
};

} // namespace engine
