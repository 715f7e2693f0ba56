// Text: written without smoothing in the palette entry nearest the text colour, as the text
// surface would hold it, and copied onto the back buffer with the colour key. Each text is
// rendered once and copied from then on.
#include "platform/display.h"
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

// A condensed bold sans at this size keeps even all-capital texts inside the 7 pixels per
// character that texts are given; the wider bold face is the fallback.
constexpr const char* fontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr int FONT_PIXELS = 11;
constexpr int TEXT_TOP = 2;            // where the letters' cell starts in the 20 rows of a text
constexpr int TEXT_HEIGHT = 20;

static Colour textColour = rgb(255, 255, 255);

void setTextColour(Colour colour) { textColour = colour; }

static TTF_Font* textFont() {
    static TTF_Font* font = nullptr;
    static bool tried = false;
    if (tried) return font;
    tried = true;
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "tomuvaki: no text can be drawn: %s\n", TTF_GetError());
        return nullptr;
    }
    for (const char* file : fontFiles)
        if ((font = TTF_OpenFont(file, FONT_PIXELS))) return font;
    std::fprintf(stderr, "tomuvaki: no text can be drawn: font %s not found (install fonts-dejavu-core and fonts-dejavu-extra)\n", fontFiles[0]);
    return nullptr;
}

static int codePoints(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

// The letters in the foreground index over an opaque cell in the background index.
static void writeText(Surface* target, const std::string& text, uint8_t ink, uint8_t paper) {
    TTF_Font* font = textFont();
    if (!font || text.empty()) return;
    SDL_Surface* letters = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!letters) return;
    const int width = std::min(letters->w, target->width), height = std::min(letters->h, target->height - TEXT_TOP);
    target->blank = false;
    SDL_LockSurface(letters);
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = static_cast<const uint8_t*>(letters->pixels) + y * letters->pitch;
        uint8_t* to = target->pixels + (y + TEXT_TOP) * target->pitch;
        for (int x = 0; x < width; ++x) to[x] = from[x] ? ink : paper;
    }
    SDL_UnlockSurface(letters);
    SDL_FreeSurface(letters);
}

// The palette index nearest each colour, kept until the palette's colours change.
struct ColourMatch {
    Colour colour;
    uint8_t index;
};
constexpr size_t COLOUR_MATCHES_KEPT = 16;
static Palette matchedPalette;
static std::vector<ColourMatch> colourMatches;

static void forgetMatchesOfAnotherPalette() {
    const Palette& now = activePalette();
    if (std::memcmp(&now, &matchedPalette, sizeof now) != 0 || colourMatches.size() >= COLOUR_MATCHES_KEPT) {
        matchedPalette = now;
        colourMatches.clear();
    }
}

static uint8_t textIndex(Colour colour) {
    if (colour == CLR_INVALID) return matchColour(textSurface, colour);   // the surface's own first pixel
    for (const ColourMatch& m : colourMatches)
        if (m.colour == colour) return m.index;
    const uint8_t index = matchColour(textSurface, colour);
    colourMatches.push_back({colour, index});
    return index;
}

// Each text as the text surface holds it once written there, made once and copied from then on.
struct SurfaceRelease {
    void operator()(Surface* s) const { releaseSurface(s); }
};
struct RenderedText {
    std::string text;
    uint8_t ink, paper;
    std::unique_ptr<Surface, SurfaceRelease> picture;
};
constexpr size_t RENDERED_TEXTS_KEPT = 64;
static std::vector<RenderedText> renderedTexts;

static Surface* renderedText(const std::string& text, uint8_t ink, uint8_t paper, int width, int height) {
    for (const RenderedText& r : renderedTexts)
        if (r.ink == ink && r.paper == paper && r.picture->width == width && r.picture->height == height &&
            r.text == text)
            return r.picture.get();
    if (renderedTexts.size() == RENDERED_TEXTS_KEPT) renderedTexts.clear();
    Surface* picture = createSurface(width, height);
    writeText(picture, text, ink, paper);
    renderedTexts.push_back({text, ink, paper, std::unique_ptr<Surface, SurfaceRelease>(picture)});
    return picture;
}

static bool allZero(const Surface& s) {
    for (int y = 0; y < s.height; ++y) {
        const uint8_t* row = s.pixels + y * s.pitch;
        if (row[0] != 0 || std::memcmp(row, row + 1, size_t(s.width - 1)) != 0) return false;
    }
    return true;
}

// Read only when something has written the surface since it was last known blank.
static bool blank(Surface& s) {
    if (!s.blank) s.blank = allZero(s);
    return s.blank;
}

// The text surface is clear after every text; the rendered copy stands in for it then. Anything
// else on it (a picture just loaded, a text left by a locked surface) shows around the letters,
// so then the text goes through the surface itself.
void drawText(int x, int y, const std::string& text) {
    if (!textSurface || textSurface->lost) return;
    const Rect cell{0, 0, 7 * codePoints(text) + 6, TEXT_HEIGHT};
    forgetMatchesOfAnotherPalette();
    const uint8_t ink = textIndex(textColour), paper = textIndex(rgb(0, 0, 0));
    if (textSurface->lockCount || !blank(*textSurface)) {
        writeText(textSurface, text, ink, paper);
        fastCopy(backBuffer, x, y, textSurface, cell, true);
        colourFill(textSurface, 0);
        return;
    }
    Surface* picture = renderedText(text, ink, paper, std::min(cell.right, textSurface->width), textSurface->height);
    picture->colourKey = textSurface->colourKey;
    fastCopy(backBuffer, x, y, picture, cell, true);
}
