/*
 * Check turns a scene into a list of layout faults, each one a sentence, and an empty list means
 * none was found. It takes the scene's draw list, keeps what is drawn after the last dim, lays out
 * each text there and works out where its visible glyphs land on the screen. Those ink boxes are
 * then held against the text's own rectangle, the picture or box behind it, the cards and chips,
 * and the other texts. Measure renders text and Pixels decodes pictures for this, and both keep
 * their results in the object, so one instance used for several scenes does that work once.
 */
#include "integration/layout/DrawnLayout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/assets/QoiImage.h"
#include "engine/assets/Sprite.h"
#include "engine/sdl/SdlTextCache.h"
#include "engine/sdl/SdlTextLayout.h"

namespace layout_test {
namespace {

using engine::DrawItem;

// Gives the scale the matrix applies along one local axis. Taking the column's length keeps it
// right under rotation: a scale of 2 turned by 90 degrees has the column (0, 2, 0), whose length
// is still 2.
float ColumnLength(const engine::Mat4& m, int col) {
    return std::sqrt(m.at(0, col) * m.at(0, col) + m.at(1, col) * m.at(1, col) + m.at(2, col) * m.at(2, col));
}

// The screen box of a local rectangle of an item (upright or not: its bounds).
Box Project(const engine::Scene& scene, const engine::Mat4& world, float x0, float y0, float x1, float y1) {
    // Starts inside out, so the first corner replaces all four bounds. All four corners are
    // projected because on a turned rectangle any of them can be the outermost.
    Box b{1e30f, 1e30f, -1e30f, -1e30f};
    for (const engine::Vec3 p : {engine::Vec3{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}) {
        const engine::Vec2 s = scene.WorldToScreen(world.TransformPoint(p));
        b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
    }
    return b;
}

// An item's rectangle is centred on its origin: a size of 100 by 40 runs from -50 to 50 and from
// -20 to 20 before the world matrix is applied.
Box ItemBox(const engine::Scene& scene, const DrawItem& item) {
    return Project(scene, item.world, -item.size.x / 2, -item.size.y / 2, item.size.x / 2, item.size.y / 2);
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}
// An item without a sprite gives an empty path, which matches neither prefix below, so a plain box
// counts as neither card nor chip.
std::string SpritePath(const DrawItem& item) {
    return item.sprite ? item.sprite->resourcePath : std::string();
}
bool IsCard(const DrawItem& item) {
    return StartsWith(SpritePath(item), "Blackjack/gamesprite/card/");
}
bool IsChip(const DrawItem& item) {
    return StartsWith(SpritePath(item), "Blackjack/uisprite/betting/chip");
}

// Line breaks become slashes so that a fault stays on one line.
std::string Name(const DrawItem& item) {
    if (item.kind == DrawItem::Kind::Text) {
        std::string t = item.text;
        std::replace(t.begin(), t.end(), '\n', '/');
        return "text \"" + t + "\"";
    }
    return item.sprite ? "picture " + item.sprite->resourcePath : std::string("box");
}

// Rounding is for the message only; the checks compare the unrounded boxes, so two boxes can print
// the same edge and still differ by a fraction.
std::string Where(const Box& b) {
    std::ostringstream s;
    s << "[" << std::lround(b.x0) << "," << std::lround(b.y0) << " .. " << std::lround(b.x1) << ","
      << std::lround(b.y1) << "]";
    return s.str();
}

} // namespace

DrawnLayout::DrawnLayout(std::string fontDir, std::string assetDir) : mAssetDir(std::move(assetDir)) {
    if (!TTF_WasInit())
        TTF_Init();
    // Only the cache's rendering to surfaces is used: it needs no renderer.
    mText = std::make_unique<engine::SdlTextCache>(nullptr, fontDir);
}

DrawnLayout::~DrawnLayout() = default;

// The key holds everything that shapes the rendering, so a new argument to Render must join it. A
// failed rendering is stored too and is not tried again. Check holds one returned reference across
// a further call, so mInk must be a container whose elements stay put on insertion.
const DrawnLayout::Ink& DrawnLayout::Measure(const std::string& text, int pixelSize, bool bold, int wrap,
                                             int align) {
    const auto key = std::make_tuple(text, pixelSize, bold, wrap, align);
    if (auto it = mInk.find(key); it != mInk.end())
        return it->second;
    Ink ink;
    if (SDL_Surface* s =
            mText->Render(text, pixelSize, bold, wrap, static_cast<engine::SdlTextCache::HAlign>(align))) {
        ink.width = s->w;
        ink.height = s->h;
        // The near edges start at the far side and move in as pixels are found. If no pixel
        // counts, as in a text of blanks, x0 stays at the full width and ok comes out false.
        ink.x0 = s->w;
        ink.y0 = s->h;
        // A fixed format puts alpha in the top byte of each 32-bit pixel, whatever format Render
        // chose. Rows are stepped by pitch, in bytes, since they may be padded beyond the width.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                y * argb->pitch);
            for (int x = 0; x < argb->w; ++x)
                if ((row[x] >> 24) > 64) { // what the eye sees of a glyph, not its faint antialiased fringe
                    ink.x0 = std::min(ink.x0, x);
                    ink.y0 = std::min(ink.y0, y);
                    ink.x1 = std::max(ink.x1, x + 1);
                    ink.y1 = std::max(ink.y1, y + 1);
                }
        }
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
        ink.ok = ink.x1 > ink.x0;
    }
    return mInk.emplace(key, ink).first->second;
}

const DrawnLayout::SpritePixels* DrawnLayout::Pixels(const DrawItem& item) {
    if (!item.sprite)
        return nullptr;
    const std::string& path = item.sprite->resourcePath;
    if (auto it = mSprites.find(path); it != mSprites.end())
        return it->second.width > 0 ? &it->second : nullptr;
    // The entry is made before the file is read, so a picture that cannot be read or decoded stays
    // at width 0 and later calls return null without opening it again.
    SpritePixels& out = mSprites[path];
    std::ifstream in(mAssetDir + "/" + path + ".qoi", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::QoiPixels px;
    std::string error;
    if (!bytes.empty() && engine::QoiImage::Decode(bytes.data(), bytes.size(), false, px, error)) {
        out.width = px.width;
        out.height = px.height;
        out.argb = std::move(px.argb);
    }
    return out.width > 0 ? &out : nullptr;
}

// Judges whether the area, in screen pixels, lies within the frame's box and on an even part of
// its picture. The reason is set only when the result is false.
bool DrawnLayout::Calm(const DrawItem& frame, const Box& box, const Box& area, std::string& why) {
    if (!area.Inside(box)) {
        why = "leaves its frame";
        return false;
    }
    const SpritePixels* px = Pixels(frame);
    if (!px)
        return true; // a plain box is calm everywhere inside it
    // Maps a screen position to a picture column as if the picture were stretched evenly over the
    // box. With a box from 100 to 300 and a picture 50 wide, x = 150 gives 12.5, so column 12. The
    // clamp keeps the far edge, which would give 50, on column 49.
    auto column = [&](float x) {
        return std::clamp(static_cast<int>((x - box.x0) / (box.x1 - box.x0) * static_cast<float>(px->width)),
                          0, px->width - 1);
    };
    auto row = [&](float y) {
        return std::clamp(static_cast<int>((y - box.y0) / (box.y1 - box.y0) * static_cast<float>(px->height)),
                          0, px->height - 1);
    };
    // Calm: one opacity (a translucent row is a frame too) and one brightness within a small range.
    int lo = 255, hi = 0, alo = 255, ahi = 0;
    for (int y = row(area.y0); y <= row(area.y1); ++y)
        for (int x = column(area.x0); x <= column(area.x1); ++x) {
            const uint32_t p = px->argb[static_cast<size_t>(y * px->width + x)];
            const int a = static_cast<int>(p >> 24);
            alo = std::min(alo, a);
            ahi = std::max(ahi, a);
            // Both extremes already include this pixel, so a change in opacity is found whichever
            // side the scan meets first. After an alpha of 200 the limit is 150: 160 passes and
            // 140 fails.
            if (a < 8 || alo < ahi * 3 / 4) {
                why =
                    a < 8 ? "runs off its frame's picture" : "lies on its frame's rim or a line drawn in it";
                return false;
            }
            const int lum = static_cast<int>(0.2126f * static_cast<float>((p >> 16) & 0xFF) +
                                             0.7152f * static_cast<float>((p >> 8) & 0xFF) +
                                             0.0722f * static_cast<float>(p & 0xFF));
            lo = std::min(lo, lum);
            hi = std::max(hi, lum);
        }
    // Brightness runs from 0 to 255. An area ranging from 30 to 90 passes with 60, one from 30 to
    // 100 fails with 70.
    if (hi - lo > 64) {
        why = "lies on its frame's rim or a line drawn in it";
        return false;
    }
    return true;
}

Box DrawnLayout::BoxOf(const engine::Scene& scene, const DrawItem& item) {
    return ItemBox(scene, item);
}

std::vector<std::string> DrawnLayout::Check(const engine::Scene& scene) {
    engine::DrawList list;
    scene.CollectDrawList(list);
    const engine::Vec2 screen = scene.GetScreenSize();
    const Box whole{0, 0, screen.x, screen.y};
    // Runs parallel to the list: an index into one is an index into the other, and the frames and
    // inks below store those same indices.
    std::vector<Box> boxes;
    for (const DrawItem& item : list)
        boxes.push_back(ItemBox(scene, item));
    // True for an item that covers the whole screen, give or take half a pixel. Such a backdrop is
    // not taken as a text's frame.
    auto fullScreen = [&](size_t i) { return whole.Inside(boxes[i], 0.5f); };

    // The top layer: after the last dim (a popup's dim spans the width and all but the top bar).
    size_t first = 0;
    // The last match wins, and the dim itself is left out. Without a dim, first stays 0 and
    // everything is checked. The part of a dim above the screen does not count towards its height:
    // on a screen 1000 high, one from -500 to 1000 counts as 1000, and one starting at 250 falls
    // short of the 800 needed.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].kind == DrawItem::Kind::Quad && !list[i].sprite && list[i].color.a < 1 &&
            boxes[i].x0 <= 0.5f && boxes[i].x1 >= screen.x - 0.5f && boxes[i].y1 >= screen.y - 0.5f &&
            boxes[i].y1 - std::max(boxes[i].y0, 0.0f) >= 0.8f * screen.y)
            first = i + 1;

    // Screen pixels per world unit. Subtracting the projected origin removes the camera's offset.
    const float ppu = scene.WorldToScreen({1, 0, 0}).x - scene.WorldToScreen({}).x;
    const float margin = 2 * ppu; // two layout units of air between glyphs and a rim
    std::vector<std::string> faults;
    std::vector<std::pair<size_t, Box>> inks;
    std::vector<size_t> frames; // the pictures and boxes behind texts
    for (size_t i = first; i < list.size(); ++i) {
        const DrawItem& item = list[i];
        if (item.kind != DrawItem::Kind::Text)
            continue;
        // Pixels per local unit of this text, used to choose the glyph size and, below, to turn
        // ink pixels back into local units.
        const float sx = ColumnLength(item.world, 0) * ppu, sy = ColumnLength(item.world, 1) * ppu;
        const engine::SdlTextBlock block =
            engine::LayOutText(item, sx, sy, [&](int size, int wrap, int& w, int& h) {
                // The remainder by 3 keeps only the horizontal part of the alignment, so 1 and 4
                // are rendered alike.
                const Ink& ink = Measure(item.text, size, item.bold, wrap, static_cast<int>(item.align) % 3);
                w = ink.width;
                h = ink.height;
                return ink.ok;
            });
        if (!block.ok)
            continue;
        const Ink& ink =
            Measure(item.text, block.pixelSize, item.bold, block.wrapWidth, static_cast<int>(item.align) % 3);
        // Ink rows count down from the top of the surface while local y grows upwards, so the
        // ink's bottom gives the lower y. With block.y1 = 30, sy = 2 and ink from row 4 to row 24,
        // the text spans 18 to 28.
        const Box drawn =
            Project(scene, item.world, block.x0 + static_cast<float>(ink.x0) / sx,
                    block.y1 - static_cast<float>(ink.y1) / sy, block.x0 + static_cast<float>(ink.x1) / sx,
                    block.y1 - static_cast<float>(ink.y0) / sy);
        inks.emplace_back(i, drawn);
        // A label set in lines of its own (short lines, as a result or a notice is) breaks nowhere else.
        if (item.text.find('\n') != std::string::npos && block.wrapWidth > 0) {
            size_t longest = 0, from = 0;
            for (size_t at; (at = item.text.find('\n', from)) != std::string::npos; from = at + 1)
                longest = std::max(longest, at - from);
            longest = std::max(longest, item.text.size() - from);
            // Rendered with wrap 0, the text breaks only at its own line breaks, so a greater
            // height in the wrapped rendering means an added line. A text with a line above 40
            // bytes counts as running text and may wrap.
            const Ink& own =
                Measure(item.text, block.pixelSize, item.bold, 0, static_cast<int>(item.align) % 3);
            if (longest <= 40 && ink.height > own.height)
                faults.push_back(Name(item) + " " + Where(drawn) + " breaks its lines where they do not fit");
        }
        if (!drawn.Inside(boxes[i], 1))
            faults.push_back(Name(item) + " " + Where(drawn) + " leaves its rectangle " + Where(boxes[i]));
        // Its frame: the nearest picture or box drawn before it that holds its rectangle's centre.
        const float cx = (boxes[i].x0 + boxes[i].x1) / 2, cy = (boxes[i].y0 + boxes[i].y1) / 2;
        // Walks back from the item just before the text, so the first match is the one drawn
        // closest beneath it. Testing before the decrement ends the loop at first without the
        // unsigned index wrapping below 0. A text with no match gets no frame checks.
        for (size_t f = i; f-- > first;) {
            const DrawItem& q = list[f];
            if (q.kind != DrawItem::Kind::Quad || IsCard(q) || IsChip(q) || fullScreen(f) || q.color.a <= 0 ||
                !(cx >= boxes[f].x0 && cx <= boxes[f].x1 && cy >= boxes[f].y0 && cy <= boxes[f].y1))
                continue;
            frames.push_back(f);
            std::string why;
            if (!Calm(q, boxes[f], drawn.Grown(margin), why))
                faults.push_back(Name(item) + " " + Where(drawn) + " " + why + " (" + Name(q) + " " +
                                 Where(boxes[f]) + ")");
            // (a card drawn after the frame is the popup's own picture on it, as the insurance offer shows)
            for (size_t c = first; c < f; ++c)
                if ((IsCard(list[c]) || (!q.sprite && IsChip(list[c]))) && boxes[c].Intersects(boxes[f]))
                    faults.push_back("the " + Name(q) + " behind " + Name(item) + " " + Where(boxes[f]) +
                                     " lies over a " + (IsCard(list[c]) ? "card" : "chip") + " " +
                                     Where(boxes[c]));
            break;
        }
        // Covers the whole top layer, so a card or chip drawn after the text counts as well as one
        // beneath it.
        for (size_t c = first; c < list.size(); ++c)
            if ((IsCard(list[c]) || IsChip(list[c])) && boxes[c].Intersects(drawn))
                faults.push_back(Name(item) + " " + Where(drawn) + " covers a " +
                                 (IsCard(list[c]) ? "card " : "chip ") + Where(boxes[c]));
    }
    // Two frames side by side must not overlap (the plates of two stacks); a frame inside another (a row
    // on its panel) is fine.
    std::sort(frames.begin(), frames.end());
    // Texts sharing a frame each added it, and repeats would report the same overlap several
    // times. unique drops only neighbouring equals, hence the sort.
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    for (size_t a = 0; a < frames.size(); ++a)
        for (size_t b = a + 1; b < frames.size(); ++b) {
            const Box &p = boxes[frames[a]], &q = boxes[frames[b]];
            if (p.Intersects(q) && !p.Inside(q, 0.5f) && !q.Inside(p, 0.5f))
                faults.push_back("the " + Name(list[frames[a]]) + " " + Where(p) + " and the " +
                                 Name(list[frames[b]]) + " " + Where(q) + " overlap");
        }
    // Compares the glyphs' boxes, not the rectangles: labels whose rectangles overlap pass while
    // their ink stays apart.
    for (size_t a = 0; a < inks.size(); ++a)
        for (size_t b = a + 1; b < inks.size(); ++b)
            if (inks[a].second.Intersects(inks[b].second))
                faults.push_back(Name(list[inks[a].first]) + " " + Where(inks[a].second) + " and " +
                                 Name(list[inks[b].first]) + " " + Where(inks[b].second) + " overlap");
    return faults;
}

} // namespace layout_test
