#pragma once
// Shared drawing helpers of the art generators: canvases authored at 2x, the bundled fonts, shapes, text
// and deterministic PNG output.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace art {

// Every sprite is drawn in logical units on a canvas of twice the pixels.
constexpr double kScale = 2.0;

struct Rgb {
    double r, g, b;
};
Rgb hex(uint32_t rgb);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t); // towards white
Rgb darker(Rgb c, double t);  // towards black
void set(cairo_t* cr, Rgb c, double alpha = 1.0);

class Canvas {
public:
    // scale: pixels per logical unit (kScale for sprites; a soft full-screen texture may use less).
    // opaque: no alpha channel (the PNG is RGB), for images without a transparent pixel.
    Canvas(double logicalW, double logicalH, double scale = kScale, bool opaque = false);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return mCr; }
    cairo_surface_t* surface() const { return mSurface; }
    double w() const { return mW; }
    double h() const { return mH; }
    // Writes <outDir>/<resourcePath>.png, making the folders, and the same pixels in the form the game
    // loads quickly: <resourcePath>.bmp for an opaque canvas (32-bit, the window's layout), .qoi otherwise.
    void save(const std::string& outDir, const std::string& resourcePath) const;

private:
    double mW, mH;
    cairo_surface_t* mSurface;
    cairo_t* mCr;
};

enum class Font { Sans, SansBold, Condensed, CondensedBold, SerifBold };
// Loads the DejaVu faces from the font folder once; aborts the program when one is missing.
void initFonts(const std::string& fontDir);
void useFont(cairo_t* cr, Font font, double size);

enum class Align { Left, Center, Right };
// Draws text whose ink box is centred vertically on cy; x is the left edge, centre or right edge.
void text(cairo_t* cr, const std::string& s, Font font, double size, double x, double cy,
          Align align = Align::Center);
// Adds the same text as a path (for outlines, gradients, shadows).
void textPath(cairo_t* cr, const std::string& s, Font font, double size, double x, double cy,
              Align align = Align::Center);
// Ink width of a text.
double textWidth(cairo_t* cr, const std::string& s, Font font, double size);
// Largest size (at most maxSize) at which the text fits in maxWidth.
double fitSize(cairo_t* cr, const std::string& s, Font font, double maxSize, double maxWidth);
// Text along a circle arc (centre cx, cy, radius r), centred on the angle mid (radians, 0 = +x, y down);
// glyphs stand upright for an arc below the centre.
void arcText(cairo_t* cr, const std::string& s, Font font, double size, double cx, double cy, double r,
             double mid, double letterSpacing = 0);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void star(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rot = 0);

enum class Suit { Spade, Diamond, Club, Heart };
// A suit symbol filling a box of height size centred on (cx, cy); flipped draws it upside down.
void suitPath(cairo_t* cr, Suit suit, double cx, double cy, double size, bool flipped = false);
void suitFill(cairo_t* cr, Suit suit, double cx, double cy, double size, Rgb colour, bool flipped = false);

// Soft drop shadow of the current path's shape, drawn as a few widening translucent strokes.
void softShadow(cairo_t* cr, double spread, double alpha);

// Glossy button face: rounded pill with a vertical gradient, rim and top sheen.
void buttonFace(cairo_t* cr, double x, double y, double w, double h, Rgb base, double radius);
// Button face plus a centred label with a dark embossed shadow.
void labelledButton(cairo_t* cr, double w, double h, Rgb base, const std::string& label, double maxFont = 24);

// A control's face in its three states, saved as path, path + "_pressed" and path + "_disabled": the
// pressed face sinks (down, a little smaller, darker), the disabled one is flat grey and faded, so each
// state reads at a glance without relying on a tint.
void saveButtonStates(const std::string& outDir, const std::string& path, double w, double h,
                      const std::function<void(cairo_t*)>& draw);

// Deterministic pseudo-random numbers (xorshift64*).
class Rng {
public:
    explicit Rng(uint64_t seed) : mState(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t next();
    double uniform(); // [0, 1)
private:
    uint64_t mState;
};

} // namespace art

namespace art {

// The twelve chip denominations in value order, with the resource name, the printed label and colours.
struct ChipStyle {
    const char* name;  // "chip10" ... "chip10m"
    const char* label; // "10" ... "10M"
    uint32_t base, stripe;
};
extern const ChipStyle kChips[12];
// A casino chip seen from above, centred on (cx, cy).
void chip(cairo_t* cr, const ChipStyle& style, double cx, double cy, double radius);

} // namespace art
