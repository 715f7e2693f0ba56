// The settings menu with its nine rows and arrows, and the key configuration of the four players.
#include "frontend/frontend.h"
#include "app/app.h"
#include "game/pads.h"
#include "game/settings.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include <algorithm>

// Runs the settings menu and, nested inside it, the screens that choose a player and rebind that
// player's keys. Each screen is a frame function driven by runScreenLoop: it redraws from tables,
// takes clicks against hotspots and returns false once its leaving flag is set. Clicks act
// directly on the shared settings and binding arrays, so a change shows in the next frame and
// nothing is kept for undoing. runSettingsMenu writes the file once, after the nested screens have
// closed. The flags live at file scope, so the run functions reset them before their loops start.
const DisplaySize displaySizes[DISPLAY_SIZES + 1] = {{0, 0}, {512, 384}, {640, 480}, {800, 600}, {1024, 768}};

// Goes by width alone. A width that matches none of the tried codes gives DISPLAY_SIZES, so the
// result can index displaySizes whatever the screen width is; 800 gives 3. Code 0 is a filler and
// is not tried.
int displaySizeCode() {
    for (int code = 1; code < DISPLAY_SIZES; ++code)
        if (screenWidth == displaySizes[code].width) return code;
    return DISPLAY_SIZES;
}

static void setDisplaySize(int code) {
    screenWidth = displaySizes[code].width;
    screenHeight = displaySizes[code].height;
}

// ---- the values as the rows show them

static std::string offOrNumber(int value, const char* pattern) {
    return value == 0 ? std::string("---") : formatText(pattern, value);
}

static std::string displaySizeText() { return formatText("%d x %d", screenWidth, screenHeight); }
static std::string killLimitText() { return offOrNumber(killLimit, "%d"); }
static std::string timeLimitText() { return offOrNumber(timeLimitMinutes, "%dmin"); }
static std::string rainText() { return rainEnabled == 0 ? "poissa" : "päällä"; }
static std::string enduranceText() {
    static const char* const names[] = {"kaamee ", "Surkee ", "huono ", "Norm. ", "hyvä "};
    return healthMultiplier >= 1 && healthMultiplier <= 4 ? names[healthMultiplier] : names[0];
}
static std::string itemAmountText() {
    static const char* const names[] = {"Vähän", "Palj.", "Koht.", "Norm"};
    return itemAmount >= 1 && itemAmount <= 3 ? names[itemAmount] : names[0];
}
static std::string wornWallsText() { return wallsWear == 0 ? "Ei" : "Juu"; }
static std::string surprisesText() { return surprisesEnabled == 0 ? "Ei" : "Kyl"; }
static std::string gameSpeedText() { return formatText("%d", gameSpeedSetting); }
static std::string botSkillText() {
    static const char* const names[BOT_SKILL_LEVELS + 1] = {"", "helppo", "normaali", "kova"};
    // The empty names[0] lets skill values index the table directly. A skill outside the range
    // reads as normal, but the setting itself is not changed.
    return botSkill >= BOT_SKILL_EASY && botSkill <= BOT_SKILL_HARD ? names[botSkill] : names[BOT_SKILL_NORMAL];
}

// A row's text function is called anew in each frame. The two arrow tables below follow the same
// row order and repeat the heights by hand, so moving a row means changing its label, value spot,
// both arrows and both hotspots.
const SettingsRow settingsRows[SETTINGS_ROWS] = {
    {{202, 73, 9, 222, 80, "Näyttötila:"}, {330, 80}, displaySizeText},
    {{181, 98, 8, 201, 105, "Tapporajoitus:"}, {330, 105}, killLimitText},
    {{199, 123, 8, 215, 130, "Aikarajoitus:"}, {328, 130}, timeLimitText},
    {{234, 148, 7, 252, 155, "Sade:"}, {330, 155}, rainText},
    {{214, 173, 8, 225, 180, "Kestävyys:"}, {330, 180}, enduranceText},
    {{218, 198, 8, 230, 205, "Esineitä:"}, {333, 205}, itemAmountText},
    {{188, 223, 9, 200, 230, "Kuluvat seinät:"}, {336, 230}, wornWallsText},
    {{188, 248, 9, 200, 255, "Ihmeyllätykset: "}, {336, 255}, surprisesText},
    {{188, 273, 9, 200, 280, "Pelin nopeus:"}, {336, 280}, gameSpeedText},
    {{188, 323, 9, 200, 330, "Koneen taito:"}, {336, 330}, botSkillText},   // under "Näppäimet:"
};
const MenuLine settingsHeading{250, 23, 5, 270, 30, "ASETUKSET:"};
const MenuLine settingsKeysButton{254, 298, 5, 270, 305, "Näppäimet:"};
const MenuLine settingsBackButton{254, 348, 5, 275, 355, "Takaisin"};
const Point settingsLeftArrows[SETTINGS_ROWS] = {
    {300, 73}, {300, 100}, {300, 125}, {300, 150}, {300, 175}, {300, 200}, {300, 225}, {300, 250}, {300, 275},
    {300, 325}};
const Point settingsRightArrows[SETTINGS_ROWS] = {
    {400, 73}, {350, 100}, {370, 125}, {375, 150}, {375, 175}, {375, 200}, {375, 225}, {375, 250}, {375, 275},
    {400, 325}};

// ---- the arrows' actions

static bool settingsLeft;   // the back button or Esc: the menu is left after this frame

// Code 1 is the floor, so at the smallest size the arrow changes nothing. A width outside the
// table counts as the last code, and one press takes it to the size before that.
static void smallerDisplay() { setDisplaySize(displaySizeCode() > 1 ? displaySizeCode() - 1 : 1); }
static void largerDisplay() { setDisplaySize(displaySizeCode() < DISPLAY_SIZES ? displaySizeCode() + 1 : DISPLAY_SIZES); }
static void shorterTime() { if (timeLimitMinutes > 0) timeLimitMinutes -= 1; }
static void longerTime() { if (timeLimitMinutes < TIME_LIMIT_MAX) timeLimitMinutes += 1; }
// Steps of five that cannot pass zero: 5 becomes 0, shown as dashes, while 4 stays as it is.
static void fewerKills() { if (killLimit > 4) killLimit -= 5; }
// 45 becomes 50 and 46 stays, so a step never ends above 50.
static void moreKills() { if (killLimit < 46) killLimit += 5; }
static void rainOff() { rainEnabled = 0; }
static void rainOn() { rainEnabled = 1; }
static void weaker() { if (healthMultiplier > HEALTH_MULTIPLIER_MIN) healthMultiplier -= 1; }
static void stronger() { if (healthMultiplier < HEALTH_MULTIPLIER_MAX) healthMultiplier += 1; }
// Item amount 1 means the most items: the left arrow counts up toward fewer.
static void fewerItems() {
    if (itemAmount < ITEM_AMOUNT_MAX) itemAmount += 1;
    // Matters only for a value still below the minimum after the step: it goes straight to 2
    // instead of climbing one click at a time.
    if (itemAmount < ITEM_AMOUNT_MIN) itemAmount = 2;
}
static void moreItems() {
    if (itemAmount > ITEM_AMOUNT_MIN) itemAmount -= 1;
    if (itemAmount > ITEM_AMOUNT_MAX) itemAmount = 3;
}
static void wallsWearOn() { wallsWear = 1; }
static void wallsWearOff() { wallsWear = 0; }
static void surprisesOn() { surprisesEnabled = 1; }
static void surprisesOff() { surprisesEnabled = 0; }
static void faster() { gameSpeedSetting = gameSpeedSetting < GAME_SPEED_MAX ? gameSpeedSetting + 1 : GAME_SPEED_MAX; }
static void slower() { gameSpeedSetting = gameSpeedSetting >= 1 ? gameSpeedSetting - 1 : 0; }
static void easierBots() { botSkill = std::max(botSkill - 1, BOT_SKILL_EASY); }
static void harderBots() { botSkill = std::min(botSkill + 1, BOT_SKILL_HARD); }
static void backFromSettings() {
    restartEffect(OMPPU);
    settingsLeft = true;
}
static void runKeyConfiguration();
// Does not return until the key screens are closed. Their loop runs inside the settings frame that
// took the click, which is why that frame tests quitReceived right after the action.
static void openKeyConfiguration() {
    restartEffect(OMPPU);
    runKeyConfiguration();
}

// settingsFrame tries these from top to bottom, so the order decides which area is asked first
// where two overlap. Rows are mostly 25 apart but the areas are 30 high: y 125 to 130 lies in the
// left arrows of both the kill and the time row.
const SettingsHotspot settingsHotspots[SETTINGS_HOTSPOTS] = {
    {{300, 73, 330, 103}, smallerDisplay},
    {{400, 73, 430, 103}, largerDisplay},
    {{300, 125, 330, 155}, shorterTime},
    {{370, 125, 400, 155}, longerTime},
    {{300, 100, 330, 130}, fewerKills},
    {{350, 100, 380, 130}, moreKills},
    {{300, 150, 330, 180}, rainOff},
    {{375, 150, 405, 180}, rainOn},
    {{300, 175, 330, 205}, weaker},
    {{375, 175, 405, 205}, stronger},
    {{300, 200, 330, 230}, fewerItems},
    {{375, 200, 405, 230}, moreItems},
    {{375, 225, 405, 255}, wallsWearOn},
    {{300, 225, 330, 255}, wallsWearOff},
    {{375, 250, 405, 280}, surprisesOn},
    {{300, 250, 330, 280}, surprisesOff},
    {{375, 275, 405, 305}, faster},
    {{300, 275, 330, 305}, slower},
    {{300, 325, 330, 355}, easierBots},     // before the keys' button, which they overlap by a few rows
    {{400, 325, 430, 355}, harderBots},
    {{275, 355, 425, 385}, backFromSettings},
    {{270, 305, 420, 335}, openKeyConfiguration},
};

// Puts the menu colour back afterwards, because the drawText calls that follow in the frames set
// no colour of their own.
static void drawHeading(const MenuLine& heading, const std::string& text) {
    drawButtonBox(heading.boxX, heading.boxY, heading.boxLength);
    setTextColour(HEADING_COLOUR);
    drawText(heading.textX, heading.textY, text);
    setTextColour(MENU_TEXT_COLOUR);
}

static bool settingsFrame() {
    copyMenuWindow(SUBMENU_WINDOW);
    animateSnow(SNOW_SUBMENU);
    drawHeading(settingsHeading, settingsHeading.text);
    for (const SettingsRow& row : settingsRows) {
        drawMenuLine(row.label);
        drawText(row.valueAt.x, row.valueAt.y, row.value());
    }
    drawMenuLine(settingsKeysButton);
    drawMenuLine(settingsBackButton);
    for (const Point& arrow : settingsLeftArrows) fastCopy(backBuffer, arrow.x, arrow.y, spriteSheet, LEFT_ARROW_CELL, true);
    for (const Point& arrow : settingsRightArrows) fastCopy(backBuffer, arrow.x, arrow.y, spriteSheet, RIGHT_ARROW_CELL, true);
    for (const SettingsHotspot& spot : settingsHotspots) {
        if (!takeClick(spot.hotspot)) continue;
        spot.action();
        if (quitReceived) return false;
    }
    readKeyboard();
    if (keyState[SCAN_ESCAPE]) settingsLeft = true;
    flipScreen();
    return !settingsLeft;
}

void runSettingsMenu() {
    currentScreen = "settings";
    slideToSubmenu();
    setTextColour(MENU_TEXT_COLOUR);
    // The flag is still set from the last visit; without this reset the menu would close after a
    // single frame.
    settingsLeft = false;
    runScreenLoop(settingsFrame);
    // A quit message ends the program at once, but what was changed is kept all the same.
    if (!quitReceived) slideToMainMenu();
    writeSettingsFile(SETTINGS_FILE_NAME);
}

// ---- key configuration: the player choice

const MenuLine keyChoiceHeading{253, 52, 6, 280, 60, "NÄPPÄIMET: "};
const MenuLine keyChoiceLines[KEY_CHOICE_LINES] = {
    {268, 92, 5, 292, 100, "Pelaaja 1 "},
    {268, 117, 5, 293, 125, "Pelaaja 2 "},
    {268, 142, 5, 288, 150, "Pelaaja 3 "},
    {268, 167, 5, 288, 175, "Pelaaja 4 "},
    {278, 217, 4, 295, 225, "Takaisin "},
};
// Indexed by player number, so entry 0 is an empty filler. keyChoiceLines has no filler, hence the
// p - 1 where its heights are used.
const Rect keyChoicePlayerHotspot[5] = {
    {}, {288, 92, 438, 122}, {288, 117, 438, 147}, {288, 150, 438, 180}, {288, 175, 438, 205}};
const Rect keyChoiceBackHotspot{288, 225, 438, 255};

// Indexes the binding arrays directly by player number; 0 while no key list is open.
int32_t keysPlayer;
// The row of keyRows that waits for a key. 0 means none, which is why the rows are numbered from
// 1.
int32_t keyWaiting;
static bool keyChoiceLeft, keyListLeft;

static void runKeyList(int player);

// The first count code points of a UTF-8 text.
static std::string firstCodePoints(const std::string& text, int count) {
    size_t end = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so only the others are counted, and
    // the cut falls where the first unwanted character starts. With "Näp" and a count of 2 it
    // stops at byte 3, after both bytes of the ä. A shorter text is returned whole.
    for (int n = 0; end < text.size(); ++end) {
        const bool startsCodePoint = (uint8_t(text[end]) & 0xC0) != 0x80;
        if (startsCodePoint && n++ == count) break;
    }
    return text.substr(0, end);
}

std::string padLine(int player) {
    const PadState* pad = playerPad(player);
    return "Ohjain: " + (pad ? firstCodePoints(pad->name, PAD_NAME_SHOWN) : std::string("ei"));
}

static bool keyChoiceFrame() {
    copyMenuWindow(SUBMENU_WINDOW);
    animateSnow(SNOW_SUBMENU);
    drawHeading(keyChoiceHeading, keyChoiceHeading.text);
    drawMenuLines(keyChoiceLines, KEY_CHOICE_LINES);
    for (int p = 1; p <= MAX_PLAYERS; ++p) drawText(KEY_CHOICE_PAD_X, keyChoiceLines[p - 1].textY, padLine(p));
    flipScreen();
    readKeyboard();
    for (int p = 1; p <= MAX_PLAYERS; ++p) {
        if (!takeClick(keyChoicePlayerHotspot[p])) continue;
        restartEffect(OMPPU);
        runKeyList(p);
        if (quitReceived) return false;
    }
    if (takeClick(keyChoiceBackHotspot)) keyChoiceLeft = true;
    return !keyChoiceLeft;
}

// Called from within a settings frame, so the screen name goes back to "settings" when the loop
// ends.
static void runKeyConfiguration() {
    currentScreen = "keys-player";
    keyChoiceLeft = false;
    runScreenLoop(keyChoiceFrame);
    currentScreen = "settings";
}

// ---- key configuration: one player's key list

const KeyRow keyRows[KEY_ROWS + 1] = {
    {},
    {{263, 92, 5, 285, 100, "Ylös = %d "}, keyUp, {263, 92, 413, 122}, true},
    {{263, 117, 5, 285, 125, "Alas = %d "}, keyDown, {263, 117, 413, 147}, true},
    {{238, 142, 7, 258, 150, "Vasemmalle = %d "}, keyLeft, {238, 142, 448, 172}, true},
    {{252, 167, 6, 278, 175, "Oikealle = %d "}, keyRight, {252, 167, 432, 197}, true},
    {{252, 192, 6, 278, 200, "pomppu = %d "}, keyJump, {252, 192, 432, 222}, true},
    {{238, 217, 7, 258, 225, "Aseenvaihto = %d "}, keyWeaponChange, {238, 217, 448, 247}, true},
    {{252, 242, 6, 285, 250, "Tulitus = %d "}, keyFire, {258, 242, 438, 272}, true},
    {{268, 267, 5, 288, 275, "Köysi = %d "}, keyRope, {268, 267, 443, 297}, false},
};
const MenuLine keyListHeading{253, 52, 6, 280, 60, "PELAAJA%d "};
const MenuLine keyListBack{278, 318, 4, 293, 325, "Takaisin "};
const MenuLine keyWaitingLine{233, 72, 7, 260, 80, "Painappa nappia... "};
const Rect keyListBackHotspot{288, 325, 438, 350};

// The row texts are patterns filled with the scan code bound for keysPlayer, so a row shows a
// number such as "Tulitus = 57" and not the name of a key.
static void drawKeyList() {
    drawHeading(keyListHeading, formatText(keyListHeading.text, int(keysPlayer)));
    for (int row = 1; row <= KEY_ROWS; ++row) {
        const MenuLine& line = keyRows[row].line;
        drawButtonBox(line.boxX, line.boxY, line.boxLength);
        drawText(line.textX, line.textY, formatText(line.text, int(keyRows[row].binding[keysPlayer])));
    }
    drawMenuLine(keyListBack);
    drawText(KEY_LIST_PAD_AT.x, KEY_LIST_PAD_AT.y, padLine(keysPlayer));
}

// A click on a row changes no binding yet. It only sets keyWaiting, which makes the next frame
// show the prompt in place of the list.
static void takeKeyListClicks() {
    if (takeClick(keyListBackHotspot)) {
        restartEffect(OMPPU);
        keyListLeft = true;
    }
    for (int row = 1; row <= KEY_ROWS; ++row) {
        if (!takeClick(keyRows[row].hotspot)) continue;
        if (keyRows[row].clickSound) restartEffect(OMPPU);
        keyWaiting = row;
    }
}

// The first key down, in scan-code order, becomes the binding; Esc cancels the wait.
static void captureKey() {
    for (int code = FIRST_BINDABLE_CODE; code <= LAST_BINDABLE_CODE; ++code) {
        if (!keyState[code]) continue;
        // Esc can therefore not be bound: the old binding stays, and the line below ends the wait
        // just as for another key.
        if (code != SCAN_ESCAPE) keyRows[keyWaiting].binding[keysPlayer] = uint8_t(code);
        keyWaiting = 0;
        return;
    }
}

static bool keyListFrame() {
    copyMenuWindow(SUBMENU_WINDOW);
    animateSnow(SNOW_SUBMENU);
    // Fixed before clicks are taken, so the drawing and the click test of one frame agree even
    // when a row is clicked in it. While a key is awaited no clicks are taken, not even on the
    // back button.
    const bool waiting = keyWaiting != 0;
    if (waiting) drawMenuLine(keyWaitingLine);
    else drawKeyList();
    flipScreen();
    if (!waiting) takeKeyListClicks();
    readKeyboard();
    // Looks at keyWaiting itself and not at the copy above, so a row clicked in this frame can
    // take a key that is already down.
    if (keyWaiting) captureKey();
    return !keyListLeft;
}

static void runKeyList(int player) {
    currentScreen = "keys-list";
    keysPlayer = player;
    keyWaiting = 0;
    keyListLeft = false;
    runScreenLoop(keyListFrame);
    keysPlayer = 0;
    keyWaiting = 0;
    currentScreen = "keys-player";
}
