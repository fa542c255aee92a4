// Draws the desktop store's own confirmation sheet: a light system-style sheet (unlike the game's dark
// popups, so the player sees that the store, not the game, asks), its Buy and Cancel buttons and the store
// badge. All under <out>/store/. Usage: gen_store <asset dir> <font dir>
#include "Art.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace art;

namespace {

std::string gOut;

void sheet() {
    const double W = 560, H = 330, m = 12, r = 26;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    roundedRect(cr, m, m + 6, W - 2 * m, H - 2 * m, r);
    softShadow(cr, 10, 0.35);
    roundedRect(cr, m, m, W - 2 * m, H - 2 * m, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, m, 0, H - m);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.98, 0.99);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.92, 0.92, 0.95);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, hex(0xC7C7CC));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // grab handle and the rule under the header
    roundedRect(cr, W / 2 - 24, m + 8, 48, 5, 2.5);
    set(cr, hex(0xC7C7CC));
    cairo_fill(cr);
    cairo_rectangle(cr, m + 20, m + 70, W - 2 * m - 40, 1);
    set(cr, hex(0xD1D1D6));
    cairo_fill(cr);
    c.save(gOut, "store/sheet");
}

void pill(const std::string& path, Rgb fill, Rgb rim) {
    const double W = 220, H = 60;
    Canvas c(W, H);
    cairo_t* cr = c.cr();
    roundedRect(cr, 3, 3, W - 6, H - 6, (H - 6) / 2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 3, 0, H - 3);
    cairo_pattern_add_color_stop_rgb(g, 0, lighter(fill, 0.12).r, lighter(fill, 0.12).g,
                                     lighter(fill, 0.12).b);
    cairo_pattern_add_color_stop_rgb(g, 1, fill.r, fill.g, fill.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    set(cr, rim);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    c.save(gOut, path);
}

void badge() {
    // A shopping bag on a blue rounded square: the store's mark in the sheet's header.
    const double S = 48;
    Canvas c(S, S);
    cairo_t* cr = c.cr();
    roundedRect(cr, 2, 2, S - 4, S - 4, 11);
    set(cr, hex(0x0A84FF));
    cairo_fill(cr);
    roundedRect(cr, 13, 18, 22, 19, 3);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, S / 2, 18, 6, M_PI, 2 * M_PI);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    c.save(gOut, "store/badge");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <asset dir> <font dir>\n", argv[0]);
        return 2;
    }
    gOut = argv[1];
    initFonts(argv[2]);
    sheet();
    pill("store/buy", hex(0x0A84FF), hex(0x0060DF));
    pill("store/cancel", hex(0xE5E5EA), hex(0xC7C7CC));
    badge();
    return 0;
}
