// Lays every generated card, chip, button, badge and popup part out on one review image, plus a mock-up
// of the table with cards, chips and badges at their places, at logical size (one pixel per unit).
// Usage: contact_sheet <asset dir> <output png> <font dir>
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace art;
namespace fs = std::filesystem;

namespace {

// Set once by main from the first argument. load and listUnder both build their paths on it, so it
// must be filled before either runs.
std::string gAssets;
const double kWidth = 1500;

// A plain holder with no destructor: whoever calls load must destroy s with cairo_surface_destroy.
struct Image {
    cairo_surface_t* s = nullptr;
    double w = 0, h = 0; // logical size
};

// On failure cairo hands back an error surface rather than null, so the status is what gets
// tested. A sprite that can't be read ends the program with code 1, so callers use the result
// unchecked.
Image load(const std::string& resourcePath) {
    std::string file = gAssets + "/" + resourcePath + ".png";
    Image img;
    img.s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(img.s) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "contact sheet: cannot read %s\n", file.c_str());
        std::exit(1);
    }
    // Files hold kScale pixels per unit: a PNG 200 pixels wide gives w = 100.
    img.w = cairo_image_surface_get_width(img.s) / kScale;
    img.h = cairo_image_surface_get_height(img.s) / kScale;
    return img;
}

// Draws a sprite with its centre at (x, y), scaled and turned (degrees) like a scene node.
void draw(cairo_t* cr, const std::string& path, double x, double y, double scale = 1, double degrees = 0) {
    Image img = load(path);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // With y pointing down, a positive angle turns the sprite clockwise.
    cairo_rotate(cr, degrees * M_PI / 180);
    // From here one user unit is one bitmap pixel times scale / kScale, so at scale 1 a 200-pixel
    // bitmap covers 100 units.
    cairo_scale(cr, scale / kScale, scale / kScale);
    // The offset is in bitmap pixels because the scaling is already in force; minus half the pixel
    // size puts the sprite's centre on the translated origin.
    cairo_set_source_surface(cr, img.s, -img.w * kScale / 2, -img.h * kScale / 2);
    // The filter belongs to the current source pattern, so it has to be set after the source
    // surface.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(img.s);
}

void heading(cairo_t* cr, const std::string& s, double y) {
    cairo_set_source_rgb(cr, 0.95, 0.85, 0.55);
    text(cr, s, Font::SansBold, 18, 20, y, Align::Left);
}

void label(cairo_t* cr, const std::string& s, double x, double y) {
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    text(cr, s, Font::Condensed, 10, x, y);
}

// A row of sprites, left to right, wrapping; returns the y below the last row.
double gallery(cairo_t* cr, const std::vector<std::string>& paths, double y, const std::string& prefix) {
    // x is the left edge of the next sprite, y the top of the current row, and rowH the tallest
    // sprite placed in that row so far.
    double x = 20, rowH = 0;
    for (const std::string& p : paths) {
        // Loaded here only to learn the size; draw reads the file again itself.
        Image img = load(p);
        // Shrinks wide sprites to 260 units and never enlarges: a width of 520 gives 0.5, a width
        // of 100 stays at 1.
        double scale = std::min(1.0, 260 / img.w);
        double w = img.w * scale, h = img.h * scale;
        cairo_surface_destroy(img.s);
        // Wraps before the sprite would cross the right margin at 1480. Widths are capped at 260,
        // so a row always takes at least one sprite.
        if (x + w > kWidth - 20) {
            x = 20;
            y += rowH + 26;
            rowH = 0;
        }
        draw(cr, p, x + w / 2, y + h / 2, scale);
        // The prefix is cut off by length alone, so each path must be at least as long as prefix,
        // or substr throws.
        label(cr, p.substr(prefix.size()), x + w / 2, y + h + 9);
        // Advances by at least 60 plus the gap, so labels under tiny sprites keep apart: a 30-wide
        // sprite moves x by 74.
        x += std::max(w, 60.0) + 14;
        rowH = std::max(rowH, h);
    }
    return y + rowH + 34;
}

std::vector<std::string> listUnder(const std::string& folder, const std::vector<std::string>& skip) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(gAssets + "/" + folder)) {
        // Canvas::save also writes a .bmp or .qoi beside each PNG; this keeps one entry per
        // sprite.
        if (e.path().extension() != ".png")
            continue;
        // Yields the form load expects: relative to gAssets, forward slashes, no extension.
        std::string rel = fs::relative(e.path(), gAssets).replace_extension("").generic_string();
        bool skipped = false;
        // A match at position 0 makes this a prefix test, so one skip entry covers a whole folder
        // or a single sprite.
        for (const std::string& s : skip)
            skipped = skipped || rel.rfind(s, 0) == 0;
        if (!skipped)
            out.push_back(rel);
    }
    // Directory iteration has no defined order; sorting keeps the sheet the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// The table as the scene shows it: 1366 x 768 with the origin at the centre and y up, drawn at full size.
double tableMockup(cairo_t* cr, double top) {
    const double s = 1.0, ox = 20 + 683 * s, oy = top + 384 * s;
    // Turns scene coordinates into sheet ones: y is flipped and the angle negated, so y = 348
    // lands 36 below top and positive degrees turn counter-clockwise.
    auto at = [&](const std::string& path, double x, double y, double scale = 1, double deg = 0) {
        draw(cr, path, ox + x * s, oy - y * s, scale * s, -deg);
    };
    const std::string ui = "Blackjack/uisprite/", card = "Blackjack/gamesprite/card/";
    // load halves the size of this 1x picture too, so kScale cancels that. It comes first because
    // later sprites paint over it.
    at(ui + "table/felt", 0, 0, kScale); // drawn at 1x
    at(ui + "table/pays3to2", 1, 73,
       kScale); // the arc's lines of the default table, where the scene has them
    at(ui + "table/rules_s17", 1, 43, kScale);
    at(ui + "top/bar", 0, 348);
    at(ui + "top/menu_btn", -640, 348);
    at(ui + "top/home_btn", -570, 348);
    at(ui + "top/coinbox", 0, 348);
    at(ui + "top/coin", -120, 348);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Text bypasses the at helper, so the origin and the y flip are applied by hand.
    text(cr, "12,500", Font::SansBold, 24 * s, ox + 10 * s, oy - 348 * s);
    at(ui + "top/buy_btn", 640, 348);
    at(ui + "table/shoe", 600, 215, 1, 0);
    at(ui + "table/discard", -561, 270, 1, 0);
    at(card + "back", -561, 297, 1.2, 65);
    const char* dealer[2] = {"SK", "back"};
    for (int i = 0; i < 2; ++i)
        at(card + dealer[i], -35 + i * 70, 178, 1.2);
    const char* player[3] = {"HA", "D10", "C7"};
    for (int i = 0; i < 3; ++i)
        at(card + player[i], -70 + i * 70, -162, 1.2);
    at(ui + "score/badge", -175, 178);
    cairo_set_source_rgb(cr, 1, 1, 1);
    text(cr, "10", Font::SansBold, 22 * s, ox - 175 * s, oy - 178 * s);
    at(ui + "score/blackjack", -205, -162);
    at(ui + "score/playerarrow", -150, -100);
    at(ui + "table/betspot", 0, -40);
    for (int k = 0; k < 5; ++k)
        at("Blackjack/uisprite/betting/chip100", 0, -40 + k * 4);
    at("Blackjack/uisprite/betting/chip25", 80, -40);
    const char* buttons[4] = {"split", "doubledown", "hit", "stand"};
    for (int i = 0; i < 4; ++i)
        at(ui + "gamebutton/" + buttons[i], 250 + i * 110 - 165, -340, 0.62);
    const char* chips[4] = {"chip10", "chip25", "chip100", "chip500"};
    at(ui + "betbutton/betdown", -620, -340, 0.8);
    for (int i = 0; i < 4; ++i)
        at(ui + "betbutton/" + chips[i], -540 + i * 84, -340, 0.85);
    at(ui + "betbutton/betup", -200, -340, 0.8);
    return top + 768 * s + 20;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s <asset dir> <output png> <font dir>\n", argv[0]);
        return 2;
    }
    gAssets = argv[1];
    // Must come before the first heading or label, which need the loaded faces.
    initFonts(argv[3]);
    // Height of the working surface; the real length is known only after layout, and the result is
    // cropped to it below.
    const double maxH = 4000;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth), static_cast<int>(maxH));
    cairo_t* cr = cairo_create(sheet);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_set_source_rgb(cr, 0.07, 0.2, 0.13);
    cairo_paint(cr);

    double y = 20;
    heading(cr, "Table", y);
    y = tableMockup(cr, y + 20);

    heading(cr, "Cards", y);
    y += 20;
    const char suits[4] = {'S', 'D', 'C', 'H'};
    const char* ranks[13] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    for (int su = 0; su < 4; ++su) {
        for (int r = 0; r < 13; ++r) {
            // Suit letter first, then rank, as in "S10" or "HA".
            std::string name = std::string(1, suits[su]) + ranks[r];
            draw(cr, "Blackjack/gamesprite/card/" + name, 20 + 50 + r * 106, y + 70);
        }
        y += 150;
    }
    draw(cr, "Blackjack/gamesprite/card/back", 70, y + 70);
    // a fanned hand at table scale and spacing
    const char* fan[5] = {"S10", "HQ", "D9", "CA", "H2"};
    for (int i = 0; i < 5; ++i)
        draw(cr, std::string("Blackjack/gamesprite/card/") + fan[i], 260 + i * 70, y + 84, 1.2);
    y += 190;

    heading(cr, "Chips", y);
    y += 20;
    for (int i = 0; i < 12; ++i) {
        draw(cr, std::string("Blackjack/uisprite/betting/") + kChips[i].name, 20 + 36 + i * 76, y + 36);
        label(cr, kChips[i].name, 20 + 36 + i * 76, y + 80);
    }
    // Here y points down, so subtracting k * 4 raises each chip, the reverse of the sign used in
    // tableMockup.
    for (int k = 0; k < 10; ++k) // a stack of ten
        draw(cr, "Blackjack/uisprite/betting/chip5k", 1000 + 36, y + 60 - k * 4);
    for (int k = 0; k < 4; ++k)
        draw(cr, "Blackjack/uisprite/betting/chip1m", 1100 + 36, y + 60 - k * 4);
    y += 100;
    // Listed by hand to keep value order; the sorted listing would put chip100 before chip25.
    std::vector<std::string> betButtons = {"Blackjack/uisprite/betbutton/betdown",
                                           "Blackjack/uisprite/betbutton/betup"};
    for (const ChipStyle& c : kChips)
        betButtons.push_back(std::string("Blackjack/uisprite/betbutton/") + c.name);
    y = gallery(cr, betButtons, y, "Blackjack/uisprite/");

    heading(cr, "Buttons, badges and popups", y);
    y += 24;
    // Leaves out what is already shown above: both chip folders and the felt.
    y = gallery(cr,
                listUnder("Blackjack/uisprite", {"Blackjack/uisprite/betting", "Blackjack/uisprite/betbutton",
                                                 "Blackjack/uisprite/table/felt"}),
                y, "Blackjack/uisprite/");

    cairo_destroy(cr);
    // Keeps 10 units below the last row, capped at the working height: y = 3200.4 gives 3210,
    // while y = 3995 gives 4000.
    const int used = static_cast<int>(std::min(maxH, y + 10));
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(kWidth), used);
    cairo_t* oc = cairo_create(out);
    cairo_set_source_surface(oc, sheet, 0, 0);
    cairo_paint(oc);
    cairo_destroy(oc);
    fs::path file(argv[2]);
    // A bare file name has an empty parent path, which must not go to create_directories.
    if (file.has_parent_path())
        fs::create_directories(file.parent_path());
    if (cairo_surface_write_to_png(out, argv[2]) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    cairo_surface_destroy(out);
    cairo_surface_destroy(sheet);
    return 0;
}
