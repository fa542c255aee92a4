#pragma once
// Which parts of the screen a backend must redraw: it compares what each frame draws, item by item in
// draw order, with the frame before, and answers the pixels of every item that appeared, vanished or
// changed, old place and new. A renderer whose target keeps its pixels between frames (SDL's software
// renderer on the window surface) redraws only those, clipped; a moving card then costs its own area
// instead of the whole table.
#include <cstdint>
#include <vector>

namespace engine {

// A pixel rectangle, half-open: [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Intersects(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelRect&) const = default;
};

class DamageTracker {
public:
    // What identifies one drawn item's pixels: its image, its corners on screen, its colour and anything
    // else that changes its look (a text's hash). Equal marks draw equal pixels.
    struct Mark {
        const void* image = nullptr;
        float corners[8] = {};
        uint32_t color = 0;
        uint64_t extra = 0;
        // Drawn resampled (scaled or turned): clipping it shifts its sampling, so a rectangle to redraw
        // that touches it grows to take all of it.
        bool whole = false;
        // How many pixels past its corners' bounds its pixels may reach (linear filtering: one; a copy
        // turned by the software renderer, placed at whole pixels: two).
        int reach = 1;
        bool operator==(const Mark&) const = default;
    };

    // Starts collecting a frame of screenW x screenH pixels.
    void Begin(int screenW, int screenH);
    // The next item in draw order; answers the pixels it covers (its corners' bounds, `reach` pixels wider),
    // clipped to the screen.
    PixelRect Add(const Mark& mark);
    // The rectangles to redraw (few, not overlapping each other, cutting through no `whole` item) against the
    // last finished frame; the whole screen when `full` is set, the size changed or no frame came before.
    // Then this frame is the one the next compares with.
    std::vector<PixelRect> Finish(bool full);
    // Forgets the last frame, so the next Finish answers the whole screen.
    void Reset() { mHavePrevious = false; }

private:
    struct Entry {
        Mark mark;
        PixelRect box;
    };
    int mWidth = 0, mHeight = 0;
    int mPrevWidth = 0, mPrevHeight = 0;
    bool mHavePrevious = false;
    std::vector<Entry> mCurrent, mPrevious;
};

} // namespace engine
