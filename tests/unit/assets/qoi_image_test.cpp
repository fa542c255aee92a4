// The QOI decoder on images small enough to check by hand: pixels as ARGB words, the half-size average
// (alpha-weighted, odd edges), the opaque flag, and every kind of damaged file refused with a reason.
// Every chunk kind the art tools write is checked against SDL_image on the real sprites (e2e_sdl_backend).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/QoiImage.h"

using engine::QoiImage;
using engine::QoiPixels;

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(v >> shift));
}

// A valid QOI file of ARGB words, every pixel a full RGBA chunk.
std::vector<uint8_t> Encode(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb) {
    std::vector<uint8_t> out{'q', 'o', 'i', 'f'};
    Put32(out, w);
    Put32(out, h);
    out.push_back(4);
    out.push_back(0);
    for (uint32_t v : argb)
        out.insert(out.end(), {0xFF, static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                               static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 24)});
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 1});
    return out;
}

QoiPixels Decode(const std::vector<uint8_t>& bytes, bool half) {
    QoiPixels px;
    std::string error;
    EXPECT_TRUE(QoiImage::Decode(bytes.data(), bytes.size(), half, px, error)) << error;
    return px;
}

TEST(QoiImage, DecodesToArgbAndTellsWhetherEveryPixelIsOpaque) {
    const std::vector<uint32_t> pixels = {0xFF102030, 0xFFFFFFFF, 0xFF000000,
                                          0x80FF0000, 0x00000000, 0xFF0000FF};
    const QoiPixels px = Decode(Encode(3, 2, pixels), false);
    EXPECT_EQ(px.width, 3);
    EXPECT_EQ(px.height, 2);
    EXPECT_EQ(px.argb, pixels);
    EXPECT_FALSE(px.opaque);
    EXPECT_TRUE(Decode(Encode(2, 1, {0xFF000000, 0xFFABCDEF}), false).opaque);
}

TEST(QoiImage, HalfSizeAveragesEachBlockWeightedByAlpha) {
    struct Case {
        const char* what;
        std::vector<uint32_t> block; // 2 x 2: top left, top right, bottom left, bottom right
        uint32_t expected;
    };
    const Case cases[] = {
        // (10+20+30+41+2)/4 = 25, (140+2)/4 = 35, (180+2)/4 = 45
        {"opaque", {0xFF0A141E, 0xFF141E28, 0xFF1E2832, 0xFF29323C}, 0xFF19232D},
        // Half covered: half the alpha, and the colour of what is there (not darkened by the empty half).
        {"edge", {0xFFFF0000, 0x00000000, 0xFFFF0000, 0x00000000}, 0x80FF0000},
        {"empty", {0x00000000, 0x00FFFFFF, 0x00000000, 0x00123456}, 0x00000000},
        {"one colour", {0x40336699, 0x40336699, 0x40336699, 0x40336699}, 0x40336699},
        // alpha (64+192+2)/4 = 64; red (255*64 + 0*192 + 128) / 256 = 64, blue 191
        {"mixed alpha", {0x40FF0000, 0xC00000FF, 0x00000000, 0x00000000}, 0x404000BF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QoiPixels px = Decode(Encode(2, 2, c.block), true);
        ASSERT_EQ(px.width, 1);
        ASSERT_EQ(px.height, 1);
        EXPECT_EQ(px.argb[0], c.expected) << std::hex << px.argb[0];
    }
}

TEST(QoiImage, HalfSizeOfOddSidesRoundsUpAndAveragesWhatTheEdgeHas) {
    // 3 x 3 opaque: the last column and row average two pixels, the corner is its own.
    const std::vector<uint32_t> pixels = {
        0xFF000000, 0xFF000000, 0xFF0A0000, //
        0xFF000000, 0xFF000000, 0xFF140000, //
        0xFF000800, 0xFF000400, 0xFF0000FF,
    };
    const QoiPixels px = Decode(Encode(3, 3, pixels), true);
    ASSERT_EQ(px.width, 2);
    ASSERT_EQ(px.height, 2);
    EXPECT_EQ(px.argb, (std::vector<uint32_t>{0xFF000000, 0xFF0F0000, 0xFF000600, 0xFF0000FF}));
}

TEST(QoiImage, OneBufferServesImagesOfEverySize) {
    QoiPixels px;
    std::string error;
    const auto big = Encode(4, 4, std::vector<uint32_t>(16, 0xFF112233));
    const auto small = Encode(1, 2, {0xFF445566, 0x80778899});
    ASSERT_TRUE(QoiImage::Decode(big.data(), big.size(), false, px, error));
    ASSERT_TRUE(QoiImage::Decode(small.data(), small.size(), false, px, error));
    EXPECT_EQ(px.argb, (std::vector<uint32_t>{0xFF445566, 0x80778899}));
    EXPECT_FALSE(px.opaque);
    ASSERT_TRUE(QoiImage::Decode(big.data(), big.size(), true, px, error));
    EXPECT_EQ(px.argb, std::vector<uint32_t>(4, 0xFF112233));
    EXPECT_TRUE(px.opaque);
}

TEST(QoiImage, DamagedFilesAreRefusedWithAReason) {
    const auto good = Encode(2, 2, std::vector<uint32_t>(4, 0xFF010203));
    auto with = [&](size_t at, uint8_t v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    auto header = [](uint32_t w, uint32_t h) {
        std::vector<uint8_t> b{'q', 'o', 'i', 'f'};
        Put32(b, w);
        Put32(b, h);
        b.insert(b.end(), {4, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0, 1}); // one run chunk, the end mark
        return b;
    };
    auto cutChunks = good;
    cutChunks.erase(cutChunks.end() - 8 - 5, cutChunks.end() - 8); // the last pixel's chunk
    const auto noEndMark = with(good.size() - 1, 0);
    auto trailing = good;
    trailing.push_back(0);
    auto cutInPixel = good;
    cutInPixel.erase(cutInPixel.end() - 8 - 2, cutInPixel.end() - 8);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"too short", {'q', 'o', 'i', 'f', 0, 0}, "not a QOI image"},
        {"another format", with(0, 'P'), "not a QOI image"},
        {"zero width", with(7, 0), "out of range"},
        {"wider than any art", header(QoiImage::kMaxSide + 1, 1), "out of range"},
        {"five channels", with(12, 5), "out of range"},
        {"unknown colour space", with(13, 2), "out of range"},
        {"more pixels than the data holds", header(QoiImage::kMaxSide, QoiImage::kMaxSide), "too short"},
        {"chunks end early", cutChunks, "ends before the last pixel"},
        {"chunk cut inside", cutInPixel, "ends"},
        {"end mark damaged", noEndMark, "does not end"},
        {"bytes after the end mark", trailing, "does not end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (bool half : {false, true}) {
            QoiPixels px;
            std::string error;
            EXPECT_FALSE(QoiImage::Decode(c.bytes.data(), c.bytes.size(), half, px, error));
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
}

} // namespace
