#include <gtest/gtest.h>

#include <vector>

#include "engine/core/DamageTracker.h"

using engine::DamageTracker;
using engine::PixelRect;

namespace {

// An upright item over [x0, x1) x [y0, y1).
DamageTracker::Mark At(float x0, float y0, float x1, float y1, const void* image = nullptr,
                       bool whole = false) {
    DamageTracker::Mark m;
    m.image = image;
    const float c[8] = {x0, y1, x1, y1, x1, y0, x0, y0};
    for (int i = 0; i < 8; ++i)
        m.corners[i] = c[i];
    m.whole = whole;
    return m;
}

std::vector<PixelRect> Frame(DamageTracker& t, const std::vector<DamageTracker::Mark>& marks,
                             bool full = false, int w = 400, int h = 300) {
    t.Begin(w, h);
    for (const auto& m : marks)
        t.Add(m);
    return t.Finish(full);
}

const PixelRect kScreen{0, 0, 400, 300};

} // namespace

TEST(DamageTracker, TheFirstFrameAForcedOneAndANewSizeAreWhole) {
    DamageTracker t;
    const std::vector marks{At(0, 0, 400, 300), At(10, 10, 20, 20)};
    EXPECT_EQ(Frame(t, marks), std::vector{kScreen});
    EXPECT_TRUE(Frame(t, marks).empty()) << "nothing changed";
    EXPECT_EQ(Frame(t, marks, true), std::vector{kScreen});
    EXPECT_EQ(Frame(t, marks, false, 500, 300), (std::vector{PixelRect{0, 0, 500, 300}}));
    t.Reset();
    EXPECT_EQ(Frame(t, marks, false, 500, 300), (std::vector{PixelRect{0, 0, 500, 300}}));
}

TEST(DamageTracker, AMovedItemDamagesItsOldAndNewPlaceOnePixelWider) {
    DamageTracker t;
    Frame(t, {At(0, 0, 400, 300), At(10, 10, 20, 20)});
    EXPECT_EQ(Frame(t, {At(0, 0, 400, 300), At(100.5f, 50, 110.5f, 60)}),
              (std::vector{PixelRect{9, 9, 21, 21}, PixelRect{99, 49, 112, 61}}));
    // Overlapping places become one rectangle; a vanished item damages where it was.
    EXPECT_EQ(Frame(t, {At(0, 0, 400, 300), At(105, 55, 115, 65)}),
              (std::vector{PixelRect{99, 49, 116, 66}}));
    EXPECT_EQ(Frame(t, {At(0, 0, 400, 300)}), (std::vector{PixelRect{104, 54, 116, 66}}));
}

TEST(DamageTracker, AColourOrImageChangeDamagesAndBoxesStayOnScreen) {
    DamageTracker t;
    int a = 0, b = 0;
    Frame(t, {At(-50, -50, 30, 30, &a)});
    EXPECT_EQ(Frame(t, {At(-50, -50, 30, 30, &b)}), (std::vector{PixelRect{0, 0, 31, 31}}));
    auto recoloured = At(-50, -50, 30, 30, &b);
    recoloured.color = 0x80;
    EXPECT_EQ(Frame(t, {recoloured}), (std::vector{PixelRect{0, 0, 31, 31}}));
}

TEST(DamageTracker, ARectangleTakesInTheWholeOfAResampledItemItTouches) {
    DamageTracker t;
    int card = 0;
    const auto still = At(50, 50, 150, 190, &card, true);
    Frame(t, {At(0, 0, 400, 300), still, At(140, 100, 160, 120)});
    // The small item moves off the card's right edge: the card is redrawn whole, not cut.
    EXPECT_EQ(Frame(t, {At(0, 0, 400, 300), still, At(300, 100, 320, 120)}),
              (std::vector{PixelRect{49, 49, 161, 191}, PixelRect{299, 99, 321, 121}}));
}
