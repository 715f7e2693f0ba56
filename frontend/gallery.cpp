// The character gallery: five portraits, and for the one selected its description and weapons.
#include "frontend/frontend.h"
#include "app/app.h"
#include "match/match.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "weapons/weapons.h"

// Runs the gallery screen: runGallery slides the submenu window in, sets the first selection and
// repeats galleryFrame until a key or a click beside the portraits closes it, then slides back.
// gallerySelection ties the parts together: a click on a portrait sets it, and the outline and the
// texts follow it. It has to stay within 1 to CHARACTER_COUNT while frames run, because it indexes
// the layout and character tables.
int32_t gallerySelection;

static constexpr Point PORTRAIT_ROW{100, 60};
static constexpr int PORTRAIT_SPACING = 90;
static constexpr int PORTRAIT_SIZE = 71;
static constexpr uint8_t OUTLINE_COLOUR = 255;

// Characters count from 1: character 3 stands at x = 100 + 90 * 2 = 280.
Point galleryPortraitAt(int character) {
    return {PORTRAIT_ROW.x + PORTRAIT_SPACING * (character - 1), PORTRAIT_ROW.y};
}

// Character 3 gets x 280 to 351, which ends 19 pixels before the next portrait at 370, so the
// hotspots don't overlap.
Rect galleryPortraitHotspot(int character) {
    const Point at = galleryPortraitAt(character);
    return {at.x, at.y, at.x + PORTRAIT_SIZE, at.y + PORTRAIT_SIZE};
}

// Where each character's texts and weapon list stand.
struct GalleryLayout {
    Point heading, line1, line2;
    Point firstIcon, firstName;   // of slot 0; slot s is 30 s pixels lower
};
// Indexed by character; the empty entry 0 keeps the index equal to the character number.
static constexpr GalleryLayout galleryLayout[CHARACTER_COUNT + 1] = {
    {},
    {{270, 20}, {90, 160}, {140, 180}, {230, 190}, {270, 197}},
    {{270, 20}, {90, 160}, {170, 180}, {230, 190}, {270, 197}},
    {{270, 20}, {90, 160}, {90, 180}, {230, 210}, {270, 217}},
    {{290, 20}, {150, 160}, {150, 180}, {230, 210}, {280, 217}},
    {{290, 20}, {150, 160}, {150, 180}, {250, 200}, {290, 207}},
};
static constexpr int WEAPON_LINE_STEP = 30;

static bool galleryClosed;

static void drawPortraits() {
    for (int c = 1; c <= CHARACTER_COUNT; ++c) {
        const Point at = galleryPortraitAt(c);
        fastCopy(backBuffer, at.x, at.y, characterSheet[c], PORTRAIT_REST_CELL, true);
    }
}

static void drawOutline() {
    const Rect spot = galleryPortraitHotspot(gallerySelection);
    // Only left and top move out by a pixel: right and bottom already lie one past the portrait.
    drawFrameRect(spot.left - 1, spot.top - 1, spot.right, spot.bottom, OUTLINE_COLOUR);
}

static void takePortraitClicks() {
    for (int c = 1; c <= CHARACTER_COUNT; ++c)
        if (takeClick(galleryPortraitHotspot(c))) gallerySelection = c;
}

static void drawDescription(int c) {
    const GalleryLayout& layout = galleryLayout[c];
    drawText(layout.heading.x, layout.heading.y, characterInfo[c].heading);
    drawText(layout.line1.x, layout.line1.y, characterInfo[c].descriptionLine1);
    drawText(layout.line2.x, layout.line2.y, characterInfo[c].descriptionLine2);
    setTextColour(WEAPON_NAME_COLOUR);
    // Slots count from 1, so character 1's first icon stands at y = 190 + 30 = 220 and its name at
    // 227.
    for (int s = 1; s <= WEAPON_SLOTS; ++s) {
        const int kind = characterWeaponKind[characterWeaponEntry(c, s)];
        const int step = WEAPON_LINE_STEP * s;
        fastCopy(backBuffer, layout.firstIcon.x, layout.firstIcon.y + step, spriteSheet,
                 spriteCell[spriteCellOf(kind, 1)], true);
        drawText(layout.firstName.x, layout.firstName.y + step, weaponInfo[c][s].name);
    }
    // The next frame's heading sets no colour of its own, so the menu colour has to be put back
    // here.
    setTextColour(MENU_TEXT_COLOUR);
}

static bool anyClosingKeyDown() {
    for (int code = 1; code <= GALLERY_CLOSING_CODES; ++code)
        if (keyState[code]) return true;
    return false;
}

static bool galleryFrame() {
    copyMenuWindow(SUBMENU_WINDOW);
    animateSnow(SNOW_SUBMENU);
    drawPortraits();
    drawOutline();
    // Has to come before the clickLatch test below: takeClick consumes a click on a portrait, so a
    // latch still set there means that no portrait was hit.
    takePortraitClicks();
    drawDescription(gallerySelection);
    flipScreen();
    readKeyboard();
    if (anyClosingKeyDown()) galleryClosed = true;
    if (clickLatch) {   // a click beside the portraits closes the gallery
        restartEffect(OMPPU);
        clickLatch = 0;
        galleryClosed = true;
    }
    return !galleryClosed;
}

void runGallery() {
    currentScreen = "gallery";
    slideToSubmenu();
    gallerySelection = GALLERY_FIRST_SELECTION;
    // Still true from an earlier visit; without the reset the gallery would close after one frame.
    galleryClosed = false;
    runScreenLoop(galleryFrame);
    if (!quitReceived) slideToMainMenu();
    gallerySelection = 0;
}
