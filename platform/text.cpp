// Text: written into textSurface without smoothing in the palette entry nearest the text colour,
// then copied onto the back buffer with the colour key.
#include "platform/display.h"
#include <SDL_ttf.h>
#include <algorithm>
#include <cstdio>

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
static void writeText(Surface* target, const std::string& text) {
    TTF_Font* font = textFont();
    if (!font || text.empty()) return;
    SDL_Surface* letters = TTF_RenderUTF8_Solid(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!letters) return;
    const uint8_t ink = matchColour(target, textColour), paper = matchColour(target, rgb(0, 0, 0));
    const int width = std::min(letters->w, target->width), height = std::min(letters->h, target->height - TEXT_TOP);
    SDL_LockSurface(letters);
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = static_cast<const uint8_t*>(letters->pixels) + y * letters->pitch;
        uint8_t* to = target->pixels + (y + TEXT_TOP) * target->pitch;
        for (int x = 0; x < width; ++x) to[x] = from[x] ? ink : paper;
    }
    SDL_UnlockSurface(letters);
    SDL_FreeSurface(letters);
}

void drawText(int x, int y, const std::string& text) {
    if (!textSurface || textSurface->lost) return;
    writeText(textSurface, text);
    fastCopy(backBuffer, x, y, textSurface, Rect{0, 0, 7 * codePoints(text) + 6, TEXT_HEIGHT}, true);
    colourFill(textSurface, 0);
}
