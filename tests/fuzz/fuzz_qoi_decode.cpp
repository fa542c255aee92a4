// Any bytes given to the QOI decoder: it answers (true or false) without reading or writing out of bounds,
// and an image it accepts has the size its header gives (halved, rounded up, at half size).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/assets/QoiImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::QoiPixels pixels; // reused, as the backend reuses its buffer
    std::string error;
    for (bool half : {false, true}) {
        if (!engine::QoiImage::Decode(data, size, half, pixels, error))
            continue;
        const auto be32 = [&](size_t at) {
            return static_cast<int>(static_cast<uint32_t>(data[at]) << 24 | data[at + 1] << 16 |
                                    data[at + 2] << 8 | data[at + 3]);
        };
        const int w = half ? (be32(4) + 1) / 2 : be32(4), h = half ? (be32(8) + 1) / 2 : be32(8);
        if (pixels.width != w || pixels.height != h ||
            pixels.argb.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
            std::abort();
    }
    return 0;
}
