#pragma once
// What one frame shows, measured: every quad and text of the scene's draw list with its rectangle on
// screen, each text with the extent of its glyphs as the SDL backend renders them (SDL_ttf, the packaged
// fonts, the backend's own layout: pixel size, wrapping, shrinking, alignment). Check() names every text
// that leaves its rectangle or its frame (the picture behind it: it must sit on a calm, opaque part of it,
// clear of its rim and of any line drawn in it), or that covers a card, a chip or another text; and every
// plain box behind a text that lies over a card or a chip, every two frames side by side that overlap,
// and every label set in short lines of its own that breaks elsewhere too. Only the top layer counts: what is
// drawn after the last dim that covers the screen (a popup's own content over its dim).
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/DrawList.h"
#include "engine/core/Scene.h"

namespace engine {
class SdlTextCache;
}

namespace layout_test {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // screen pixels, y down
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Intersects(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    bool Inside(const Box& o, float slack = 0) const {
        return x0 >= o.x0 - slack && x1 <= o.x1 + slack && y0 >= o.y0 - slack && y1 <= o.y1 + slack;
    }
    Box Grown(float by) const { return {x0 - by, y0 - by, x1 + by, y1 + by}; }
};

class DrawnLayout {
public:
    // fontDir: the packaged fonts; assetDir: the packaged sprites (their QOI form is read for frames).
    DrawnLayout(std::string fontDir, std::string assetDir);
    ~DrawnLayout();

    // Every fault of the scene's current frame, one line each ("" when none).
    std::vector<std::string> Check(const engine::Scene& scene);
    // The screen box of one drawn item (its bounds, rotated or not).
    static Box BoxOf(const engine::Scene& scene, const engine::DrawItem& item);

private:
    struct Ink {
        bool ok = false;
        int width = 0, height = 0;          // the rendered block
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the glyphs' pixels within it
    };
    struct SpritePixels {
        int width = 0, height = 0;
        std::vector<uint32_t> argb;
    };
    const Ink& Measure(const std::string& text, int pixelSize, bool bold, int wrap, int align);
    const SpritePixels* Pixels(const engine::DrawItem& item);
    // Whether the sprite behind `area` (screen) is calm there: opaque, no rim or rule crossing it.
    bool Calm(const engine::DrawItem& frame, const Box& frameBox, const Box& area, std::string& why);

    std::string mAssetDir;
    std::unique_ptr<engine::SdlTextCache> mText;
    std::map<std::tuple<std::string, int, bool, int, int>, Ink> mInk;
    std::map<std::string, SpritePixels> mSprites;
};

} // namespace layout_test
