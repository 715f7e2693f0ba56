// The match set-up: the number of players, each player's character with its thrown portrait,
// then the level.
#include "frontend/frontend.h"
#include "app/app.h"
#include "match/match.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "weapons/weapons.h"
#include <algorithm>
#include <iterator>

// Takes the players through the match set-up and stores the results in playerCount,
// playerCharacter, playerIsComputer and levelNumber. runMatchSetup runs the screens one after
// another; the count and level screens share one frame function that works on the tables
// runChoiceScreen was given. On the character screen a click throws a portrait, and the choice is
// handed over when the flight ends or another click interrupts it, while a number key ends the
// screen at once. setupPlayer is moved on both by the outer loop and by throwPortrait.
int32_t setupStage;
int32_t setupPlayer;
int32_t setupChosen;
int32_t setupInFlight, setupFlightCounter;
int32_t setupChosenByComputer;

const MenuLine playerCountLines[SETUP_COUNT_LINES] = {
    {253, 52, 6, 270, 60, "PELAAJAMÄÄRÄ: "},
    {268, 92, 5, 292, 100, "2 pelaajaa"},
    {268, 117, 5, 293, 125, "Kolmepas "},
    {268, 142, 5, 288, 150, "Ei kun neljä "},
};
const Choice playerCountChoices[SETUP_CHOICES] = {
    {{288, 92, 438, 122}, 2},
    {{288, 117, 438, 147}, 3},
    {{288, 150, 438, 180}, 4},
};

const MenuLine levelLines[SETUP_LEVEL_LINES] = {
    {253, 52, 6, 270, 60, "VALITSE KENTTÄ: "},
    {278, 92, 4, 292, 100, "Lumimaa "},
    {278, 117, 4, 298, 125, "Sienilä "},
    {278, 143, 4, 298, 150, "Luola "},
};
// The values are level numbers and run against the order of the lines: the top one, "Lumimaa",
// gives 3. None may be 0, which means that no choice was made.
const Choice levelChoices[SETUP_CHOICES] = {
    {{278, 92, 398, 122}, 3},
    {{278, 117, 398, 147}, 2},
    {{278, 142, 398, 172}, 1},
};

// Indexed by character number; entry 0 is empty because setupChosen is 0 while nobody is chosen.
// Character 5 stands leftmost, at x 100.
const PortraitPlace setupPortrait[6] = {
    {},
    {{190, 80}, {190, 80, 261, 151}, {160, 50}},
    {{280, 80}, {280, 80, 351, 151}, {250, 50}},
    {{370, 80}, {370, 80, 441, 151}, {340, 50}},
    {{460, 80}, {460, 80, 531, 151}, {430, 50}},
    {{100, 80}, {100, 80, 171, 151}, {80, 50}},
};

// ---- the two choice screens: lines to show, hotspots that end the screen

static const MenuLine* choiceLines;
static int choiceLineCount;
static const Choice* choices;
static Effect* choiceSound;
static int choiceMade;

static bool choiceFrame() {
    copyMenuWindow(SUBMENU_WINDOW);
    animateSnow(SNOW_SUBMENU);
    drawMenuLines(choiceLines, choiceLineCount);
    flipScreen();
    readKeyboard();
    for (int i = 0; i < SETUP_CHOICES; ++i) {
        if (!takeClick(choices[i].hotspot)) continue;
        restartEffect(choiceSound);
        choiceMade = choices[i].value;
    }
    return choiceMade == 0;
}

// Returns 0 if the loop ends without a choice; runMatchSetup then keeps the count or level it had.
static int runChoiceScreen(const MenuLine* lines, int lineCount, const Choice* options, Effect* sound) {
    choiceLines = lines;
    choiceLineCount = lineCount;
    choices = options;
    choiceSound = sound;
    choiceMade = 0;
    runScreenLoop(choiceFrame);
    return choiceMade;
}

// ---- the character screen

static constexpr Point PLAYER_HEADING_AT{270, 40};
static constexpr int STAGE_RIGHT = 570, STAGE_BOTTOM = 410;        // drawn while inside these
static constexpr int STAGE_LAST_X = 568, STAGE_LAST_Y = 408;       // left the stage beyond these
static constexpr float FLIGHT_GRAVITY = 0.3f;
static constexpr int SECOND_HOP_FRAME = 30;
static constexpr int SPARKLE_FRAMES = 9, SPARKLES = 9;
static constexpr uint8_t keyChoiceCode[] = {0, 0x02, 0x03, 0x04};   // keys 1, 2, 3 choose characters 1, 2, 3

// The flight's offset from the resting place. The fractions are summed here, and dx and dy hold
// the same offset cut to whole pixels for drawing.
static float offX, offY;
float setupVelX, setupVelY;
static int dx, dy;
static int keyChosen;

static void drawFlyingPortrait() {
    if (!setupChosen) return;
    const int x = setupPortrait[setupChosen].at.x + dx;
    const int y = setupPortrait[setupChosen].at.y + dy;
    if (0 < x && x < STAGE_RIGHT && 0 < y && y < STAGE_BOTTOM)
        fastCopy(backBuffer, x, y, characterSheet[setupChosen], PORTRAIT_FLIGHT_CELL, true);
    // Tells characterFrame, through the counter, that the flight is over. The limits differ
    // slightly from those for drawing: at x 569 the portrait is still drawn but already counts as
    // gone.
    if (x < 1 || x > STAGE_LAST_X || y < 1 || y > STAGE_LAST_Y) setupFlightCounter = FLIGHT_LEFT_STAGE;
}

static void drawRestingPortraits() {
    for (int c = 1; c <= CHARACTER_COUNT; ++c) {
        if (c == setupChosen) continue;
        fastCopy(backBuffer, setupPortrait[c].at.x, setupPortrait[c].at.y, characterSheet[c], PORTRAIT_REST_CELL, true);
    }
}

// Online, each character screen takes only its own player's machine's keys: a key still held
// from the screen before (another machine's, as likely as not) chooses nothing until let go.
static bool heldKeysWait;
static bool keyHeldOver[std::size(keyChoiceCode)];

// A key held over from before counts again only after it has been seen up once. With several keys
// down the highest number wins, as later rounds overwrite keyChosen.
static void readCharacterKeys() {
    readKeyboard();
    for (int c = 1; c < int(std::size(keyChoiceCode)); ++c) {
        const bool down = keyState[keyChoiceCode[c]] != 0;
        if (!down) keyHeldOver[c] = false;
        if (down && !keyHeldOver[c]) keyChosen = c;
    }
}

static void giveChoice(int p) {
    playerCharacter[p] = uint8_t(setupChosen);
    playerIsComputer[p] = uint8_t(setupChosenByComputer);
}

// A click during a flight settles the earlier throw for the current player and starts the next
// player's throw on the same screen. setupPlayer can pass playerCount here; characterFrame brings
// it back.
void throwPortrait(int c, bool computer) {
    restartEffect(RAJAH2);
    if (setupInFlight) {   // the click also completes the choice of the portrait in the air
        giveChoice(setupPlayer);
        setupPlayer += 1;
    }
    setupChosen = c;
    setupChosenByComputer = computer ? 1 : 0;
    setupInFlight = 1;
    setupFlightCounter = 0;
    setupVelX = randomInt(150) / 10.0f - 7;
    // The division is between integers, so the speed comes in whole steps: a draw of 120 gives 2 -
    // 4 = -2, which is upward.
    setupVelY = float(randomInt(150) / 50 - 4);
}

static void drawSparkles() {
    const Point origin = setupPortrait[setupChosen].sparkleOrigin;
    for (int i = 0; i < SPARKLES; ++i) {
        const int k = randomInt(3);
        const int ry = randomInt(60);
        const int rx = randomInt(60);
        fastCopy(backBuffer, origin.x + rx, origin.y + ry, spriteSheet, spriteCell[SPARKLE_CELL + k], true);
    }
}

// While a portrait flies, the next click belongs to the following player, but never to one past
// the last: with three players, a flight of player 2 gives 3, and so does a flight of player 3.
int playerPickingNext() {
    if (setupStage != SETUP_CHARACTER) return 0;
    return setupInFlight ? std::min(setupPlayer + 1, int32_t(playerCount)) : setupPlayer;
}

void advanceFlight() {
    if (setupFlightCounter == SECOND_HOP_FRAME) setupVelY = float(randomInt(150) / 80 - 4);
    if (setupFlightCounter < SPARKLE_FRAMES) drawSparkles();
    setupFlightCounter += 1;
}

static bool characterFrame() {
    copyMenuWindow(SUBMENU_WINDOW);
    animateSnow(SNOW_SUBMENU);
    const char* heading = setupInFlight && setupChosenByComputer ? "Pelaaja %d: (kone)" : "Pelaaja %d:";
    drawText(PLAYER_HEADING_AT.x, PLAYER_HEADING_AT.y, formatText(heading, int(setupPlayer)));
    if (setupInFlight) {
        offX += setupVelX;
        offY += setupVelY;
        setupVelY += FLIGHT_GRAVITY;
        dx = int(offX);
        dy = int(offY);
    }
    drawFlyingPortrait();
    drawRestingPortraits();
    readCharacterKeys();
    if (keyChosen) {   // the keys choose at once, without flight or sound, for a person
        setupChosen = keyChosen;
        setupChosenByComputer = 0;
        return false;
    }
    for (int c = 1; c <= CHARACTER_COUNT; ++c) {
        if (takeClick(setupPortrait[c].hotspot)) throwPortrait(c);
        if (takeRightClick(setupPortrait[c].hotspot)) throwPortrait(c, true);
    }
    if (setupPlayer > playerCount) setupPlayer = playerCount;   // the last player changes his mind
    // The counter rises by one a frame, so this also ends a flight that stays on the stage too
    // long.
    if (setupFlightCounter > 100) return false;
    if (setupInFlight) advanceFlight();
    flipScreen();
    return true;
}

static void runCharacterScreen() {
    setupChosen = 0;
    setupChosenByComputer = 0;
    setupInFlight = 0;
    setupFlightCounter = 0;
    offX = offY = setupVelX = setupVelY = 0.0f;
    dx = dy = 0;
    keyChosen = 0;
    for (int c = 1; c < int(std::size(keyChoiceCode)); ++c) keyHeldOver[c] = heldKeysWait && keyState[keyChoiceCode[c]];
    runScreenLoop(characterFrame);
}

void runMatchSetup(int fixedPlayerCount) {
    currentScreen = "setup-count";
    setupStage = SETUP_COUNT;
    slideToSubmenu();
    const int count = fixedPlayerCount ? fixedPlayerCount
                                       : runChoiceScreen(playerCountLines, SETUP_COUNT_LINES, playerCountChoices, OMPPU);
    if (count) playerCount = int8_t(count);
    heldKeysWait = fixedPlayerCount != 0;
    for (uint8_t& computer : playerIsComputer) computer = 0;
    currentScreen = "setup-character";
    setupStage = SETUP_CHARACTER;
    // The loop variable is the shared setupPlayer, so one screen may serve several players. If
    // player 2 clicks while player 1's portrait flies, player 1's choice is stored at once, the
    // screen ends with setupPlayer at 2, and the loop goes on with 3.
    for (setupPlayer = 1; setupPlayer <= playerCount && !quitReceived; ++setupPlayer) {
        runCharacterScreen();
        // Nothing is chosen if the screen was broken off, and the player then keeps the character
        // from before.
        if (setupChosen) giveChoice(setupPlayer);
    }
    currentScreen = "setup-level";
    setupStage = SETUP_LEVEL;
    const int level = runChoiceScreen(levelLines, SETUP_LEVEL_LINES, levelChoices, RAJAH1);
    if (level) levelNumber = uint8_t(level);
    setupStage = SETUP_NONE;
    setupPlayer = 0;
}
