// The front end: the menu toolkit, the main menu, settings and keys, conf.dat, the gallery,
// the match set-up and the results ceremony. Every layout table lives here once, shared by
// the screens and their tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>
#include "game/pictures.h"
#include "platform/display.h"

struct Point { int x, y; };

// A framed button box with one text on it.
struct MenuLine {
    int boxX, boxY, boxLength;
    int textX, textY;
    const char* text;
};

// A hotspot that sets one value when clicked.
struct Choice {
    Rect hotspot;
    int value;
};

// ---- the menu picture's two windows (rows 320..799 main menu, rows 0..479 submenus)
constexpr Rect MAIN_MENU_WINDOW{0, 320, 640, 800};
constexpr Rect SUBMENU_WINDOW{0, 0, 640, 480};
constexpr uint32_t SLIDE_MS = 320;

// ---- sprite-sheet cells of the menus (29 x 29, copied with the colour key)
constexpr Rect BOX_LEFT_CELL{91, 441, 120, 470};
constexpr Rect BOX_MIDDLE_CELL{121, 441, 150, 470};
constexpr Rect BOX_RIGHT_CELL{151, 441, 180, 470};
constexpr Rect LEFT_ARROW_CELL{91, 471, 120, 500};
constexpr Rect RIGHT_ARROW_CELL{121, 471, 150, 500};
constexpr int BOX_CELL_STEP = 29;

// ---- text colours
constexpr Colour MENU_TEXT_COLOUR = rgb(255, 200, 0);
constexpr Colour HEADING_COLOUR = rgb(255, 255, 100);
constexpr Colour WEAPON_NAME_COLOUR = rgb(230, 140, 0);
constexpr Colour COMMENT_COLOUR = rgb(255, 255, 255);
constexpr Colour RANK_FIRST_COLOUR = rgb(255, 255, 20);
constexpr Colour RANK_LOWER_COLOUR = rgb(220, 180, 0);

// ---- the snowfall: 1999 flakes are filled, the first 999 move and show
constexpr int SNOW_FLAKES = 1999;
constexpr int SNOW_SHOWN = 999;
constexpr double SNOW_FLOOR = 470.0;      // a flake reaching this row starts again at the top
constexpr double SNOW_TOP = 2.0;
constexpr double SNOW_VANISH_ROW = 240.0; // on the main menu flakes below this may vanish
constexpr double SNOW_WRAP_RIGHT = 637.0, SNOW_ENTER_LEFT = 4.0;
constexpr double SNOW_WRAP_LEFT = 3.0, SNOW_ENTER_RIGHT = 636.0;
constexpr double SNOW_MAX_DRIFT = 3.0;
constexpr uint8_t SNOW_COLOUR = 255;
constexpr int SNOW_MAIN_MENU = 1;         // the variant where flakes vanish at random
constexpr int SNOW_SUBMENU = 3;
extern double snowX[SNOW_FLAKES + 1], snowY[SNOW_FLAKES + 1];
extern double snowDriftX[SNOW_FLAKES + 1], snowSpeed[SNOW_FLAKES + 1];
extern uint8_t snowSize[SNOW_FLAKES + 1];

// ---- toolkit (toolkit.cpp)
extern const char* currentScreen;         // what currentScreenName() reports
int mouseInRect(int left, int top, int right, int bottom);
int mouseInRect(const Rect& area);
bool takeClick(const Rect& hotspot);      // a click inside the hotspot: consumes the latch
bool takeRightClick(const Rect& hotspot); // the same for the right button
void animateSnow(int variant);
void slideToSubmenu();
void slideToMainMenu();
void drawButtonBox(int x, int y, int length);
void waitTenths(int n);
int copyMenuWindow(const Rect& window);   // the copy's result
void drawMenuLine(const MenuLine& line);
void drawMenuLines(const MenuLine* lines, int count);
// Runs one screen's message loop: a frame whenever no message waits and the game is active.
// Returns when the frame procedure reports that the screen is over, or when the quit message came.
void runScreenLoop(bool (*frame)());

template <typename... Args>
std::string formatText(const char* pattern, Args... args) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, args...);
    return text;
}

// ---- main menu (mainmenu.cpp)
enum MainMenuRegion { REGION_SETTINGS, REGION_GALLERY, REGION_QUIT, REGION_SETUP, MAIN_MENU_REGIONS };
extern const Rect mainMenuRegion[MAIN_MENU_REGIONS];   // tested in this order
constexpr const char* VERSION_TEXT = "Tomuvaki v" TOMUVAKI_VERSION " ";
constexpr const char* CREDITS_TEXT = "Tekijä: Tomuvakitiimi ";   // 22 characters: ends at the right edge
constexpr Point VERSION_AT{1, 1};
constexpr Point CREDITS_AT{480, 1};
extern int32_t displayGaveUp;             // 1 when the main menu left because the display could not be restored
void fillSnowfall();
void runMainMenuLoop();

// ---- settings menu and key configuration (settings.cpp)
struct SettingsRow {
    MenuLine label;                       // the box and the label on it
    Point valueAt;
    std::string (*value)();
};
constexpr int SETTINGS_ROWS = 10;
extern const SettingsRow settingsRows[SETTINGS_ROWS];
extern const MenuLine settingsHeading, settingsKeysButton, settingsBackButton;
extern const Point settingsLeftArrows[SETTINGS_ROWS], settingsRightArrows[SETTINGS_ROWS];
struct SettingsHotspot {
    Rect hotspot;
    void (*action)();
};
constexpr int SETTINGS_HOTSPOTS = 22;
extern const SettingsHotspot settingsHotspots[SETTINGS_HOTSPOTS];   // tested in this order
enum { HOTSPOT_SETTINGS_BACK = 20, HOTSPOT_SETTINGS_KEYS = 21 };
struct DisplaySize { int width, height; };
constexpr int DISPLAY_SIZES = 4;
extern const DisplaySize displaySizes[DISPLAY_SIZES + 1];          // codes 1..4 as conf.dat stores them
int displaySizeCode();                    // of the current screenWidth: 1..4

extern const MenuLine keyChoiceHeading;
constexpr int KEY_CHOICE_LINES = 5;
extern const MenuLine keyChoiceLines[KEY_CHOICE_LINES];            // players 1..4, then back
extern const Rect keyChoicePlayerHotspot[5];                       // 1..4
extern const Rect keyChoiceBackHotspot;
struct KeyRow {
    MenuLine line;                        // text holds the %d of the scan code
    uint8_t* binding;                     // the table indexed by player
    Rect hotspot;
    bool clickSound;
};
constexpr int KEY_ROWS = 8;
extern const KeyRow keyRows[KEY_ROWS + 1];                         // 1..8
extern const MenuLine keyListHeading, keyListBack, keyWaitingLine;
// Each player's pad on the key screens: "Ohjain: " and its name, or "Ohjain: ei" without one.
constexpr int KEY_CHOICE_PAD_X = 395;            // beside each player's line
constexpr Point KEY_LIST_PAD_AT{280, 365};       // under the list's back button
constexpr int PAD_NAME_SHOWN = 24;               // code points of the name that fit
std::string padLine(int player);
extern const Rect keyListBackHotspot;
constexpr int FIRST_BINDABLE_CODE = 1, LAST_BINDABLE_CODE = 253;
extern int32_t keysPlayer;                // the player whose key list is shown, 0 = none
extern int32_t keyWaiting;                // the key row waiting for a key, 0 = none
void runSettingsMenu();

// ---- settings file (settingsfile.cpp)
constexpr int SETTINGS_RECORD_SIZE = 80;
constexpr int SETTINGS_KEYS_OFFSET = 10;
constexpr int SETTINGS_KEYS_PER_PLAYER = 10;
constexpr const char* SETTINGS_FILE_NAME = "conf.dat";
extern uint8_t settingsRecord[SETTINGS_RECORD_SIZE];
int readSettingsFile(const char* name);
void readSettingsBytes(const uint8_t* bytes, size_t size);   // the first 80 of them, as from the file
int writeSettingsFile(const char* name);
std::vector<uint8_t> currentSettingsRecord();   // the settings and keys in force, as conf.dat keeps them
// Puts another machine's record in force for an online match: its settings, held to the menu's
// ranges, and its key tables, which the match runs on everywhere (each machine reads its own
// players' keys by its own tables before they go out). False for a record of another size.
bool applyHostSettings(std::span<const uint8_t> record);
// The menu's ranges, which a file read is held to.
constexpr int KILL_LIMIT_MAX = 50, TIME_LIMIT_MAX = 20;
constexpr int HEALTH_MULTIPLIER_MIN = 1, HEALTH_MULTIPLIER_MAX = 5;
constexpr int ITEM_AMOUNT_MIN = 1, ITEM_AMOUNT_MAX = 4;
constexpr int GAME_SPEED_MAX = 10;

// ---- character gallery (gallery.cpp)
extern int32_t gallerySelection;          // 1..5 while the gallery is open
constexpr int GALLERY_FIRST_SELECTION = 2;
Point galleryPortraitAt(int character);
Rect galleryPortraitHotspot(int character);
constexpr Rect PORTRAIT_REST_CELL{0, 0, 71, 71};
constexpr Rect PORTRAIT_FLIGHT_CELL{1, 1, 70, 70};
constexpr int GALLERY_CLOSING_CODES = 127;   // scan codes 1..127 close it
void runGallery();

// ---- match set-up (setup.cpp)
enum SetupStage { SETUP_NONE, SETUP_COUNT, SETUP_CHARACTER, SETUP_LEVEL };
extern int32_t setupStage;
extern int32_t setupPlayer;               // the player choosing on the character screen
extern int32_t setupChosen;               // the character chosen on this screen, 0 = none
extern int32_t setupInFlight, setupFlightCounter;
extern int32_t setupChosenByComputer;     // 1 when the chosen character goes to a computer player
constexpr int SETUP_COUNT_LINES = 4;
extern const MenuLine playerCountLines[SETUP_COUNT_LINES];
constexpr int SETUP_CHOICES = 3;
extern const Choice playerCountChoices[SETUP_CHOICES];
constexpr int SETUP_LEVEL_LINES = 4;
extern const MenuLine levelLines[SETUP_LEVEL_LINES];
extern const Choice levelChoices[SETUP_CHOICES];
struct PortraitPlace {
    Point at;
    Rect hotspot;
    Point sparkleOrigin;
};
extern const PortraitPlace setupPortrait[6];   // by character 1..5
constexpr int FLIGHT_LEFT_STAGE = 101;         // the counter once the portrait has left the stage
extern float setupVelX, setupVelY;             // the thrown portrait's velocity
constexpr int SPARKLE_CELL = 1051;             // spriteCell of the first of three large explosion cells
// A click on a portrait (a right-click for a computer player): completes a choice in the air.
void throwPortrait(int character, bool computer = false);
void advanceFlight();                          // the second hop, the sparkles and the counter
// The player a click on a portrait chooses for: the one choosing, or the next one while a
// portrait is in the air (the click completes that choice); 0 outside the character screen.
int playerPickingNext();
// fixedPlayerCount: an online match's seats, whose count screen is skipped (0: it is shown); a
// key 1 to 3 held from one character screen into the next then chooses only once let go.
void runMatchSetup(int fixedPlayerCount);

// ---- waiting for the machines of an online match (waiting.cpp)
struct WaitingView {
    std::vector<int> players;   // by machine in joining order, the host first
    int you = 0;                // this machine's place in that list
    int inputDelay = 0;         // frames
    bool hosting = false;       // only the host starts the match
};
// Called every frame with whether this machine's player asked to start; fills the view and
// returns false once the waiting is over.
using WaitingService = bool (*)(WaitingView& view, bool startAsked);
extern const MenuLine waitingHeading;
constexpr int WAITING_LINE_STEP = 25;
constexpr int SCAN_RETURN = 0x1C;
std::string waitingMachineText(const WaitingView& view, int machine);
void runWaitingScreen(WaitingService service);

// ---- results (results.cpp)
extern int32_t resultsPhase;              // 1, 2, 3 or 6 while the ceremony runs, 0 otherwise
extern int32_t resultsRank[5];            // the player of ranks 1..4, 0 beyond playerCount
extern float walkerX, walkerY, walkerVelY;
extern int32_t walkerState;
constexpr Point WALKER_START{500, 390};
constexpr Point WALKER_ENTRY{570, 390};
constexpr Point WINNER_PLACE{123, 252};
constexpr Point RUNNER_UP_PLACE{31, 305};
constexpr Point THIRD_PLACE{220, 287};
constexpr Rect RESULTS_CORNER{0, 0, 10, 10};
void rankPlayers();
void moveWinner();                        // one motion step of each entry's walk
void moveRunnerUp();
void moveThird();
const char* resultsComment(int phase, float walkerX);   // the announcer's remark in this phase
// The crowd: five rows of seven, a few moved beside the podium and one hidden.
constexpr int SPECTATORS = 35;
constexpr int HIDDEN_SPECTATOR = 100;     // a character number that is never drawn
constexpr int HIDDEN_SPECTATOR_NUMBER = 22;
struct SpectatorMove { int k; Point at; };
constexpr SpectatorMove spectatorMoves[] = {
    {1, {410, 180}}, {28, {410, 340}}, {29, {490, 330}}, {8, {560, 180}}, {15, {560, 360}}};
extern int32_t spectatorX[SPECTATORS + 1], spectatorY[SPECTATORS + 1];
extern int32_t spectatorCharacter[SPECTATORS + 1], spectatorFrame[SPECTATORS + 1];
extern uint32_t spectatorNextChange[SPECTATORS + 1];
void setUpSpectators();
// Things thrown out of the crowd: kinds 1..3 (cheers or apples), 11..14 an apple's splashes; 0 = free.
constexpr int THROWN_SLOTS = 99;
extern int32_t thrownKind[THROWN_SLOTS + 1];
extern float thrownX[THROWN_SLOTS + 1], thrownY[THROWN_SLOTS + 1];
extern float thrownVelX[THROWN_SLOTS + 1], thrownVelY[THROWN_SLOTS + 1];
void throwCheer(int slot);
void throwApple(int slot);                // toward the walker
void burstApple(int apple);               // eleven splashes into the first free slots
void runResultsScreen();
