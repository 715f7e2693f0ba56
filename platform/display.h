// Display and pictures: 8-bit surfaces, copies, palette, text, flips and the mode set up from a list of pictures.
#pragma once
#include <cstdint>
#include <span>
#include <string>

// Result codes of the surface operations: zero or positive is success.
constexpr int DD_OK = 0;
constexpr int DDERR_SURFACELOST = -1;
constexpr int DDERR_WASSTILLDRAWING = -2;
constexpr int DDERR_INVALIDRECT = -3;   // a copy rectangle not wholly inside a surface
constexpr int DDERR_GENERIC = -4;
constexpr int E_FAIL = -5;
constexpr int DDERR_SURFACEBUSY = -6;   // a copy or fill touching a surface that is locked

// An RGB colour as the drawing context takes it: 0x00BBGGRR. Black is 0.
using Colour = uint32_t;
constexpr Colour CLR_INVALID = 0xFFFFFFFFu;
constexpr Colour rgb(int r, int g, int b) { return Colour(r) | (Colour(g) << 8) | (Colour(b) << 16); }

// Rectangles are (left, top)-(right, bottom), right and bottom exclusive.
struct Rect { int left, top, right, bottom; };

// One 8-bit palettised surface. Pitch may exceed width.
struct Surface {
    int width = 0, height = 0, pitch = 0;
    uint8_t* pixels = nullptr;
    int colourKey = 0;        // source colour key (low = high end of the range)
    bool lost = false;        // memory of a lost display surface is gone until restored
    int lockCount = 0;
    bool isPrimary = false;
    // Every pixel is known to be 0. Anything that writes the pixels clears it: the surface
    // functions do, and other writers hold a lock, which does.
    bool blank = true;
};

struct PaletteEntry { uint8_t red, green, blue, flags; };
struct Palette { PaletteEntry entries[256]; };

// ---- surface primitives (portable; the backends only present them)
Surface* createSurface(int width, int height);            // off-screen, system memory, zeroed
void releaseSurface(Surface*& surface);                   // frees and nulls
int lockSurface(Surface* s, bool wait, uint8_t** memory, int* pitch);
int unlockSurface(Surface* s);
int restoreSurface(Surface* s);
// The fast copy: no clipping, no waiting. A source rectangle not wholly inside src or a
// destination not wholly inside dst copies nothing and fails, as does a copy to or from a
// surface that is locked.
int fastCopy(Surface* dst, int x, int y, Surface* src, const Rect& source, bool useColourKey);
// The keyed copy has ways that give the same pixels; the fastest this processor runs is the one
// used. Ways are numbered from 0 (portable) to keyedCopyWays() - 1, so tests can check each.
int keyedCopyWays();
void useKeyedCopyWay(int way);
int colourFill(Surface* dst, uint8_t index);              // whole surface, waits until done; not while locked
void writePixelColour(Surface* s, int x, int y, Colour c);// nearest palette entry

// ---- display objects
extern void* mainWindow;
extern void* displayInterface;
extern Surface* primarySurface;
extern Surface* backBuffer;
extern Palette* palette;
extern Surface* textSurface;        // the text renderer's strip, loaded among a mode's pictures
extern int lastPictureWidth, lastPictureHeight;
extern int displayWidth, displayHeight;   // the current mode's pixels

// One picture surface of a mode: where the surface is kept, the picture's name and its colour key.
// loaded, when set, is called just after the picture is loaded or found missing.
struct PictureSlot {
    Surface** surface;
    const char* picture;
    Colour key;
    void (*loaded)() = nullptr;
};
// The pictures of a display mode: loaded in load order at set-up, and reloaded in restore order
// after the display is lost. The lists must outlive the mode. The palette is that picture's colour
// table; icon and cursor name the program's ICON and CURSOR resources, shown at the first set-up.
struct DisplayPictures {
    std::span<const PictureSlot> load, restore;
    const char* palette;
    const char* icon;
    const char* cursor;
};

int setUpDisplay(void* instance, int showCommand, int width, int height, const DisplayPictures& pictures);
void releaseModeSurfaces();                                // the display surfaces and the mode's pictures
void releaseDisplay();
Surface* loadPictureSurface(const std::string& name);
int reloadPicture(Surface* surface, const std::string& name);
struct Bitmap;                                             // a decoded picture (see bitmap.h)
int copyBitmapToSurface(Surface* surface, const Bitmap* bitmap);
Palette* loadPalette(const std::string& name);
uint8_t matchColour(Surface* surface, Colour colour);
void setColourKey(Surface* surface, Colour colour);
void drawText(int x, int y, const std::string& text);      // UTF-8; length counts code points
void setTextColour(Colour colour);
void clearBackBuffer();
void flipScreen();
int restoreSurfaces();
uint8_t nearestPaletteIndex(const Palette& pal, int r, int g, int b);
void fillColourCube(Palette& pal);                         // the 3-3-2 cube every palette starts from
const Palette& colourCube();                               // the cube the drawing context has before any palette
inline const Palette& activePalette() { return palette ? *palette : colourCube(); }
// As the drawing context reads: palette RGB, CLR_INVALID outside. Inline, as items settling
// read hundreds of level pixels a frame.
inline bool pixelReadable(const Surface* s, int x, int y) {
    return s && !s->lost && x >= 0 && y >= 0 && x < s->width && y < s->height;
}
inline Colour readPixelColour(const Surface* s, int x, int y) {
    if (!pixelReadable(s, x, y)) return CLR_INVALID;
    const PaletteEntry& e = activePalette().entries[s->pixels[y * s->pitch + x]];
    return rgb(e.red, e.green, e.blue);
}
