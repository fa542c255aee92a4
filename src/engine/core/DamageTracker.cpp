#include "engine/core/DamageTracker.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Past this many separate rectangles one bounding rectangle is cheaper than drawing the list again for
// each (every pass walks the whole draw list).
constexpr size_t kMaxRects = 6;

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
    // Linear filtering reaches one pixel past the corners.
    auto clampTo = [](float v, int hi) {
        return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(hi)));
    };
    PixelRect box{clampTo(std::floor(minX) - 1, mWidth), clampTo(std::floor(minY) - 1, mHeight),
                  clampTo(std::ceil(maxX) + 1, mWidth), clampTo(std::ceil(maxY) + 1, mHeight)};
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
        const size_t common = std::min(mCurrent.size(), mPrevious.size());
        for (size_t i = 0; i < common; ++i)
            if (!(mCurrent[i].mark == mPrevious[i].mark)) {
                rects.push_back(mPrevious[i].box);
                rects.push_back(mCurrent[i].box);
            }
        for (size_t i = common; i < mPrevious.size(); ++i)
            rects.push_back(mPrevious[i].box);
        for (size_t i = common; i < mCurrent.size(); ++i)
            rects.push_back(mCurrent[i].box);
        rects.erase(std::remove_if(rects.begin(), rects.end(), [](const PixelRect& r) { return r.Empty(); }),
                    rects.end());
        // Overlapping rectangles become their union until none overlap (so no pixel is drawn twice), and
        // each takes in every resampled item it touches.
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < rects.size() && !changed; ++i)
                for (size_t j = i + 1; j < rects.size(); ++j)
                    if (rects[i].Intersects(rects[j])) {
                        rects[i] = Union(rects[i], rects[j]);
                        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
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
        if (rects.size() > kMaxRects) {
            PixelRect all = rects.front();
            for (const PixelRect& r : rects)
                all = Union(all, r);
            rects = {all};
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
