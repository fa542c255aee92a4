#include "engine/assets/QoiImage.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

struct Px {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

uint32_t Be32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

uint32_t ToArgb(Px p) {
    return static_cast<uint32_t>(p.a) << 24 | static_cast<uint32_t>(p.r) << 16 |
           static_cast<uint32_t>(p.g) << 8 | p.b;
}

constexpr size_t kHeader = 14;
constexpr uint8_t kEndMark[8] = {0, 0, 0, 0, 0, 0, 0, 1};

// One pixel of the half-size image from up to four: colour weighted by alpha, so a transparent neighbour
// (whose colour means nothing) does not darken an edge.
uint32_t Average(const uint32_t* px, int n) {
    uint32_t a = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < n; ++i) {
        const uint32_t v = px[i], pa = v >> 24;
        a += pa;
        r += ((v >> 16) & 0xFF) * pa;
        g += ((v >> 8) & 0xFF) * pa;
        b += (v & 0xFF) * pa;
    }
    if (a == 0)
        return 0;
    const uint32_t n32 = static_cast<uint32_t>(n);
    return ((a + n32 / 2) / n32) << 24 | ((r + a / 2) / a) << 16 | ((g + a / 2) / a) << 8 | ((b + a / 2) / a);
}

// The average of four pixels. The common cases need no division: one colour (inside a shape, or fully
// transparent), or four opaque pixels, averaged two channels at a time ((sum + 2) / 4 exactly).
inline uint32_t Average4(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    if (a == b && a == c && a == d)
        return (a >> 24) ? a : 0;
    if ((a & b & c & d) >> 24 == 0xFF) {
        constexpr uint32_t m = 0x00FF00FF;
        const uint32_t lo = (a & m) + (b & m) + (c & m) + (d & m) + 0x00020002;
        const uint32_t hi = ((a >> 8) & m) + ((b >> 8) & m) + ((c >> 8) & m) + ((d >> 8) & m) + 0x00020002;
        return ((lo >> 2) & m) | (((hi >> 2) & m) << 8);
    }
    const uint32_t quad[4] = {a, b, c, d};
    return Average(quad, 4);
}

// Halves `full` (w x h) in place into its first ceil(w / 2) x ceil(h / 2) pixels: each output pixel is
// written after the inputs it and every later one reads. An odd last column or row averages what it has.
void Halve(std::vector<uint32_t>& full, int w, int h) {
    const int ow = (w + 1) / 2, oh = (h + 1) / 2, pairs = w / 2;
    for (int y = 0; y < oh; ++y) {
        const uint32_t* r0 = full.data() + static_cast<size_t>(2 * y) * static_cast<size_t>(w);
        uint32_t* dst = full.data() + static_cast<size_t>(y) * static_cast<size_t>(ow);
        if (2 * y + 1 < h) {
            const uint32_t* r1 = r0 + w;
            for (int x = 0; x < pairs; ++x)
                dst[x] = Average4(r0[2 * x], r0[2 * x + 1], r1[2 * x], r1[2 * x + 1]);
            if (w % 2) {
                const uint32_t last[2] = {r0[w - 1], r1[w - 1]};
                dst[pairs] = Average(last, 2);
            }
        } else {
            for (int x = 0; x < pairs; ++x)
                dst[x] = Average(r0 + 2 * x, 2);
            if (w % 2)
                dst[pairs] = Average(r0 + w - 1, 1);
        }
    }
    full.resize(static_cast<size_t>(ow) * static_cast<size_t>(oh));
}

} // namespace

bool QoiImage::Decode(const uint8_t* data, size_t size, bool half, QoiPixels& out, std::string& error) {
    out.width = out.height = 0;
    out.opaque = true;
    out.argb.clear();
    if (size < kHeader + sizeof kEndMark || std::memcmp(data, "qoif", 4) != 0) {
        error = "not a QOI image";
        return false;
    }
    const uint32_t w = Be32(data + 4), h = Be32(data + 8);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide || (data[12] != 3 && data[12] != 4) ||
        data[13] > 1) {
        error = "QOI header out of range (" + std::to_string(w) + "x" + std::to_string(h) + ")";
        return false;
    }
    const size_t count = static_cast<size_t>(w) * h;
    // One chunk byte stands for at most 62 pixels (a run): a header claiming more than the data can hold is
    // refused before the pixels are allocated.
    if (count > (size - kHeader - sizeof kEndMark) * 62) {
        error = "QOI data too short for " + std::to_string(w) + "x" + std::to_string(h) + " pixels";
        return false;
    }
    // Every pixel is written below; resize only grows the buffer (no clearing pass over kept capacity).
    out.argb.resize(count);
    uint32_t* const dst = out.argb.data();

    Px index[64];
    Px px{0, 0, 0, 255};
    uint32_t argb = ToArgb(px);
    const uint8_t* p = data + kHeader;
    const uint8_t* const end = data + size - sizeof kEndMark; // chunks stop before the end mark
    uint32_t alphaAnd = 0xFF;
    for (size_t i = 0; i < count;) {
        if (p >= end) {
            error = "QOI data ends before the last pixel";
            return false;
        }
        const uint8_t b1 = *p++;
        if (b1 >= 0xC0 && b1 < 0xFE) { // a run of the previous pixel
            const size_t n = std::min<size_t>((b1 & 0x3Fu) + 1, count - i);
            std::fill_n(dst + i, n, argb);
            i += n;
            continue;
        }
        if (b1 == 0xFE || b1 == 0xFF) {
            const size_t n = b1 == 0xFE ? 3 : 4;
            if (static_cast<size_t>(end - p) < n) {
                error = "QOI data ends inside a pixel";
                return false;
            }
            px.r = p[0];
            px.g = p[1];
            px.b = p[2];
            if (n == 4)
                px.a = p[3];
            p += n;
        } else if (b1 < 0x40) {
            px = index[b1];
        } else if (b1 < 0x80) {
            px.r = static_cast<uint8_t>(px.r + ((b1 >> 4) & 3) - 2);
            px.g = static_cast<uint8_t>(px.g + ((b1 >> 2) & 3) - 2);
            px.b = static_cast<uint8_t>(px.b + (b1 & 3) - 2);
        } else {
            if (p >= end) {
                error = "QOI data ends inside a pixel";
                return false;
            }
            const uint8_t b2 = *p++;
            const int dg = (b1 & 0x3F) - 32;
            px.r = static_cast<uint8_t>(px.r + dg - 8 + ((b2 >> 4) & 0x0F));
            px.g = static_cast<uint8_t>(px.g + dg);
            px.b = static_cast<uint8_t>(px.b + dg - 8 + (b2 & 0x0F));
        }
        index[(px.r * 3u + px.g * 5u + px.b * 7u + px.a * 11u) & 63u] = px;
        argb = ToArgb(px);
        alphaAnd &= px.a;
        dst[i++] = argb;
    }
    if (p != end || std::memcmp(end, kEndMark, sizeof kEndMark) != 0) {
        error = "QOI data does not end where its pixels do";
        return false;
    }
    out.opaque = alphaAnd == 0xFF;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    if (half) {
        Halve(out.argb, out.width, out.height);
        out.width = (out.width + 1) / 2;
        out.height = (out.height + 1) / 2;
    }
    return true;
}

} // namespace engine
