// The generated assets, loaded the way the game loads them: the card faces by print name through the
// case-insensitive lookup, the chip sprites by path, the thirteen sounds, and every sprite of the
// manifest at the size it promises.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/assets/ResourceLoader.h"

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

class Assets : public ::testing::Test {
protected:
    engine::ResourceLoader loader{TABLORA_ASSET_DIR};
};

// The print names in card-code order: spade, diamond, clover, heart; 2..10, J, Q, K, A; then the back.
std::vector<std::string> PrintNames() {
    const char suits[4] = {'S', 'D', 'C', 'H'};
    const char* ranks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    std::vector<std::string> names;
    for (char s : suits)
        for (const char* r : ranks)
            names.push_back(std::string(1, s) + r);
    names.push_back("back");
    return names;
}

TEST_F(Assets, EveryCardIsFoundByPrintNameIgnoringCase) {
    const std::vector<engine::SpritePtr> all = loader.LoadAllSprites("Blackjack/gamesprite/card");
    ASSERT_EQ(all.size(), 53u);
    for (const std::string& name : PrintNames()) {
        // the table looks names up ignoring letter case, so look up the lower-case form
        auto it = std::find_if(all.begin(), all.end(),
                               [&](const engine::SpritePtr& s) { return Lower(s->name) == Lower(name); });
        ASSERT_NE(it, all.end()) << "card not found : " << name;
        EXPECT_EQ((*it)->pixelWidth, 200) << name;
        EXPECT_EQ((*it)->pixelHeight, 280) << name;
        EXPECT_FLOAT_EQ((*it)->width, 100.f) << name;
        EXPECT_FLOAT_EQ((*it)->height, 140.f) << name;
    }
    // a single sprite by a path in another letter case resolves to the same file
    engine::SpritePtr hq = loader.LoadSprite("blackjack/GameSprite/card/hq");
    ASSERT_TRUE(hq);
    EXPECT_EQ(hq->file.filename(), "HQ.png");
}

TEST_F(Assets, TwelveChipSpritesAtSixtyFourUnits) {
    const char* names[12] = {"chip10",  "chip25",   "chip100",  "chip500", "chip1k", "chip5k",
                             "chip10k", "chip100k", "chip500k", "chip1m",  "chip5m", "chip10m"};
    for (const char* name : names) {
        engine::SpritePtr chip = loader.LoadSprite(std::string("Blackjack/uisprite/betting/") + name);
        ASSERT_TRUE(chip) << name;
        EXPECT_FLOAT_EQ(chip->width, 64.f) << name;
        EXPECT_FLOAT_EQ(chip->height, 64.f) << name;
    }
}

struct Pcm {
    int channels = 0;
    std::vector<int16_t> samples; // interleaved
};

// Reads the data chunk of a 16-bit PCM WAV file.
Pcm ReadPcm(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Pcm pcm;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        std::string id(reinterpret_cast<const char*>(&bytes[pos]), 4);
        uint32_t len = bytes[pos + 4] | (bytes[pos + 5] << 8) | (bytes[pos + 6] << 16) |
                       (static_cast<uint32_t>(bytes[pos + 7]) << 24);
        if (id == "fmt ")
            pcm.channels = bytes[pos + 10] | (bytes[pos + 11] << 8);
        if (id == "data") {
            for (size_t i = pos + 8; i + 1 < pos + 8 + len && i + 1 < bytes.size(); i += 2)
                pcm.samples.push_back(static_cast<int16_t>(bytes[i] | (bytes[i + 1] << 8)));
            break;
        }
        pos += 8 + len + (len & 1);
    }
    return pcm;
}

TEST_F(Assets, ThirteenSoundsPlayableAndUnclipped) {
    struct Sound {
        const char* name;
        float minLength, maxLength;
    };
    const Sound sounds[13] = {{"intro", 2, 8},     {"bg", 30, 120},        {"bj", 0.3f, 3},
                              {"win", 1, 5},       {"lose", 1, 5},         {"cmove", 0.05f, 1},
                              {"cflip", 0.05f, 1}, {"chipmove", 0.05f, 1}, {"chipget", 0.1f, 2},
                              {"mo", 0.03f, 1},    {"click", 0.02f, 0.5f}, {"bgb", 8, 120},
                              {"Grunt", 0.2f, 2}};
    for (const Sound& s : sounds) {
        engine::AudioClipPtr clip = loader.LoadAudioClip(std::string("Blackjack/sound/") + s.name);
        ASSERT_TRUE(clip) << s.name;
        EXPECT_EQ(clip->frequency, 44100) << s.name;
        EXPECT_GE(clip->length, s.minLength) << s.name;
        EXPECT_LE(clip->length, s.maxLength) << s.name;
        Pcm pcm = ReadPcm(clip->file);
        ASSERT_FALSE(pcm.samples.empty()) << s.name;
        int peak = 0;
        for (int16_t v : pcm.samples)
            peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_LT(peak, 32000) << s.name << " clips";
        EXPECT_GT(peak, 8000) << s.name << " is nearly silent";
    }
}

// A looped tune clicks when its last sample is far from its first: the jump must be no larger than the
// steps the waveform takes anyway.
TEST_F(Assets, BackgroundLoopsJoinWithoutAJump) {
    for (const char* name : {"bg", "bgb"}) {
        engine::AudioClipPtr clip = loader.LoadAudioClip(std::string("Blackjack/sound/") + name);
        ASSERT_TRUE(clip) << name;
        Pcm pcm = ReadPcm(clip->file);
        ASSERT_EQ(pcm.channels, 2) << name;
        const size_t frames = pcm.samples.size() / 2;
        ASSERT_GT(frames, 2u);
        for (int ch = 0; ch < 2; ++ch) {
            std::vector<int> steps;
            for (size_t i = 1; i < frames; ++i)
                steps.push_back(std::abs(pcm.samples[i * 2 + ch] - pcm.samples[(i - 1) * 2 + ch]));
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
            const int typical = steps[steps.size() * 99 / 100];
            const int seam = std::abs(pcm.samples[ch] - pcm.samples[(frames - 1) * 2 + ch]);
            EXPECT_LE(seam, typical) << name << " channel " << ch;
        }
    }
}

// Every sprite row of the manifest names a file of the size it states.
TEST_F(Assets, ManifestMatchesTheGeneratedSprites) {
    std::ifstream in(std::string(TABLORA_SOURCE_DIR) + "/tools/ASSETS.md");
    ASSERT_TRUE(in) << "tools/ASSETS.md missing";
    const std::regex row(R"(^\| `(Blackjack/[^`]+)` \| (\d+) × (\d+) \|)");
    int checked = 0;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, row))
            continue;
        const std::string path = m[1];
        engine::SpritePtr sprite = loader.LoadSprite(path);
        ASSERT_TRUE(sprite) << path;
        EXPECT_FLOAT_EQ(sprite->width, std::stof(m[2])) << path;
        EXPECT_FLOAT_EQ(sprite->height, std::stof(m[3])) << path;
        ++checked;
    }
    EXPECT_GT(checked, 60);
}

} // namespace

#include "engine/assets/SceneLoader.h"
#include "engine/ui/SpriteRenderer.h"
#include "support/TestScene.h"

namespace {

TEST(CardTemplate, InstantiatesFaceDownWithTheBackAsItsOwnSprite) {
    testing_support::TestScene t;
    engine::Node* row = t.root()->CreateChild("playerCardRoot");
    engine::Node* card = engine::SceneLoader::Instantiate("Blackjack/cardclip", *row, t.resources());
    ASSERT_NE(card, nullptr);
    auto* renderer = card->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->GetSprite(), nullptr);
    EXPECT_EQ(renderer->GetSprite()->name, "back");
    EXPECT_EQ(renderer->GetDrawSize(), (engine::Vec2{100, 140}));
}

} // namespace
