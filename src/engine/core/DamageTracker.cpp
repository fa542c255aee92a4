#include "engine/core/DamageTracker.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Past this many separate rectangles the two whose union adds the least area are drawn as one: every
// rectangle walks the whole draw list and is one more copy request to the display.
constexpr size_t kMaxRects = 8;
// How far ahead the comparison of two frames looks for an item again after one was shown or hidden.
constexpr size_t kResyncWindow = 16;

long long AddedArea(const PixelRect& a, const PixelRect& b) {
    return Union(a, b).Area() - a.Area() - b.Area();
}

} // namespace

void DamageTracker::Begin(int screenW, int screenH) {
    mWidth = screenW;
    mHeight = screenH;
    mCurrent.clear();
}

PixelRect DamageTracker::Add(const Mark& mark) {
    float minX = mark.corners[0], maxX = minX, minY = mark.corners[1], maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, mark.corners[2 * i]);
        maxX = std::max(maxX, mark.corners[2 * i]);
        minY = std::min(minY, mark.corners[2 * i + 1]);
        maxY = std::max(maxY, mark.corners[2 * i + 1]);
    }
    auto clampTo = [](float v, int hi) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(hi)));
    };
    const auto reach = static_cast<float>(mark.reach);
    PixelRect box{clampTo(std::floor(minX) - reach, mWidth), clampTo(std::floor(minY) - reach, mHeight),
                  clampTo(std::ceil(maxX) + reach, mWidth), clampTo(std::ceil(maxY) + reach, mHeight)};
    if (!(std::isfinite(minX) && std::isfinite(maxX) && std::isfinite(minY) && std::isfinite(maxY)))
        box = {0, 0, mWidth, mHeight};
    mCurrent.push_back({mark, box});
    return box;
}

std::vector<PixelRect> DamageTracker::Finish(bool full) {
    std::vector<PixelRect> rects;
    const PixelRect screen{0, 0, mWidth, mHeight};
    full = full || !mHavePrevious || mWidth != mPrevWidth || mHeight != mPrevHeight;
    if (!full) {
        // The two frames' items are paired in draw order, equal with equal; an item shown or hidden
        // between two others shifts the rest, so the pairing looks a little ahead to find its place
        // again instead of counting every later item as changed. Whatever is left unpaired damages
        // its box. A pixel outside every damaged box is covered by paired items only, in the same
        // order, so it shows what it showed.
        size_t i = 0, j = 0;
        const size_t prev = mPrevious.size(), cur = mCurrent.size();
        while (i < prev && j < cur) {
            if (mPrevious[i].mark == mCurrent[j].mark) {
                ++i, ++j;
                continue;
            }
            size_t hidden = 0, shown = 0; // items gone from the last frame / new in this one
            for (size_t k = 1; k <= kResyncWindow && !hidden && !shown; ++k) {
                if (i + k < prev && mPrevious[i + k].mark == mCurrent[j].mark)
                    hidden = k;
                else if (j + k < cur && mPrevious[i].mark == mCurrent[j + k].mark)
                    shown = k;
            }
            if (hidden) {
                for (; hidden; --hidden)
                    rects.push_back(mPrevious[i++].box);
            } else if (shown) {
                for (; shown; --shown)
                    rects.push_back(mCurrent[j++].box);
            } else { // changed in place (moved, recoloured, ...)
                rects.push_back(mPrevious[i++].box);
                rects.push_back(mCurrent[j++].box);
            }
        }
        for (; i < prev; ++i)
            rects.push_back(mPrevious[i].box);
        for (; j < cur; ++j)
            rects.push_back(mCurrent[j].box);
        rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.Empty(); }),
                    rects.end());
        // Overlapping rectangles become their union until none overlap (so no pixel is drawn twice), and
        // each takes in every resampled item it touches.
        const auto settle = [&] {
            for (bool changed = true; changed;) {
                changed = false;
                for (size_t a = 0; a < rects.size() && !changed; ++a)
                    for (size_t b = a + 1; b < rects.size(); ++b)
                        if (rects[a].Intersects(rects[b])) {
                            rects[a] = Union(rects[a], rects[b]);
                            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
                            changed = true;
                            break;
                        }
                for (PixelRect& r : rects)
                    for (const Entry& e : mCurrent)
                        if (e.mark.whole && e.box.Intersects(r) && !(Union(r, e.box) == r)) {
                            r = Union(r, e.box);
                            changed = true;
                        }
            }
        };
        settle();
        while (rects.size() > kMaxRects) {
            size_t bestA = 0, bestB = 1;
            for (size_t a = 0; a < rects.size(); ++a)
                for (size_t b = a + 1; b < rects.size(); ++b)
                    if (AddedArea(rects[a], rects[b]) < AddedArea(rects[bestA], rects[bestB])) {
                        bestA = a;
                        bestB = b;
                    }
            rects[bestA] = Union(rects[bestA], rects[bestB]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bestB));
            settle();
        }
    } else if (!screen.Empty()) {
        rects.push_back(screen);
    }
    std::swap(mPrevious, mCurrent);
    mPrevWidth = mWidth;
    mPrevHeight = mHeight;
    mHavePrevious = true;
    return rects;
}

} // namespace engine
