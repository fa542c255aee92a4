/*
 * Hands a DamageTracker the items drawn in successive frames and checks which screen rectangles it
 * wants redrawn. A frame is Begin with the screen size, Add for each item in draw order, then
 * Finish; the tracker compares it with the frame before, so each result depends on the calls that
 * came earlier. Most tests compare with rectangles worked out by hand, and the last runs random
 * frames against a check of every pixel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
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
    // Four x, y pairs going round the rectangle. Entries 0 and 4 are the two x bounds and 1 and 5
    // the two y bounds, which the pixel check in the last test relies on.
    const float c[8] = {x0, y1, x1, y1, x1, y0, x0, y0};
    for (int i = 0; i < 8; ++i)
        m.corners[i] = c[i];
    // Marks a resampled item: a damage rectangle that touches it must contain all of its box.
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

// Has to match the default width and height of Frame.
const PixelRect kScreen{0, 0, 400, 300};

} // namespace

TEST(DamageTracker, TheFirstFrameAForcedOneAndANewSizeAreWhole) {
    DamageTracker t;
    const std::vector marks{At(0, 0, 400, 300), At(10, 10, 20, 20)};
    EXPECT_EQ(Frame(t, marks), std::vector{kScreen});
    EXPECT_TRUE(Frame(t, marks).empty()) << "nothing changed";
    EXPECT_EQ(Frame(t, marks, true), std::vector{kScreen});
    EXPECT_EQ(Frame(t, marks, false, 500, 300), (std::vector{PixelRect{0, 0, 500, 300}}));
    // Without the reset this repeated frame would give no rectangles, as the second one did.
    t.Reset();
    EXPECT_EQ(Frame(t, marks, false, 500, 300), (std::vector{PixelRect{0, 0, 500, 300}}));
}

TEST(DamageTracker, AMovedItemDamagesItsOldAndNewPlaceOnePixelWider) {
    DamageTracker t;
    // The result is ignored because a first frame is always the whole screen; the call only gives
    // the tracker something to compare with.
    Frame(t, {At(0, 0, 400, 300), At(10, 10, 20, 20)});
    // The box grows by one pixel and is then rounded outwards: x from 100.5 - 1 = 99.5 down to 99,
    // and 110.5 + 1 = 111.5 up to 112.
    EXPECT_EQ(Frame(t, {At(0, 0, 400, 300), At(100.5f, 50, 110.5f, 60)}),
              (std::vector{PixelRect{9, 9, 21, 21}, PixelRect{99, 49, 112, 61}}));
    // Overlapping places become one rectangle; a vanished item damages where it was.
    EXPECT_EQ(Frame(t, {At(0, 0, 400, 300), At(105, 55, 115, 65)}),
              (std::vector{PixelRect{99, 49, 116, 66}}));
    EXPECT_EQ(Frame(t, {At(0, 0, 400, 300)}), (std::vector{PixelRect{104, 54, 116, 66}}));
}

TEST(DamageTracker, AColourOrImageChangeDamagesAndBoxesStayOnScreen) {
    DamageTracker t;
    // Only the addresses matter: two different ones count as two different images.
    int a = 0, b = 0;
    Frame(t, {At(-50, -50, 30, 30, &a)});
    // The left and top edges at -51 are clipped to 0, and the right and bottom ones are 30 + 1.
    EXPECT_EQ(Frame(t, {At(-50, -50, 30, 30, &b)}), (std::vector{PixelRect{0, 0, 31, 31}}));
    auto recoloured = At(-50, -50, 30, 30, &b);
    recoloured.color = 0x80;
    EXPECT_EQ(Frame(t, {recoloured}), (std::vector{PixelRect{0, 0, 31, 31}}));
}

TEST(DamageTracker, ARectangleTakesInTheWholeOfAResampledItemItTouches) {
    DamageTracker t;
    int card = 0;
    // The card's box is 49..151 by 49..191. The small item's old box, 139..161 by 99..121, touches
    // it, so both join into one rectangle reaching to x 161, while the new place stays separate.
    const auto still = At(50, 50, 150, 190, &card, true);
    Frame(t, {At(0, 0, 400, 300), still, At(140, 100, 160, 120)});
    // The small item moves off the card's right edge: the card is redrawn whole, not cut.
    EXPECT_EQ(Frame(t, {At(0, 0, 400, 300), still, At(300, 100, 320, 120)}),
              (std::vector{PixelRect{49, 49, 161, 191}, PixelRect{299, 99, 321, 121}}));
}

TEST(DamageTracker, AnItemShownOrHiddenBetweenOthersDamagesOnlyItsOwnPlace) {
    DamageTracker t;
    int a = 0, b = 0, c = 0, n = 0;
    const std::vector before{At(0, 0, 400, 300), At(10, 10, 50, 50, &a), At(300, 200, 340, 240, &b),
                             At(350, 20, 390, 60, &c)};
    std::vector after = before;
    // The insertion shifts b and c by one index. Pairing items by index alone would report them as
    // changed too.
    after.insert(after.begin() + 2, At(150, 100, 200, 150, &n));
    Frame(t, before);
    EXPECT_EQ(Frame(t, after), (std::vector{PixelRect{149, 99, 201, 151}})) << "shown";
    EXPECT_EQ(Frame(t, before), (std::vector{PixelRect{149, 99, 201, 151}})) << "hidden";
}

TEST(DamageTracker, ManyScatteredChangesStayFewRectanglesWithoutCoveringTheScreen) {
    DamageTracker t;
    std::vector<DamageTracker::Mark> marks{At(0, 0, 400, 300)};
    for (int k = 0; k < 12; ++k)
        marks.push_back(At(10.0f + 32 * k, 10.0f + 22 * k, 20.0f + 32 * k, 20.0f + 22 * k));
    Frame(t, marks);
    // The background keeps its colour, since changing it would damage the whole screen and hide
    // what is tested.
    for (auto& m : marks)
        if (&m != &marks.front())
            m.color = 0x10;
    const auto rects = Frame(t, marks);
    // Twelve separate boxes would be too many, so some must be joined. One box around them all,
    // 364 by 254 pixels, would break the area limit below.
    EXPECT_LE(rects.size(), 8u);
    long long area = 0;
    for (const auto& r : rects)
        area += r.Area();
    EXPECT_LT(area, kScreen.Area() / 4) << "near changes were joined, far ones kept apart";
}

// Frames of items shown, hidden, moved and recoloured at random: every pixel whose covering items (in
// draw order) differ from the last frame's must lie inside a returned rectangle, and the rectangles never
// overlap. The oracle looks at pixels, not at how the tracker pairs items.
TEST(DamageTracker, EveryPixelThatCanShowSomethingElseIsRedrawn) {
    constexpr int W = 200, H = 120;
    // The fixed seed makes a failing frame number come back when the same build runs again.
    std::mt19937 rng(5);
    auto rnd = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int images[6] = {};
    auto randomItem = [&] {
        // Positions run from -20 to just inside the far edges, so some items hang over the border
        // and exercise the clipping.
        const float x = static_cast<float>(rnd(W)) - 20, y = static_cast<float>(rnd(H)) - 20;
        auto m = At(x, y, x + 10 + static_cast<float>(rnd(50)), y + 10 + static_cast<float>(rnd(40)),
                    &images[rnd(6)], rnd(5) == 0);
        m.color = static_cast<uint32_t>(rnd(3));
        return m;
    };
    // What covers a pixel: the indices of the marks' identities, in order.
    auto covering = [&](const std::vector<DamageTracker::Mark>& marks, int px, int py) {
        // The pointers refer into the vector passed in, which must stay alive and unchanged while
        // they are compared.
        std::vector<const DamageTracker::Mark*> out;
        for (const auto& m : marks) {
            // The tracker's box: the corners' bounds one pixel wider, on the screen.
            const float x0 = std::min(m.corners[0], m.corners[4]) - 1,
                        x1 = std::max(m.corners[0], m.corners[4]) + 1;
            const float y0 = std::min(m.corners[1], m.corners[5]) - 1,
                        y1 = std::max(m.corners[1], m.corners[5]) + 1;
            if (px >= std::floor(x0) && px < std::ceil(x1) && py >= std::floor(y0) && py < std::ceil(y1))
                out.push_back(&m);
        }
        return out;
    };
    DamageTracker t;
    std::vector<DamageTracker::Mark> marks{At(0, 0, W, H)};
    for (int k = 0; k < 10; ++k)
        marks.push_back(randomItem());
    Frame(t, marks, false, W, H);
    for (int frame = 0; frame < 300; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        std::vector<DamageTracker::Mark> next = marks;
        for (int change = rnd(4); change > 0; --change) {
            const int what = rnd(4);
            // Starts at 1 so that the background stays first and unchanged. It can equal the size,
            // which appends on an insert and makes the other changes do nothing.
            const size_t at = 1 + static_cast<size_t>(rnd(static_cast<int>(next.size())));
            if (what == 0 && next.size() < 30)
                next.insert(next.begin() + static_cast<std::ptrdiff_t>(std::min(at, next.size())),
                            randomItem());
            else if (what == 1 && next.size() > 2 && at < next.size())
                next.erase(next.begin() + static_cast<std::ptrdiff_t>(at));
            else if (at < next.size())
                next[at] = what == 2 ? randomItem() : [&] {
                    // Besides the plain recolouring, an insert refused at 30 items or a removal
                    // refused at two ends up here.
                    auto m = next[at];
                    // Flipping the lowest bit always gives a different colour, so a single
                    // recolouring is a real change.
                    m.color ^= 1;
                    return m;
                }();
        }
        const auto rects = Frame(t, next, false, W, H);
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b)
                ASSERT_FALSE(rects[a].Intersects(rects[b]));
        // No rectangle cuts through a resampled item.
        DamageTracker boxes; // the tracker's box of each item
        boxes.Begin(W, H);
        for (const auto& m : next) {
            const PixelRect box = boxes.Add(m);
            for (const auto& r : rects) {
                if (m.whole && r.Intersects(box)) {
                    ASSERT_TRUE(box.x0 >= r.x0 && box.y0 >= r.y0 && box.x1 <= r.x1 && box.y1 <= r.y1);
                }
            }
        }
        for (int py = 0; py < H; ++py)
            for (int px = 0; px < W; ++px) {
                const auto was = covering(marks, px, py), now = covering(next, px, py);
                bool same = was.size() == now.size();
                // Marks are compared by value and in draw order, so two items trading places count
                // as a change even when the set is the same.
                for (size_t k = 0; same && k < was.size(); ++k)
                    same = *was[k] == *now[k];
                if (same)
                    continue;
                bool inside = false;
                for (const auto& r : rects)
                    inside = inside || (px >= r.x0 && px < r.x1 && py >= r.y0 && py < r.y1);
                ASSERT_TRUE(inside) << "pixel " << px << "," << py << " changed but is not redrawn";
            }
        // Keeps the reference in step with the frame the tracker has just remembered.
        marks = std::move(next);
    }
}
