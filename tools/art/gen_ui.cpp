// Draws everything the table and the popups show besides cards and chips: the felt, shoe, discard tray,
// action buttons, score badges and marks, turn arrows, top bar, popup panels and buttons, settings, shop,
// support and terms parts, and the loading spinner. All under <out>/Blackjack/uisprite/.
// Usage: gen_ui <asset dir> <font dir>
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

using namespace art;

namespace {

std::string gOut;
const std::string kUi = "Blackjack/uisprite/";
const Rgb kGold = hex(0xE2B550);
const Rgb kGoldDark = hex(0x9A6E1E);
const Rgb kGreen = hex(0x2E8B47), kRed = hex(0xB8322E), kBlue = hex(0x2F6EB5), kAmber = hex(0xD49A1E),
          kGrey = hex(0x5E6670), kWine = hex(0x8C2F39);

void save(const Canvas& c, const std::string& path) {
    c.save(gOut, kUi + path);
}

void goldStroke(cairo_t* cr, double width) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 60);
    cairo_pattern_set_extend(g, CAIRO_EXTEND_REFLECT);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.87, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.66, 0.47, 0.16);
    cairo_set_source(cr, g);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_pattern_destroy(g);
}

// ---------------------------------------------------------------- table

// Drawn at 1x, not 2x: the felt is soft (grain, gradient), so the renderer's upscaling on larger screens
// costs little in looks, while a 2x felt is four times the pixels to decode at start-up, to hold in memory
// and to scale down on every frame the software renderer draws. It has no alpha: it is drawn without
// blending.
//
// Larger than the 1366 x 768 layout, which sits in its middle: the felt fills the whole screen at every
// aspect from 4:3 (1366 x 1024 of layout units visible) to 21:9 (1820 x 768), with no edge of its own.
void felt() {
    const double FW = 1866, FH = 1024;
    const double W = 1366, H = 768;
    Canvas c(FW, FH, 1.0, true);
    cairo_t* cr = c.cr();
    cairo_translate(cr, (FW - W) / 2, (FH - H) / 2);
    cairo_pattern_t* g = cairo_pattern_create_radial(W / 2, H * 0.45, 60, W / 2, H * 0.45, 900);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.13, 0.50, 0.29);
    cairo_pattern_add_color_stop_rgb(g, 0.55, 0.08, 0.36, 0.20);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.03, 0.17, 0.09);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);

    // felt grain: per-pixel noise plus a faint woven cross pattern
    cairo_surface_t* s = c.surface();
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int pw = cairo_image_surface_get_width(s), ph = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    Rng rng(0x7AB10FAull);
    for (int y = 0; y < ph; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < pw; ++x) {
            // sparse light and dark specks keep the PNG small while the grain stays visible
            double u = rng.uniform();
            // (at 1x: a 3-pixel weave and softer specks look as the 2x felt did once scaled down)
            double n = (u < 0.14   ? -0.025
                        : u > 0.86 ? 0.025
                                   : 0.0) +
                       (((x + y) % 3 == 0 || (x - y + 6000) % 3 == 0) ? 0.012 : 0);
            uint32_t p = row[x];
            int ch[3] = {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                         static_cast<int>(p & 0xFF)};
            for (int& v : ch)
                v = std::clamp(static_cast<int>(v * (1 + n) + 0.5), 0, 255);
            row[x] = 0xFF000000u | (ch[0] << 16) | (ch[1] << 8) | ch[2];
        }
    }
    cairo_surface_mark_dirty(s);

    // the printed arc: two pinstripes framing the payout and house rules
    const double cx = W / 2, cy = -565;
    cairo_set_line_width(cr, 2);
    for (double r : {860.0, 948.0}) {
        cairo_arc(cr, cx, cy, r, 0.20 * M_PI, 0.80 * M_PI);
        set(cr, kGold, 0.55);
        cairo_stroke(cr);
    }
    cairo_arc(cr, cx, cy, 866, 0.21 * M_PI, 0.79 * M_PI);
    set(cr, kGold, 0.25);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    // small suit marks at the ends of the rules line
    const Suit marks[4] = {Suit::Spade, Suit::Heart, Suit::Club, Suit::Diamond};
    for (int i = 0; i < 4; ++i) {
        double a = M_PI / 2 + (i < 2 ? 1 : -1) * (0.306 + 0.026 * (i % 2));
        suitFill(cr, marks[i], cx + 903 * std::cos(a), cy + 903 * std::sin(a) - 10, 16, kGold);
    }
    // the player's table edge
    cairo_arc(cr, cx, -1100, 1790, 0.3 * M_PI, 0.7 * M_PI);
    set(cr, kGold, 0.22);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    save(c, "table/felt");
}

// The printed arc's two lines, each a transparent sprite cropped to its band and laid over the felt where
// it was printed, so the table in play shows its own payout and soft-17 rule. Both lines are drawn in the
// felt's pixel space (1x) and cropped to a fixed band, which the scene places by the same numbers; a line
// whose ink would leave its band stops the build.
struct ArcBand {
    int x, y, w, h; // in the felt's pixels from its top-left corner; the scene node sits at its centre
};
constexpr ArcBand kPayBand{692, 409, 484, 60};
constexpr ArcBand kRulesBand{658, 441, 552, 56};

void arcLine(const std::string& path, const ArcBand& band, const std::function<void(cairo_t*)>& draw) {
    const double FW = 1866, FH = 1024;
    Canvas whole(FW, FH, 1.0, false);
    cairo_t* wc = whole.cr();
    cairo_translate(wc, (FW - 1366) / 2, (FH - 768) / 2);
    draw(wc);
    cairo_surface_t* ws = whole.surface();
    cairo_surface_flush(ws);
    const unsigned char* data = cairo_image_surface_get_data(ws);
    const int stride = cairo_image_surface_get_stride(ws);
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    for (int y = 0; y < FH; ++y)
        for (int x = 0; x < FW; ++x)
            if (reinterpret_cast<const uint32_t*>(data + y * stride)[x] >> 24) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x0 < band.x || y0 < band.y || x1 >= band.x + band.w || y1 >= band.y + band.h) {
        std::fprintf(stderr, "gen_ui: %s: ink %d,%d-%d,%d leaves its band\n", path.c_str(), x0, y0, x1, y1);
        std::exit(1);
    }
    Canvas c(band.w, band.h, 1.0, false);
    cairo_set_source_surface(c.cr(), ws, -band.x, -band.y);
    cairo_paint(c.cr());
    save(c, path);
}

// Centred on the arc's middle; the shadow is the same line a little lower.
void payLine(const std::string& path, const char* words) {
    arcLine(path, kPayBand, [words](cairo_t* cr) {
        const double cx = 1366 / 2.0, cy = -565;
        arcText(cr, words, Font::SerifBold, 30, cx, cy, 903, M_PI / 2, 3);
        set(cr, {0, 0, 0}, 0.25);
        cairo_fill(cr);
        cairo_save(cr);
        cairo_translate(cr, 0, -1.2);
        arcText(cr, words, Font::SerifBold, 30, cx, cy, 903, M_PI / 2, 3);
        cairo_restore(cr);
        set(cr, kGold, 0.92);
        cairo_fill(cr);
    });
}

void rulesLine(const std::string& path, const char* words) {
    arcLine(path, kRulesBand, [words](cairo_t* cr) {
        arcText(cr, words, Font::SansBold, 15, 1366 / 2.0, -565, 932, M_PI / 2, 1.6);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.62);
        cairo_fill(cr);
    });
}

void arcLines() {
    payLine("table/pays3to2", "BLACKJACK PAYS 3 TO 2");
    payLine("table/pays6to5", "BLACKJACK PAYS 6 TO 5");
    rulesLine("table/rules_s17", "DEALER STANDS ON SOFT 17  \xC2\xB7  INSURANCE PAYS 2 TO 1");
    rulesLine("table/rules_h17", "DEALER HITS SOFT 17  \xC2\xB7  INSURANCE PAYS 2 TO 1");
}

void cardBackMini(cairo_t* cr, double x, double y, double w, double h) {
    roundedRect(cr, x, y, w, h, 5);
    set(cr, hex(0xFAF7F0));
    cairo_fill_preserve(cr);
    set(cr, hex(0x6F6A62));
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    roundedRect(cr, x + 4, y + 4, w - 8, h - 8, 3);
    set(cr, hex(0x8E1630));
    cairo_fill(cr);
}

void shoe() {
    const double W = 190, H = 150;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    // body
    roundedRect(cr, 34, 18, 148, 116, 14);
    softShadow(cr, 5, 0.45);
    roundedRect(cr, 34, 14, 148, 116, 14);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 14, 0, 130);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.24, 0.26, 0.30);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.07, 0.08, 0.10);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    goldStroke(cr, 2.2);
    // smoked window over the stack of cards
    roundedRect(cr, 64, 26, 106, 92, 8);
    set(cr, hex(0x050607));
    cairo_fill(cr);
    cardBackMini(cr, 70, 32, 90, 80);
    set(cr, hex(0xE8E2D6));
    cairo_set_line_width(cr, 0.7);
    for (int i = 0; i < 7; ++i) { // edges of the cards below the top one
        cairo_move_to(cr, 161 + i * 1.2, 34 + i * 0.6);
        cairo_line_to(cr, 161 + i * 1.2, 110 + i * 0.6);
    }
    cairo_stroke(cr);
    roundedRect(cr, 64, 26, 106, 92, 8);
    cairo_pattern_t* glass = cairo_pattern_create_linear(64, 26, 170, 118);
    cairo_pattern_add_color_stop_rgba(glass, 0, 1, 1, 1, 0.16);
    cairo_pattern_add_color_stop_rgba(glass, 0.45, 1, 1, 1, 0.02);
    cairo_pattern_add_color_stop_rgba(glass, 1, 0, 0, 0, 0.25);
    cairo_set_source(cr, glass);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(glass);
    set(cr, kGold, 0.6);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // the next card sliding out of the mouth on the left
    cardBackMini(cr, 6, 42, 52, 66);
    cairo_move_to(cr, 34, 30);
    cairo_line_to(cr, 58, 36);
    cairo_line_to(cr, 58, 112);
    cairo_line_to(cr, 34, 118);
    cairo_close_path(cr);
    g = cairo_pattern_create_linear(34, 0, 58, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.05, 0.05, 0.06);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.2, 0.21, 0.24);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    goldStroke(cr, 1.6);
    // brand plate
    roundedRect(cr, 88, 121, 58, 11, 3);
    set(cr, kGold);
    cairo_fill(cr);
    set(cr, hex(0x2A1C08));
    text(cr, "TABLORA", Font::CondensedBold, 7.5, 117, 126.5);
    save(c, "table/shoe");
}

void discard() {
    const double W = 160, H = 130;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    roundedRect(cr, 8, 8, W - 16, H - 16, 12);
    softShadow(cr, 4, 0.35);
    roundedRect(cr, 8, 8, W - 16, H - 16, 12);
    set(cr, hex(0x0E1512), 0.85);
    cairo_fill_preserve(cr);
    goldStroke(cr, 2);
    roundedRect(cr, 16, 16, W - 32, H - 32, 8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.06);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, W / 2, H / 2);
        cairo_rotate(cr, (-8 + i * 5) * M_PI / 180);
        cardBackMini(cr, -36, -48 + i * 1.5, 72, 96);
        cairo_restore(cr);
    }
    save(c, "table/discard");
}

void betSpot() {
    const double S = 140;
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    cairo_arc(cr, S / 2, S / 2, S / 2 - 4, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.12);
    cairo_fill_preserve(cr);
    set(cr, kGold, 0.7);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_arc(cr, S / 2, S / 2, S / 2 - 11, 0, 2 * M_PI);
    set(cr, kGold, 0.35);
    cairo_set_line_width(cr, 1);
    double dash[2] = {6, 5};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    textPath(cr, "BET", Font::SerifBold, 22, S / 2, S / 2);
    set(cr, kGold, 0.45);
    cairo_fill(cr);
    save(c, "table/betspot");
}

// ---------------------------------------------------------------- buttons

void button(const std::string& path, double w, double h, Rgb base, const std::string& label,
            double font = 24) {
    Canvas c(w, h);
    labelledButton(c.cr(), w, h, base, label, font);
    save(c, path);
}

// An action button with its pressed and disabled faces.
void stateButton(const std::string& path, double w, double h, Rgb base, const std::string& label,
                 double font) {
    saveButtonStates(gOut, "Blackjack/uisprite/" + path, w, h,
                     [&](cairo_t* cr) { labelledButton(cr, w, h, base, label, font); });
}

void actionButtons() {
    struct B {
        const char* name;
        const char* label;
        Rgb colour;
    };
    const B buttons[] = {
        {"clear", "CLEAR", kWine},
        {"deal", "DEAL", kGreen},
        {"split", "SPLIT", kBlue},
        {"doubledown", "DOUBLE", kAmber},
        {"hit", "HIT", kGreen},
        {"stand", "STAND", kRed},
        {"clearregame", "CLEAR", kWine},
        {"rebet", "REBET", kBlue},
        {"doublebet", "DOUBLE BET", kAmber},
        {"dealregame", "DEAL", kGreen},
        {"surrender", "SURRENDER", kWine},
    };
    for (const B& b : buttons)
        stateButton("gamebutton/" + std::string(b.name), 168, 64, b.colour, b.label, 26);
    button("gamebutton/blank", 168, 64, kGreen, "");
}

// ---------------------------------------------------------------- score badges

void ribbon(const std::string& path, double w, double h, Rgb base, const std::string& label, Rgb ink) {
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    const double m = 4;
    roundedRect(cr, m, m + 1.5, w - 2 * m, h - 2 * m, 9);
    softShadow(cr, 2.5, 0.4);
    roundedRect(cr, m, m, w - 2 * m, h - 2 * m, 9);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, m, 0, h - m);
    Rgb a = lighter(base, 0.3), b = darker(base, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    goldStroke(cr, 2.2);
    roundedRect(cr, m + 3.5, m + 3.5, w - 2 * m - 7, h - 2 * m - 7, 6);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
    cairo_set_line_width(cr, 0.8);
    cairo_stroke(cr);
    double size = fitSize(cr, label, Font::SansBold, h * 0.46, w - 2 * m - 18);
    textPath(cr, label, Font::SansBold, size, w / 2, h / 2 + 1.3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    cairo_fill(cr);
    textPath(cr, label, Font::SansBold, size, w / 2, h / 2);
    set(cr, ink);
    cairo_fill(cr);
    save(c, path);
}

void badges() {
    // background of the total text: a dark pill, the engine prints the total on it (room for "10/20"
    // with air to the rim); and the plate under a chip stack's amount, taller for its digits
    auto pill = [](const std::string& path, double w, double h, double r) {
        Canvas c(w, h);
        cairo_t* cr = c.cr();
        roundedRect(cr, 4, 5.5, w - 8, h - 10, r);
        softShadow(cr, 2.5, 0.4);
        roundedRect(cr, 4, 4, w - 8, h - 10, r);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 4, 0, h - 6);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.16, 0.18, 0.22);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.04, 0.05, 0.07);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        goldStroke(cr, 2);
        save(c, path);
    };
    pill("score/badge", 124, 52, 21);
    pill("score/plate", 120, 50, 12); // squarer ends: room for "2,060" in two spots' width
    // Each outcome its own lightness too (blackjack darkest, then bust, 21, lose, win), so the badges
    // stay apart in every colour vision and in greyscale; the light ones take dark ink.
    const Rgb darkInk = hex(0x14171C);
    ribbon("score/blackjack", 170, 50, hex(0x111111), "BLACKJACK", kGold);
    ribbon("score/score21", 96, 50, hex(0x2E82BC), "21", {1, 1, 1});
    ribbon("score/win", 120, 50, hex(0xE6FFEA), "WIN", darkInk);
    ribbon("score/lose", 120, 50, hex(0xBABEC5), "LOSE", darkInk);
    ribbon("score/bust", 120, 50, hex(0xA32018), "BUST", {1, 1, 1});
    // turn arrows pointing right, towards the first card
    for (int dealer = 0; dealer < 2; ++dealer) {
        Canvas c(48, 48);
        cairo_t* cr = c.cr();
        auto path = [cr](double dy) {
            cairo_move_to(cr, 8, 12 + dy);
            cairo_line_to(cr, 24, 12 + dy);
            cairo_line_to(cr, 24, 5 + dy);
            cairo_line_to(cr, 43, 24 + dy);
            cairo_line_to(cr, 24, 43 + dy);
            cairo_line_to(cr, 24, 36 + dy);
            cairo_line_to(cr, 8, 36 + dy);
            cairo_close_path(cr);
        };
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        path(1.5);
        softShadow(cr, 2, 0.4);
        path(0);
        Rgb base = dealer ? hex(0xF2F2F2) : hex(0xF6C945);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 5, 0, 43);
        cairo_pattern_add_color_stop_rgb(g, 0, lighter(base, 0.4).r, lighter(base, 0.4).g,
                                         lighter(base, 0.4).b);
        cairo_pattern_add_color_stop_rgb(g, 1, darker(base, 0.25).r, darker(base, 0.25).g,
                                         darker(base, 0.25).b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        set(cr, darker(base, 0.6));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        save(c, dealer ? "score/dealerarrow" : "score/playerarrow");
    }
}

// ---------------------------------------------------------------- icons

void gear(cairo_t* cr, double cx, double cy, double r) {
    const int teeth = 8;
    cairo_new_sub_path(cr);
    for (int i = 0; i < teeth * 4; ++i) {
        double a = (i - 0.5) * M_PI * 2 / (teeth * 4);
        double rr = (i % 4 < 2) ? r : r * 0.76;
        cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, cx, cy, r * 0.34, 2 * M_PI, 0);
    cairo_close_path(cr);
}

void house(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy - s * 0.5);
    cairo_line_to(cr, cx + s * 0.5, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.36, cy - s * 0.02);
    cairo_line_to(cr, cx + s * 0.36, cy + s * 0.45);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.45);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.15);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.15);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.45);
    cairo_line_to(cr, cx - s * 0.36, cy + s * 0.45);
    cairo_line_to(cr, cx - s * 0.36, cy - s * 0.02);
    cairo_line_to(cr, cx - s * 0.5, cy - s * 0.02);
    cairo_close_path(cr);
}

void bag(cairo_t* cr, double cx, double cy, double s) {
    roundedRect(cr, cx - s * 0.4, cy - s * 0.2, s * 0.8, s * 0.66, s * 0.08);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - s * 0.2, s * 0.22, M_PI, 2 * M_PI);
    cairo_arc_negative(cr, cx, cy - s * 0.2, s * 0.14, 2 * M_PI, M_PI);
    cairo_close_path(cr);
}

void coin(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * M_PI);
    set(cr, hex(0x8A5E12));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.93, 0.6);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.85, 0.6, 0.12);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, cx, cy, r * 0.78, 0, 2 * M_PI);
    set(cr, hex(0xA8741A));
    cairo_set_line_width(cr, r * 0.08);
    cairo_stroke(cr);
    textPath(cr, "$", Font::SansBold, r * 1.1, cx, cy);
    set(cr, hex(0x9A6512));
    cairo_fill(cr);
}

// A round icon button of the top bar.
void iconButton(const std::string& path, int kind) {
    const double S = 64;
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    cairo_arc(cr, S / 2, S / 2 + 1.5, S / 2 - 5, 0, 2 * M_PI);
    softShadow(cr, 2.5, 0.4);
    cairo_arc(cr, S / 2, S / 2, S / 2 - 5, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 5, 0, S - 5);
    Rgb base = kind == 2 ? kGreen : hex(0x27313D);
    cairo_pattern_add_color_stop_rgb(g, 0, lighter(base, 0.25).r, lighter(base, 0.25).g,
                                     lighter(base, 0.25).b);
    cairo_pattern_add_color_stop_rgb(g, 1, darker(base, 0.3).r, darker(base, 0.3).g, darker(base, 0.3).b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    goldStroke(cr, 2.5);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    if (kind == 0)
        gear(cr, S / 2, S / 2, 17);
    else if (kind == 1)
        house(cr, S / 2, S / 2, 30);
    else
        bag(cr, S / 2, S / 2 + 1, 32);
    cairo_set_source_rgb(cr, 0.97, 0.95, 0.9);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    if (kind == 2) { // a plus on the bag
        set(cr, kGreen);
        cairo_rectangle(cr, S / 2 - 7, S / 2 + 4, 14, 3.6);
        cairo_rectangle(cr, S / 2 - 1.8, S / 2 - 1.2, 3.6, 14);
        cairo_fill(cr);
    }
    save(c, path);
}

void topBar() {
    {
        const double W = 1366, H = 72;
        Canvas c(W, H);
        cairo_t* cr = c.cr();
        cairo_rectangle(cr, 0, 0, W, H - 4);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, H);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.05, 0.06, 0.08, 0.96);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.12, 0.14, 0.17, 0.92);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_rectangle(cr, 0, H - 4, W, 1.5);
        set(cr, kGold, 0.9);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, H - 2.5, W, 2.5);
        cairo_pattern_t* s = cairo_pattern_create_linear(0, H - 2.5, 0, H);
        cairo_pattern_add_color_stop_rgba(s, 0, 0, 0, 0, 0.4);
        cairo_pattern_add_color_stop_rgba(s, 1, 0, 0, 0, 0);
        cairo_set_source(cr, s);
        cairo_fill(cr);
        cairo_pattern_destroy(s);
        save(c, "top/bar");
    }
    iconButton("top/menu_btn", 0);
    iconButton("top/home_btn", 1);
    iconButton("top/buy_btn", 2);
    {
        Canvas c(48, 48);
        coin(c.cr(), 24, 23, 20);
        save(c, "top/coin");
    }
    {
        Canvas c(300, 52);
        cairo_t* cr = c.cr();
        roundedRect(cr, 3, 4, 294, 44, 22);
        set(cr, hex(0x050607), 0.85);
        cairo_fill_preserve(cr);
        goldStroke(cr, 1.6);
        save(c, "top/coinbox");
    }
}

// ---------------------------------------------------------------- popups

void panel(const std::string& path, double W, double H, const std::string& title) {
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    const double m = 10, r = 22, header = 64;
    roundedRect(cr, m, m + 4, W - 2 * m, H - 2 * m, r);
    softShadow(cr, 8, 0.45);
    roundedRect(cr, m, m, W - 2 * m, H - 2 * m, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, m, 0, H - m);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.12, 0.16, 0.24);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.07, 0.11);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    goldStroke(cr, 3);
    roundedRect(cr, m + 6, m + 6, W - 2 * m - 12, H - 2 * m - 12, r - 6);
    set(cr, kGold, 0.3);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // header band
    cairo_save(cr);
    roundedRect(cr, m + 6, m + 6, W - 2 * m - 12, H - 2 * m - 12, r - 6);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, m + 6, W, header);
    cairo_pattern_t* hg = cairo_pattern_create_linear(0, m + 6, 0, m + 6 + header);
    cairo_pattern_add_color_stop_rgba(hg, 0, 0.55, 0.09, 0.19, 1);
    cairo_pattern_add_color_stop_rgba(hg, 1, 0.36, 0.05, 0.12, 1);
    cairo_set_source(cr, hg);
    cairo_fill(cr);
    cairo_pattern_destroy(hg);
    cairo_restore(cr);
    cairo_rectangle(cr, m + 6, m + 6 + header, W - 2 * m - 12, 1.5);
    set(cr, kGold, 0.9);
    cairo_fill(cr);
    const double ty = m + 6 + header / 2;
    if (!title.empty()) {
        textPath(cr, title, Font::SerifBold, 28, W / 2, ty + 1.5);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
        cairo_fill(cr);
        textPath(cr, title, Font::SerifBold, 28, W / 2, ty);
        cairo_pattern_t* tg = cairo_pattern_create_linear(0, ty - 14, 0, ty + 14);
        cairo_pattern_add_color_stop_rgb(tg, 0, 1.0, 0.92, 0.62);
        cairo_pattern_add_color_stop_rgb(tg, 1, 0.82, 0.6, 0.22);
        cairo_set_source(cr, tg);
        cairo_fill(cr);
        cairo_pattern_destroy(tg);
        double tw = textWidth(cr, title, Font::SerifBold, 28);
        for (int side = -1; side <= 1; side += 2)
            suitFill(cr, side < 0 ? Suit::Spade : Suit::Heart, W / 2 + side * (tw / 2 + 22), ty, 16, kGold);
    }
    save(c, path);
}

void popups() {
    panel("popup/panel", 560, 340, "");
    button("popup/ok", 200, 64, kGreen, "OK");
    button("popup/cancel", 200, 64, kGrey, "CANCEL");
    button("popup/yes", 200, 64, kGreen, "YES");
    button("popup/no", 200, 64, kRed, "NO");
    button("popup/button", 200, 64, kBlue, "");
    {
        const double S = 60;
        Canvas c(S, S);
        cairo_t* cr = c.cr();
        cairo_arc(cr, S / 2, S / 2 + 1.5, S / 2 - 5, 0, 2 * M_PI);
        softShadow(cr, 2.5, 0.4);
        cairo_arc(cr, S / 2, S / 2, S / 2 - 5, 0, 2 * M_PI);
        set(cr, hex(0xA3262F));
        cairo_fill_preserve(cr);
        goldStroke(cr, 2.5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 5);
        cairo_move_to(cr, S / 2 - 9, S / 2 - 9);
        cairo_line_to(cr, S / 2 + 9, S / 2 + 9);
        cairo_move_to(cr, S / 2 + 9, S / 2 - 9);
        cairo_line_to(cr, S / 2 - 9, S / 2 + 9);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_stroke(cr);
        save(c, "popup/close");
    }

    // insurance
    panel("insurance/panel", 600, 420, "INSURANCE");
    {
        Canvas c(420, 40);
        cairo_t* cr = c.cr();
        set(cr, kGold);
        text(cr, "INSURANCE PAYS 2 TO 1", Font::SansBold, 20, 210, 20);
        save(c, "insurance/rule");
    }
    button("insurance/yes_btn", 200, 64, kGreen, "INSURE");
    button("insurance/no_btn", 200, 64, kRed, "NO THANKS", 22);

    // settings
    panel("setting/panel", 600, 660, "SETTINGS");
    for (int on = 0; on < 2; ++on) {
        const double W = 260, H = 72;
        Canvas c(W, H);
        cairo_t* cr = c.cr();
        labelledButton(cr, W, H, on ? kGreen : kGrey, "");
        // speaker
        const double sx = 46, sy = H / 2 - 0.5;
        cairo_move_to(cr, sx - 12, sy - 6);
        cairo_line_to(cr, sx - 5, sy - 6);
        cairo_line_to(cr, sx + 4, sy - 14);
        cairo_line_to(cr, sx + 4, sy + 14);
        cairo_line_to(cr, sx - 5, sy + 6);
        cairo_line_to(cr, sx - 12, sy + 6);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        cairo_set_line_width(cr, 2.6);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        if (on) {
            cairo_arc(cr, sx + 4, sy, 9, -0.8, 0.8);
            cairo_stroke(cr);
            cairo_arc(cr, sx + 4, sy, 15, -0.8, 0.8);
            cairo_stroke(cr);
        } else {
            cairo_move_to(cr, sx + 10, sy - 7);
            cairo_line_to(cr, sx + 22, sy + 7);
            cairo_move_to(cr, sx + 22, sy - 7);
            cairo_line_to(cr, sx + 10, sy + 7);
            cairo_stroke(cr);
        }
        std::string label = on ? "SOUND ON" : "SOUND OFF";
        textPath(cr, label, Font::CondensedBold, 24, 156, sy + 1.4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_fill(cr);
        textPath(cr, label, Font::CondensedBold, 24, 156, sy);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        save(c, on ? "setting/sndon" : "setting/sndoff");
    }
    // the music switch beside it: a pair of quavers, struck through while off
    for (int on = 0; on < 2; ++on) {
        const double W = 260, H = 72;
        Canvas c(W, H);
        cairo_t* cr = c.cr();
        labelledButton(cr, W, H, on ? kGreen : kGrey, "");
        const double sx = 40, sy = H / 2 - 0.5;
        cairo_set_source_rgb(cr, 1, 1, 1);
        for (double dx : {0.0, 16.0}) {
            cairo_save(cr);
            cairo_translate(cr, sx + dx, sy + 9);
            cairo_scale(cr, 1.3, 1.0);
            cairo_arc(cr, 0, 0, 4.6, 0, 2 * M_PI);
            cairo_restore(cr);
            cairo_fill(cr);
        }
        cairo_set_line_width(cr, 2.4);
        cairo_move_to(cr, sx + 5.4, sy + 9);
        cairo_line_to(cr, sx + 5.4, sy - 12);
        cairo_line_to(cr, sx + 21.4, sy - 15);
        cairo_line_to(cr, sx + 21.4, sy + 9);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, sx + 5.4, sy - 10.5);
        cairo_line_to(cr, sx + 21.4, sy - 13.5);
        cairo_stroke(cr);
        if (!on) {
            cairo_set_line_width(cr, 2.6);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(cr, sx - 6, sy + 16);
            cairo_line_to(cr, sx + 30, sy - 18);
            cairo_stroke(cr);
        }
        std::string label = on ? "MUSIC ON" : "MUSIC OFF";
        textPath(cr, label, Font::CondensedBold, 24, 156, sy + 1.4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.4);
        cairo_fill(cr);
        textPath(cr, label, Font::CondensedBold, 24, 156, sy);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill(cr);
        save(c, on ? "setting/muson" : "setting/musoff");
    }
    button("setting/supportbtn", 260, 72, kBlue, "SUPPORT");
    // fast play: the same two faces as the sound switch, and the rules behind a button
    button("setting/faston", 260, 72, kGreen, "FAST PLAY ON");
    button("setting/fastoff", 260, 72, kGrey, "FAST PLAY OFF");
    button("setting/rulesbtn", 260, 72, kBlue, "HOW TO PLAY");
    // what the table shows: the coach and the sealed deck, switched like fast play; the statistics
    button("setting/coachon", 260, 72, kGreen, "COACH ON");
    button("setting/coachoff", 260, 72, kGrey, "COACH OFF");
    button("setting/sealon", 260, 72, kGreen, "DECK SEAL ON");
    button("setting/sealoff", 260, 72, kGrey, "DECK SEAL OFF");
    button("setting/statsbtn", 260, 72, kBlue, "STATISTICS");
    // the last row holds three: the terms, accessibility and the decision drill
    button("setting/termsbtn", 176, 60, kBlue, "TERMS");
    panel("setting/rulespanel", 1000, 660, "HOW TO PLAY");
    // accessibility: the page behind its button, and the faces of its three switches
    button("setting/accessbtn", 176, 60, kBlue, "ACCESSIBILITY");
    button("setting/drillbtn", 176, 60, kBlue, "DRILL");
    // the decision drill: its page and the five plays, each with its pressed and disabled faces
    panel("drill/panel", 1100, 660, "DECISION DRILL");
    // the drill's tally in the statistics: a button beside the title and its page
    button("stats/drillbtn", 220, 60, kBlue, "DRILL TALLY");
    panel("stats/drillpanel", 1000, 600, "DRILL TALLY");
    {
        struct B {
            const char* name;
            const char* label;
            Rgb colour;
        };
        const B plays[] = {{"hit", "HIT", kGreen},
                           {"stand", "STAND", kRed},
                           {"double", "DOUBLE", kAmber},
                           {"split", "SPLIT", kBlue},
                           {"surrender", "SURRENDER", kWine}};
        for (const B& b : plays)
            stateButton("drill/" + std::string(b.name), 188, 72, b.colour, b.label, 26);
    }
    panel("setting/accesspanel", 760, 600, "ACCESSIBILITY");
    button("setting/deck2", 320, 72, kGrey, "FOUR COLOURS OFF");
    button("setting/deck4", 320, 72, kGreen, "FOUR COLOURS ON");
    button("setting/text100", 320, 72, kGrey, "TEXT SIZE 100 %");
    button("setting/text150", 320, 72, kGreen, "TEXT SIZE 150 %");
    button("setting/text200", 320, 72, kGreen, "TEXT SIZE 200 %");
    button("setting/calmoff", 320, 72, kGrey, "CALM MOTION OFF");
    button("setting/calmon", 320, 72, kGreen, "CALM MOTION ON");
    // zero credit: the free refill and the way to the shop
    button("freechips/claim", 280, 72, kGreen, "FREE 1,000");
    button("freechips/claim_disabled", 280, 72, kGrey, "FREE 1,000");
    button("freechips/shop", 280, 72, kBlue, "SHOP");
    panel("freechips/panel", 700, 280, "");

    // shop
    panel("shop/panel", 680, 560, "SHOP");
    {
        const double W = 600, H = 96;
        Canvas c(W, H);
        cairo_t* cr = c.cr();
        roundedRect(cr, 3, 3, W - 6, H - 6, 14);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.07);
        cairo_fill_preserve(cr);
        set(cr, kGold, 0.45);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        save(c, "shop/item");
    }
    for (int pack = 0; pack < 4; ++pack) {
        const double S = 88;
        Canvas c(S, S);
        cairo_t* cr = c.cr();
        // glow
        cairo_arc(cr, S / 2, S / 2, S / 2 - 2, 0, 2 * M_PI);
        cairo_pattern_t* g = cairo_pattern_create_radial(S / 2, S / 2, 4, S / 2, S / 2, S / 2);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.4, 0.35 + pack * 0.1);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.4, 0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        // stacks of chips: more and richer for bigger packs
        const int stacks = pack + 1;
        const int chipIndex[4] = {4, 5, 6, 7};
        for (int s = 0; s < stacks; ++s) {
            const double spread[4] = {0, 30, 24, 18};
            const double radius[4] = {26, 22, 19, 17};
            double x = S / 2 + (s - (stacks - 1) / 2.0) * spread[pack];
            int height = 3 + pack + (s % 2);
            for (int k = 0; k < height; ++k) {
                double y = S - 24 - k * 6.5 - (s % 2) * 4;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, 1, 0.5);
                chip(cr, kChips[chipIndex[(s + k) % (pack + 1)]], 0, 0, radius[pack]);
                cairo_restore(cr);
            }
        }
        if (pack == 3) {
            star(cr, S - 16, 16, 10, 4, 5);
            set(cr, hex(0xFFF1B0));
            cairo_fill(cr);
        }
        save(c, "shop/icon" + std::to_string(pack + 1));
    }
    button("shop/buybtn", 160, 60, kGreen, "BUY");

    // support form
    panel("support/panel", 620, 500, "SUPPORT");
    for (int tall = 0; tall < 2; ++tall) {
        const double W = 500, H = tall ? 180 : 56;
        Canvas c(W, H);
        cairo_t* cr = c.cr();
        roundedRect(cr, 2, 2, W - 4, H - 4, 10);
        set(cr, hex(0xF6F3EC));
        cairo_fill_preserve(cr);
        set(cr, hex(0x8F8A80));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        roundedRect(cr, 4, 4, W - 8, 8, 4);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.06);
        cairo_fill(cr);
        save(c, tall ? "support/inputarea" : "support/input");
    }
    button("support/send_btn", 200, 64, kGreen, "SEND");

    // terms dialog
    panel("term/panel", 1100, 740, "TERMS & PRIVACY");
    {
        const double W = 1000, H = 160;
        Canvas c(W, H);
        cairo_t* cr = c.cr();
        roundedRect(cr, 2, 2, W - 4, H - 4, 10);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
        cairo_fill_preserve(cr);
        set(cr, kGold, 0.4);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        save(c, "term/textbox");
    }
    for (int on = 0; on < 2; ++on) {
        const double S = 44;
        Canvas c(S, S);
        cairo_t* cr = c.cr();
        roundedRect(cr, 4, 5, S - 8, S - 8, 7);
        softShadow(cr, 1.5, 0.35);
        roundedRect(cr, 4, 4, S - 8, S - 8, 7);
        set(cr, on ? kGreen : hex(0xF3F0E8));
        cairo_fill_preserve(cr);
        set(cr, on ? darker(kGreen, 0.4) : hex(0x8F8A80));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (on) {
            cairo_move_to(cr, 12, 22);
            cairo_line_to(cr, 19.5, 30);
            cairo_line_to(cr, 33, 13);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_set_line_width(cr, 4.5);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
        save(c, on ? "term/check_on" : "term/check_off");
    }
    button("term/view_btn", 150, 52, kBlue, "VIEW", 22);
    button("term/ok_btn", 220, 64, kGreen, "ACCEPT");

    // loading spinner: twelve spokes fading round the circle; the engine turns it
    {
        const double S = 96;
        Canvas c(S, S);
        cairo_t* cr = c.cr();
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 7);
        for (int i = 0; i < 12; ++i) {
            double a = -M_PI / 2 + i * M_PI / 6;
            cairo_move_to(cr, S / 2 + 22 * std::cos(a), S / 2 + 22 * std::sin(a));
            cairo_line_to(cr, S / 2 + 40 * std::cos(a), S / 2 + 40 * std::sin(a));
            set(cr, i == 0 ? hex(0xFFE9A8) : kGold, 1.0 - i * 0.072);
            cairo_stroke(cr);
        }
        save(c, "loading/spinner");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <asset dir> <font dir>\n", argv[0]);
        return 2;
    }
    gOut = argv[1];
    initFonts(argv[2]);
    felt();
    arcLines();
    shoe();
    discard();
    betSpot();
    actionButtons();
    badges();
    topBar();
    popups();
    return 0;
}
