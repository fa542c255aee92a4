// The browser's pack carries the sounds as Ogg Vorbis: a clip found as .ogg has the channels, rate and
// length of the WAV it was encoded from (sox, the same encoder scripts/build-web uses).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets/ResourceLoader.h"

namespace fs = std::filesystem;

TEST(OggClip, SameFactsAsTheWavItCameFrom) {
    const fs::path dir = fs::temp_directory_path() / ("tablora-ogg-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sound");
    for (const char* name : {"win", "click", "bg"}) {
        const fs::path wav = fs::path(TABLORA_ASSET_DIR) / "Blackjack/sound" / (std::string(name) + ".wav");
        const fs::path ogg = dir / "sound" / (std::string(name) + ".ogg");
        const std::string cmd = "sox '" + wav.string() + "' -C 3 '" + ogg.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        engine::AudioClip fromWav, fromOgg;
        ASSERT_TRUE(engine::ResourceLoader::ReadWavInfo(wav, fromWav));
        ASSERT_TRUE(engine::ResourceLoader::ReadOggInfo(ogg, fromOgg));
        EXPECT_EQ(fromOgg.channels, fromWav.channels) << name;
        EXPECT_EQ(fromOgg.frequency, fromWav.frequency) << name;
        EXPECT_NEAR(fromOgg.length, fromWav.length, 0.001) << name;
    }
    engine::ResourceLoader loader(dir.string());
    const auto clip = loader.LoadAudioClip("sound/win");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->file.extension(), ".ogg");
    // Not an Ogg file, and an Ogg file cut in its first page.
    std::ofstream(dir / "sound/bad.ogg") << "RIFF....WAVE";
    engine::AudioClip c;
    EXPECT_FALSE(engine::ResourceLoader::ReadOggInfo(dir / "sound/bad.ogg", c));
    fs::resize_file(dir / "sound/click.ogg", 40);
    EXPECT_FALSE(engine::ResourceLoader::ReadOggInfo(dir / "sound/click.ogg", c));
    fs::remove_all(dir);
}
