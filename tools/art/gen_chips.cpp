// Draws the twelve chip sprites of the chip stacks (Blackjack/uisprite/betting/chip*), the larger chip
// buttons of the betting panel and its two level buttons (Blackjack/uisprite/betbutton/*).
// Usage: gen_chips <asset dir> <font dir>
#include "Art.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace art;

namespace {

void levelFace(cairo_t* cr, bool up) {
    const double s = 64;
    cairo_arc(cr, s / 2, s / 2 + 1.5, s / 2 - 4, 0, 2 * M_PI);
    softShadow(cr, 2.5, 0.35);
    cairo_arc(cr, s / 2, s / 2, s / 2 - 4, 0, 2 * M_PI);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 4, 0, s - 4);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.98, 0.86, 0.48);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.62, 0.42, 0.12);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, s / 2, s / 2, s / 2 - 8, 0, 2 * M_PI);
    g = cairo_pattern_create_linear(0, 8, 0, s - 8);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.16, 0.2, 0.24);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.07, 0.09);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // chevron
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2 + (up ? 2 : -2));
    if (!up)
        cairo_rotate(cr, M_PI);
    cairo_move_to(cr, -12, 5);
    cairo_line_to(cr, 0, -8);
    cairo_line_to(cr, 12, 5);
    cairo_restore(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, 6);
    set(cr, hex(0xF7D57A));
    cairo_stroke(cr);
    // sheen
    cairo_arc(cr, s / 2, s / 2, s / 2 - 9, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_fill(cr);
}

void levelButton(const std::string& out, const std::string& name, bool up) {
    saveButtonStates(out, "Blackjack/uisprite/betbutton/" + name, 64, 64,
                     [&](cairo_t* cr) { levelFace(cr, up); });
}

// A stack chip seen at a slant: the face squashed into an ellipse over a rim band of `kRim` units, so
// chips drawn kRim apart (scaled with the sprite) read as one stack.
constexpr double kRim = 7;
void stackChip(cairo_t* cr, const ChipStyle& style) {
    const double r = 30, k = 0.6, cx = 32, cy = 32 - kRim / 2;
    const Rgb base = hex(style.base), stripe = hex(style.stripe);
    auto ellipse = [&](double y) {
        cairo_save(cr);
        cairo_translate(cr, cx, y);
        cairo_scale(cr, 1, k);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
    };
    // rim: the lower half of the cylinder
    ellipse(cy + kRim);
    cairo_rectangle(cr, cx - r, cy, 2 * r, kRim);
    set(cr, darker(base, 0.35));
    cairo_fill(cr);
    // the edge inlays where they come round the front
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3 + M_PI / 6;
        const double x = r * std::cos(a), w = r * 0.34 * std::sin(a);
        if (w <= 0.5)
            continue;
        const double y = cy + r * k * std::sin(a);
        cairo_rectangle(cr, cx + x - w / 2, y, w, kRim);
    }
    set(cr, darker(stripe, 0.2));
    cairo_fill(cr);
    // the face
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1, k);
    chip(cr, style, 0, 0, r);
    cairo_restore(cr);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <asset dir> <font dir>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    initFonts(argv[2]);
    for (const ChipStyle& style : kChips) {
        {
            Canvas c(64, 64);
            stackChip(c.cr(), style);
            c.save(out, std::string("Blackjack/uisprite/betting/") + style.name);
        }
        // the chip button: a larger chip with a soft shadow under it, in its three states
        saveButtonStates(out, std::string("Blackjack/uisprite/betbutton/") + style.name, 96, 96,
                         [&](cairo_t* cr) {
                             cairo_arc(cr, 48, 50.5, 42, 0, 2 * M_PI);
                             softShadow(cr, 3, 0.4);
                             chip(cr, style, 48, 48, 42);
                         });
    }
    levelButton(out, "betup", true);
    levelButton(out, "betdown", false);
    return 0;
}
