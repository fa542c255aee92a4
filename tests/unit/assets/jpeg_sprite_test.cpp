// The browser's pack carries the felt as JPEG: a sprite found as .jpg has the size of the PNG it was
// encoded from (ImageMagick, the same encoder and settings scripts/build-web uses), and a file that is
// no JPEG, or is cut before its frame header, loads as no sprite.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/ResourceLoader.h"

namespace fs = std::filesystem;

TEST(JpegSprite, SameSizeAsThePngItCameFrom) {
    const fs::path dir = fs::temp_directory_path() / ("tablora-jpeg-" + std::to_string(::getpid()));
    fs::create_directories(dir / "table");
    const fs::path png = fs::path(TABLORA_ASSET_DIR) / "Blackjack/uisprite/table/felt.png";
    // Baseline and progressive: both keep the size in a start-of-frame segment, after other segments.
    for (const char* interlace : {"none", "plane"}) {
        const fs::path jpg = dir / "table/felt.jpg";
        const std::string cmd = "convert '" + png.string() +
                                "' -quality 90 -sampling-factor 4:4:4 -interlace " + interlace + " '" +
                                jpg.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        int pw = 0, ph = 0, jw = 0, jh = 0;
        ASSERT_TRUE(engine::ResourceLoader::ReadPngSize(png, pw, ph));
        ASSERT_TRUE(engine::ResourceLoader::ReadJpegSize(jpg, jw, jh)) << interlace;
        EXPECT_EQ(jw, pw) << interlace;
        EXPECT_EQ(jh, ph) << interlace;
    }
    engine::ResourceLoader loader(dir.string());
    const auto sprite = loader.LoadSprite("table/felt");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->file.extension(), ".jpg");
    EXPECT_EQ(sprite->pixelWidth, 1866);
    ASSERT_EQ(loader.LoadAllSprites("table").size(), 1u);
    // Beside a PNG of the same name the PNG is the sprite, listed once.
    fs::copy_file(png, dir / "table/felt.png");
    engine::ResourceLoader both(dir.string());
    ASSERT_EQ(both.LoadAllSprites("table").size(), 1u);
    EXPECT_EQ(both.LoadSprite("table/felt")->file.extension(), ".png");

    int w = 0, h = 0;
    std::ofstream(dir / "table/bad.jpg") << "\x89PNG....";
    EXPECT_FALSE(engine::ResourceLoader::ReadJpegSize(dir / "table/bad.jpg", w, h));
    EXPECT_FALSE(loader.LoadSprite("table/bad"));
    // Cut inside the segments before the frame header (ImageMagick writes a JFIF segment first).
    fs::resize_file(dir / "table/felt.jpg", 30);
    EXPECT_FALSE(engine::ResourceLoader::ReadJpegSize(dir / "table/felt.jpg", w, h));
    fs::remove_all(dir);
}
