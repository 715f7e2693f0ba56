// The picture generator: palette, drawing primitives, and one procedure per picture.
// Everything is drawn straight in palette indexes, from one seeded generator, so every build
// writes the same bytes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/display.h"
#include "tools/assetgen/picture_tables.h"

// ---- palette (palette.cpp)
enum Ramp : uint8_t {
    RAMP_GREY, RAMP_ROCK, RAMP_EARTH, RAMP_SNOW, RAMP_RED, RAMP_PURPLE, RAMP_FOLIAGE, RAMP_SKIN,
    RAMP_METAL, RAMP_FIRE, RAMP_WATER, RAMP_WOOD, RAMP_BLOOD, RAMP_SLIME, RAMP_GHOST, RAMP_NIGHT,
    RAMP_COUNT
};
extern PaletteColour gamePalette[256];
void buildPalette();
uint8_t shade(Ramp ramp, double t);                          // t from 0 (darkest) to 1 (lightest)
uint8_t shadeDithered(Ramp ramp, double t, int x, int y);    // ordered dither between neighbours
double rampPosition(uint8_t index);                          // 0..1 inside its ramp, 1 outside ramps
constexpr uint8_t INK = 1;                                   // outlines: the darkest grey, never black

// ---- seeded randomness (canvas.cpp)
struct Rng { uint32_t state; };
uint32_t nextRandom(Rng& rng);
double uniform(Rng& rng);                                    // 0 <= u < 1
double uniform(Rng& rng, double low, double high);
int randomBelow(Rng& rng, int n);
double valueNoise(double x, double y, uint32_t seed);        // smooth, 0..1
double fractalNoise(double x, double y, uint32_t seed, int octaves);

// ---- canvases and primitives (canvas.cpp)
struct Canvas {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;                             // top row first
};
struct Vec { double x, y; };
Canvas makeCanvas(int width, int height, uint8_t fill = 0);
inline Canvas pictureCanvas(Picture picture, uint8_t fill = 0) {   // of the picture's size
    return makeCanvas(pictureInfo(picture).width, pictureInfo(picture).height, fill);
}
inline uint8_t pixelAt(const Canvas& c, int x, int y) {
    return (x < 0 || y < 0 || x >= c.width || y >= c.height) ? 0 : c.pixels[size_t(y) * c.width + x];
}
inline void putPixel(Canvas& c, int x, int y, uint8_t v) {
    if (x >= 0 && y >= 0 && x < c.width && y < c.height) c.pixels[size_t(y) * c.width + x] = v;
}
void fillRect(Canvas& c, int left, int top, int right, int bottom, uint8_t v);
void fillEllipse(Canvas& c, double cx, double cy, double rx, double ry, uint8_t v);
// A ball lit from the upper left: t runs from low (shadow) to high (highlight).
void shadeEllipse(Canvas& c, double cx, double cy, double rx, double ry, Ramp ramp, double low, double high);
// The same ball with a one-pixel ink rim, for parts that overlap others.
void inkedEllipse(Canvas& c, double cx, double cy, double rx, double ry, Ramp ramp, double low, double high);
void fillPolygon(Canvas& c, const std::vector<Vec>& points, uint8_t v);
// A polygon shaded top-light to bottom-dark, brighter toward its upper left.
void shadePolygon(Canvas& c, const std::vector<Vec>& points, Ramp ramp, double low, double high);
void inkedPolygon(Canvas& c, const std::vector<Vec>& points, Ramp ramp, double low, double high);
void drawLine(Canvas& c, double x0, double y0, double x1, double y1, double width, uint8_t v);
// A limb: a rounded bar shaded like a cylinder, with an ink rim.
void inkedLimb(Canvas& c, double x0, double y0, double x1, double y1, double radius, Ramp ramp, double low, double high);
void outlineShape(Canvas& c, uint8_t ink);                  // rims every drawn shape from outside
void blit(Canvas& dst, const Canvas& src, int x, int y);    // source index 0 is transparent
void blitOpaque(Canvas& dst, const Canvas& src, int x, int y);
Canvas crop(const Canvas& c, const Rect& r);
Canvas mirrored(const Canvas& c);
Canvas shrink(const Canvas& c, int factor);                 // keeps shapes: the most covered colour wins
Canvas rotated(const Canvas& c, double radians);            // about the centre, nearest pixel
// An eye looking toward (lookX, lookY) in -1..1: white, iris, pupil and a glint.
void drawEye(Canvas& c, double cx, double cy, double r, double lookX, double lookY, uint8_t iris);

// ---- the pixel font (font.cpp): capitals, digits, Ä Ö Å and a little punctuation
int textWidth(const std::string& utf8, int scale);
// Glyphs shaded from top to bottom along a ramp, with an ink rim and a drop shadow when asked.
void drawLabel(Canvas& c, int x, int y, const std::string& utf8, int scale, Ramp ramp, double top, double bottom,
               bool shadow);
void drawPlainText(Canvas& c, int x, int y, const std::string& utf8, uint8_t colour);

// ---- writing files (output.cpp)
void writeBitmap(const std::string& path, const Canvas& c);  // 8-bit BMP with the game palette
void writePng(const std::string& path, const Canvas& c, int scale = 1, int reduce = 1, bool blackIsClear = false);

// ---- the pictures
Canvas drawCharacterSheet(int character);                   // characters.cpp
Canvas drawCharacterPose(int character, int row, int column);   // 68 x 68, the box's own coordinates
Canvas drawGhostSheet();
Canvas drawSpriteSheet();                                   // sprites.cpp
Canvas drawItemSheet(const Canvas& spriteSheet);            // items.cpp
Canvas drawCraterSheet();                                   // scenes.cpp
Canvas drawHealthBar();
Canvas drawMenuPicture();
Canvas drawPrizePicture();
Canvas drawIcon();
Canvas drawCursor();
Canvas drawLevel(int level);                                // levels.cpp
void writeReviewSheets(const std::string& folder, const Canvas& spriteSheet, const Canvas& itemSheet,
                       const Canvas* characterSheets);      // review.cpp
