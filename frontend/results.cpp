// The results ceremony: the ranking, the crowd, the three walkers hopping onto the podium under
// the announcer's comments, the thrown cheers and apples.
#include "frontend/frontend.h"
#include "app/app.h"
#include "match/match.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include "weapons/weapons.h"
#include <climits>
#include <cmath>
#include <cstdlib>

// Ranks the players and plays the ceremony: runResultsScreen sets everything up, then repeats
// resultsFrame until a click ends it. resultsPhase picks the entry block that runs, and that block
// moves, draws and animates the one shared walker through walkerState, then hands over to the next
// phase. Standing figures are drawn at fixed places, so the walker variables are free for the next
// entry. Motion and animation run on their own tick timers, and takeResultsClick may change phase
// and walker between frames.
int32_t resultsPhase;
int32_t resultsRank[5];
float walkerX, walkerY, walkerVelY;
int32_t walkerState;

// The numbers matter: takeResultsClick adds 1 to the phase and then corrects the result, so that a
// click in PHASE_THIRD gives 4, which it turns into PHASE_THIRD_STANDS.
enum ResultsPhase { PHASE_WINNER = 1, PHASE_RUNNER_UP = 2, PHASE_THIRD = 3, PHASE_THIRD_STANDS = 6 };
// LANDED means two things: for the winner it is the second hop, which ends in FINISHED, while for
// the other two it is the final standing state.
enum WalkerState { WALKING = 1, FIRST_HOP = 2, LANDED = 3, FINISHED = 4 };

static constexpr uint32_t MOTION_STEP_MS = 10;
static constexpr uint32_t ANIMATION_TICK_MS = 100;
static constexpr uint32_t RUNNER_UP_SWITCH_MS = 1000;
// Signed, because it is compared with a signed time difference.
static constexpr int32_t SPECTATOR_CHANGE_MS = 1000;
static constexpr int SPECTATORS_SHOWN = 29;
static constexpr int SPLASHES_PER_APPLE = 11;
static constexpr Point COMMENT_AT{333, 180};
static constexpr int CELL = 70;

// ---- ranking: the best score first, ties to the higher player number

void rankPlayers() {
    // Picks the best player not yet ranked, once for each rank. Scores 3, 5, 5 for players 1 to 3
    // give the ranking 3, 2, 1: the comparison skips only lower scores, so a later equal one takes
    // over.
    bool ranked[MAX_PLAYERS + 1] = {};
    for (int n = 1; n <= MAX_PLAYERS; ++n) {
        // Starting below every possible score, so that even a deeply negative one is ranked.
        int32_t best = INT32_MIN;
        int candidate = 0;
        for (int j = 1; j <= playerCount; ++j) {
            if (ranked[j] || playerKills[j] < best) continue;
            best = playerKills[j];
            candidate = j;
        }
        // With nobody left the candidate is 0. Marking ranked[0] then does no harm, because
        // players count from 1.
        resultsRank[n] = candidate;
        ranked[candidate] = true;
    }
}

// Needs a rank no higher than playerCount; beyond it the lookup falls on entry 0 of
// playerCharacter.
static int rankCharacter(int rank) { return playerCharacter[resultsRank[rank]]; }

// ---- the walkers' motion steps

void moveWinner() {
    // One step of the winner's path. From x 500 the walk ends at 118, the first hop carries him 28
    // steps to about (34, 312), and the second ends within a few pixels of WINNER_PLACE. That is
    // where drawWinnerStanding shows him afterwards, so changing a speed here makes the figure
    // jump.
    switch (walkerState) {
    case WALKING:
        walkerX -= 2;
        if (walkerX < 120) {
            walkerState = FIRST_HOP;
            walkerVelY = -5.5;
        }
        break;
    case FIRST_HOP:
        walkerX -= 3;
        walkerY += walkerVelY;
        walkerVelY += 0.2;
        // Upward speed is negative, so the hop ends at its highest point, when the speed turns
        // positive.
        if (walkerVelY > 0) {
            walkerState = LANDED;
            walkerVelY = -5.0;
        }
        break;
    case LANDED:   // the second hop, back to the right onto the top step
        walkerX += 2.7;
        walkerY += walkerVelY;
        walkerVelY += 0.2;
        if (walkerVelY > 1.4) {
            walkerState = FINISHED;
            walkerVelY = 0;
        }
        break;
    }
}

// The path of second and third: a walk to takeOffX, then a single hop that ends at its peak. The
// runner-up takes off at x 118 and rises for 29 steps of 3 pixels, which ends at x 31, the x of
// RUNNER_UP_PLACE. Once LANDED, further calls change nothing.
static void hop(double walk, double launchSpeed, double takeOffX) {
    if (walkerState == WALKING) {
        walkerX -= walk;
        if (walkerX < takeOffX) {
            walkerState = FIRST_HOP;
            walkerVelY = launchSpeed;
        }
    } else if (walkerState == FIRST_HOP) {
        walkerX -= 3;
        walkerY += walkerVelY;
        walkerVelY += 0.2;
        if (walkerVelY > 0) walkerState = LANDED;
    }
}

void moveRunnerUp() { hop(2, -5.7, 120); }
void moveThird() { hop(1.5, -6.5, 317); }

// ---- ceremony state

static int walkerFrame, walkerDirection;
// The winner on the podium keeps a frame of his own, because walkerFrame goes on to serve the next
// walker.
static int winnerFrame, winnerDirection;
static int runnerUpColumn;
static uint32_t runnerUpSwitchTick;
static uint32_t stepTick, animationTick;
static bool firstFrame, ceremonyOver;

int32_t spectatorX[SPECTATORS + 1], spectatorY[SPECTATORS + 1];
int32_t spectatorCharacter[SPECTATORS + 1], spectatorFrame[SPECTATORS + 1];
uint32_t spectatorNextChange[SPECTATORS + 1];

int32_t thrownKind[THROWN_SLOTS + 1];
float thrownX[THROWN_SLOTS + 1], thrownY[THROWN_SLOTS + 1];
float thrownVelX[THROWN_SLOTS + 1], thrownVelY[THROWN_SLOTS + 1];

// Leaves walkerFrame alone, so the walking animation runs on from whatever frame it had.
static void placeWalker(Point at, int state) {
    walkerX = float(at.x);
    walkerY = float(at.y);
    walkerVelY = 0;
    walkerDirection = 0;
    walkerState = state;
}

static void startNextWalker(Point at) {
    placeWalker(at, WALKING);
    stepTick = getTickCount();
}

// Allows one step at a time and restarts the interval from now, so a slow frame delays the walk
// and the lost steps are not made up.
static bool motionDue() {
    if (getTickCount() - stepTick <= MOTION_STEP_MS) return false;
    stepTick = getTickCount();
    return true;
}

static bool animationDue() {
    if (getTickCount() - animationTick <= ANIMATION_TICK_MS) return false;
    animationTick = getTickCount();
    return true;
}

// Swings the frame between 0 and 3 without showing an end twice: 0, 1, 2, 3, 2, 1, 0. Direction 1
// counts up, any other value down.
static void advanceFrame(int& frame, int& direction) {
    frame += direction == 1 ? 1 : -1;
    if (frame > 3) {
        frame = 2;
        direction = 0;
    }
    if (frame < 0) {
        frame = 1;
        direction = 1;
    }
}

// Cells are 70 pixels apart and the first pixel column of each is left out: column 2 at top 141
// gives {141, 141, 210, 210}, 69 by 69 pixels.
static Rect characterCell(int column, int top) { return {CELL * column + 1, top, CELL * column + CELL, top + 69}; }

static void drawCharacter(int character, const Rect& cell, int x, int y) {
    fastCopy(backBuffer, x, y, characterSheet[character], cell, true);
}

// ---- the crowd

void setUpSpectators() {
    const uint32_t now = getTickCount();
    for (int r = 0; r <= 4; ++r) {
        for (int j = 1; j <= 7; ++j) {
            // Numbers run along the rows from 1: row 1, place 3 is spectator 10, at x = 160 + 25 +
            // 150 = 335.
            const int k = 7 * r + j;
            spectatorX[k] = 160 + 25 * r + 50 * j;
            spectatorY[k] = 210 + 30 * r + randomInt(20);
            spectatorCharacter[k] = randomInt(5) + 1;
            spectatorFrame[k] = randomInt(4);
            spectatorNextChange[k] = now + uint32_t(randomInt(1000));
        }
    }
    // The moves and the hidden spectator overwrite what the loop has filled in, so they must come
    // after it.
    for (const SpectatorMove& m : spectatorMoves) {
        spectatorX[m.k] = m.at.x;
        spectatorY[m.k] = m.at.y;
    }
    spectatorCharacter[HIDDEN_SPECTATOR_NUMBER] = HIDDEN_SPECTATOR;
}

static void drawSpectators() {
    for (int k = 1; k <= SPECTATORS_SHOWN; ++k) {
        // HIDDEN_SPECTATOR is no valid index into characterSheet, so the skip has to come before
        // the drawing.
        if (spectatorCharacter[k] == HIDDEN_SPECTATOR) continue;
        const int f = spectatorFrame[k];
        drawCharacter(spectatorCharacter[k], Rect{CELL * f + 1, 72, CELL * f + CELL, 140}, spectatorX[k], spectatorY[k]);
        const uint32_t now = getTickCount();
        // The stored time may still lie ahead, and the signed cast makes that difference negative
        // instead of huge. A time 400 ms ahead gives -400, so the pose changes only after more
        // than 1400 ms.
        if (int32_t(now - spectatorNextChange[k]) > SPECTATOR_CHANGE_MS) {
            spectatorFrame[k] = randomInt(4);
            spectatorNextChange[k] = now + uint32_t(randomInt(100));
        }
    }
}

// ---- thrown things: cheers while the first two enter, apples at the third

static constexpr int FIRST_SPLASH = 11;   // kinds 1..3 are thrown things, 11..14 their splashes
static constexpr int CHEER_CELLS = 540, APPLE_CELLS = 470, SPLASH_CELLS = 130;

// Returns 0 when all slots are taken. Slot 0 is never handed out, so callers can test the result
// as a condition.
static int firstFreeSlot() {
    for (int i = 1; i <= THROWN_SLOTS; ++i)
        if (thrownKind[i] == 0) return i;
    return 0;
}

void throwCheer(int slot) {
    thrownKind[slot] = randomInt(3) + 1;
    // The division is between integers, so the sideways speeds are whole numbers.
    thrownVelX[slot] = float(1 - randomInt(50) / 10);
    thrownVelY[slot] = float(-(randomInt(4) + 3));
    thrownX[slot] = float(randomInt(200) + 300);
    thrownY[slot] = float(randomInt(150) + 200);
}

void throwApple(int slot) {
    thrownKind[slot] = randomInt(3) + 1;
    thrownVelY[slot] = float(-(randomInt(20) / 10));
    thrownX[slot] = float(randomInt(200) + 300);
    thrownY[slot] = float(randomInt(150) + 200);
    // Aimed to cover the horizontal distance to the walker in 30 moves: from x 400 to a walker at
    // 220 the speed is -180 / 30 = -6. The walker's position must therefore be set before an apple
    // is thrown.
    thrownVelX[slot] = -(thrownX[slot] - walkerX) / 30;
}

void burstApple(int apple) {
    for (int n = 0; n < SPLASHES_PER_APPLE; ++n) {
        const int j = firstFreeSlot();
        // With no slot free, the apple simply makes fewer splashes.
        if (!j) continue;
        thrownKind[j] = randomInt(4) + FIRST_SPLASH;
        const double angle = (randomInt(358) + 1) * degreesToRadians;
        const int speedX = randomInt(900) / 200;
        thrownVelX[j] = float(std::sin(angle) * speedX);
        const int speedY = randomInt(900) / 200;
        thrownVelY[j] = float(std::cos(angle) * speedY);
        thrownX[j] = thrownX[apple];
        thrownY[j] = thrownY[apple];
    }
    // Freed last: while the apple keeps its slot, no splash can take it and overwrite the position
    // the others start from.
    thrownKind[apple] = 0;
}

// Measures from a point 25 right of and 40 below the walker's corner; the thing hits when it is
// less than 30 pixels away on both axes.
static bool hitsWalker(int i) {
    return std::abs(int(thrownX[i] - (walkerX + 25))) < 30 && std::abs(int(thrownY[i] - (walkerY + 40))) < 30;
}

// Moves and draws everything in the air, one step per call, and the entry blocks call it every
// frame. Slots aren't cleared between entries, so cheers still flying when the third entry begins
// count as apples from then on: they are drawn as apples and can burst on the walker.
static void moveThrown(bool apples) {
    const float gravity = apples ? 0.2f : 0.1f;
    for (int i = 1; i <= THROWN_SLOTS; ++i) {
        if (thrownKind[i] == 0) continue;
        thrownX[i] += thrownVelX[i];
        thrownY[i] += thrownVelY[i];
        thrownVelY[i] += gravity;
        // Things that leave the area are freed before the drawing, and kind 0 must not reach the
        // cell choice below.
        if (thrownY[i] > 450 || thrownY[i] < 10 || thrownX[i] < 10 || thrownX[i] > 610) {
            thrownKind[i] = 0;
            continue;
        }
        const bool splash = thrownKind[i] >= FIRST_SPLASH;
        // The kind is an offset into the block of cells: cheer 2 uses cell 542, apple 2 cell 472,
        // splash 12 cell 142.
        const int cell = !apples ? CHEER_CELLS + thrownKind[i] : splash ? SPLASH_CELLS + thrownKind[i] : APPLE_CELLS + thrownKind[i];
        fastCopy(backBuffer, int(thrownX[i]), int(thrownY[i]), spriteSheet, spriteCell[cell], true);
        if (!apples) continue;
        if (splash) {
            if (randomInt(20) == 0) thrownKind[i] = 0;
        } else if (hitsWalker(i)) {
            // Splashes put into slots after i are still moved and drawn by this same loop; those
            // in earlier slots wait for the next frame.
            burstApple(i);
        }
    }
}

// ---- the announcer

static const char* const comments[3][4] = {
    {"Kattokaa! Sieltä se tulee!!! ", "HÄN ON PARAS!!! ", "Hän on voittamaton!!!  ", "Kuinka komeasti hän meneekään!!!  "},
    {"Nooh on toi ihan ookoo. ", "Eiköhän tuosta pelaaja vielä tule. ", "Mutta katsokaas tuota Ykköstä!!!!  ",
     "Sinne se kömpii. "},
    {"Mikä mollopää!!! ", "MEE KOTIIS!!! ", "BUUU!!! BUUU!!!  ", "Hän on maailman huonoin!!!  "},
};

// The entry under way picks the row, the walker's place the remark: the walkers come from the
// right, so each entry's remarks appear last one first.
const char* resultsComment(int phase, float x) {
    // PHASE_THIRD and PHASE_THIRD_STANDS share the last row, so the third player standing at x 220
    // gets band 2 of that row.
    const int entry = phase == PHASE_WINNER ? 0 : phase == PHASE_RUNNER_UP ? 1 : 2;
    const int band = x < 120 ? 0 : x < 210 ? 1 : x < 300 ? 2 : 3;
    return comments[entry][band];
}

static void drawComment() { drawText(COMMENT_AT.x, COMMENT_AT.y, resultsComment(resultsPhase, walkerX)); }

// ---- the three entries

static void drawWalker(int character, int cellTop) {
    drawCharacter(character, characterCell(walkerFrame, cellTop), int(walkerX), int(walkerY));
}

static void drawWinnerStanding() {
    drawCharacter(rankCharacter(1), characterCell(winnerFrame, 141), WINNER_PLACE.x, WINNER_PLACE.y);
}

static void drawRunnerUpStanding() {
    if (getTickCount() - runnerUpSwitchTick > RUNNER_UP_SWITCH_MS) {
        // Flips between 0 and 1, which picks sheet columns 1 and 2.
        runnerUpColumn = 1 - runnerUpColumn;
        runnerUpSwitchTick = getTickCount();
    }
    drawCharacter(rankCharacter(2), characterCell(runnerUpColumn + 1, 1), RUNNER_UP_PLACE.x, RUNNER_UP_PLACE.y);
}

static void winnerBlock() {
    drawComment();
    if (motionDue()) {
        moveWinner();
        if (walkerState == FINISHED) {
            resultsPhase = PHASE_RUNNER_UP;
            // The walker variables belong to the runner-up from here on.
            startNextWalker(WALKER_ENTRY);
        }
    }
    moveThrown(false);
    drawWalker(rankCharacter(1), walkerState >= LANDED ? 141 : 71);
    if (animationDue()) {
        if (const int slot = firstFreeSlot()) throwCheer(slot);
        advanceFrame(walkerFrame, walkerDirection);
    }
}

static void runnerUpBlock() {
    drawComment();
    if (motionDue()) {
        if (walkerState < LANDED) moveRunnerUp();
        else if (playerCount > 2) {
            resultsPhase = PHASE_THIRD;
            startNextWalker(WALKER_ENTRY);
        }
    }
    moveThrown(false);
    drawWalker(rankCharacter(2), walkerState >= LANDED ? 1 : 71);
    drawWinnerStanding();
    if (animationDue()) {
        const int slot = firstFreeSlot();
        if (slot && randomInt(20) == 0) throwCheer(slot);
        advanceFrame(walkerFrame, walkerDirection);
        advanceFrame(winnerFrame, winnerDirection);
    }
}

static void thirdBlock() {
    drawComment();
    if (motionDue()) {
        if (walkerState < LANDED) moveThird();
        else if (resultsPhase == PHASE_THIRD) {
            // Done only once, as the phase changes with it. The hop ends near (217, 281), and this
            // puts the walker exactly on THIRD_PLACE.
            resultsPhase = PHASE_THIRD_STANDS;
            walkerX = float(THIRD_PLACE.x);
            walkerY = float(THIRD_PLACE.y);
        }
    }
    const int character = rankCharacter(3);
    // Character 4's standing pose is its top row.
    const int landedTop = character == 4 ? 1 : 141;
    drawWalker(character, walkerState >= LANDED ? landedTop : 71);
    drawWinnerStanding();
    drawRunnerUpStanding();
    // Drawn after the figures, so that apples and splashes fly in front of them.
    moveThrown(true);
    if (animationDue()) {
        const int slot = firstFreeSlot();
        if (slot && randomInt(4) == 0) throwApple(slot);
        advanceFrame(walkerFrame, walkerDirection);
        advanceFrame(winnerFrame, winnerDirection);
        // Overrides the step advanceFrame has just made, which holds the third player in one pose
        // after landing.
        if (walkerState == LANDED) walkerFrame = 3;
    }
}

// ---- clicks: each one skips the entry under way

static void takeResultsClick() {
    if (clickLatch && mouseInRect(RESULTS_CORNER)) {
        clickLatch = 0;
        ceremonyOver = true;
        return;
    }
    if (!clickLatch) return;
    clickLatch = 0;
    resultsPhase += 1;
    // Reads walkerState before startNextWalker resets it. With two players, a click while the
    // runner-up is still moving only puts him in place, and the next one ends the ceremony; once
    // he has landed, a single click ends it.
    if (resultsPhase == 5 || resultsPhase == 7 || (resultsPhase == 3 && walkerState == LANDED && playerCount == 2))
        ceremonyOver = true;
    startNextWalker(WALKER_START);
    // A click during the third entry jumps to its end; the next one makes the phase 7, which ends
    // the ceremony.
    if (resultsPhase == 4 && playerCount > 2) {
        resultsPhase = PHASE_THIRD_STANDS;
        placeWalker(THIRD_PLACE, LANDED);
    }
    // Two players have no third entry, so the phase goes back to the runner-up's.
    if (resultsPhase == 3 && playerCount == 2) {
        resultsPhase = PHASE_RUNNER_UP;
        placeWalker(RUNNER_UP_PLACE, LANDED);
    }
}

// ---- the ranking list

struct RankLine {
    Colour colour;
    MenuLine box;     // the box and the rank text "n. Pelaaja%d"
    Point pointsAt;
};
// Indexed by rank; entry 0 is unused.
static const RankLine rankLines[5] = {
    {},
    {RANK_FIRST_COLOUR, {78, 33, 6, 90, 40, "1. Pelaaja%d"}, {180, 40}},
    {MENU_TEXT_COLOUR, {78, 58, 6, 90, 65, "2. Pelaaja%d"}, {180, 65}},
    {RANK_LOWER_COLOUR, {78, 83, 6, 90, 90, "3. Pelaaja%d"}, {180, 90}},
    {RANK_LOWER_COLOUR, {78, 108, 6, 90, 115, "4. Pelaaja%d"}, {180, 115}},
};

static void drawRanking() {
    for (int n = 1; n <= MAX_PLAYERS && n <= playerCount; ++n) {
        const RankLine& line = rankLines[n];
        setTextColour(line.colour);
        drawButtonBox(line.box.boxX, line.box.boxY, line.box.boxLength);
        drawText(line.box.textX, line.box.textY, formatText(line.box.text, resultsRank[n]));
        drawText(line.pointsAt.x, line.pointsAt.y, formatText("%dp", int(playerKills[resultsRank[n]])));
    }
}

static bool resultsFrame() {
    if (firstFrame) {
        waitTenths(10);   // a moment's silence before the ceremony
        firstFrame = false;
    }
    fastCopy(backBuffer, 0, 0, prizePicture, Rect{0, 0, 640, 480}, false);
    drawSpectators();
    // Separate tests, not else branches: when a block moves on to the next phase, the next block
    // runs in the same frame, and it is the one that draws the previous walker on the podium.
    if (resultsPhase == PHASE_WINNER) winnerBlock();
    if (resultsPhase == PHASE_RUNNER_UP) runnerUpBlock();
    if ((resultsPhase == PHASE_THIRD || resultsPhase == PHASE_THIRD_STANDS) && playerCount > 2) thirdBlock();
    takeResultsClick();
    drawRanking();
    // drawRanking leaves the colour of its last line in force, and the next frame draws the
    // announcer's remark before setting any colour.
    setTextColour(COMMENT_COLOUR);
    flipScreen();
    return !ceremonyOver;
}

static void setUpCeremony() {
    // Has to run before the first frame, since the walkers' characters are looked up through
    // resultsRank.
    rankPlayers();
    setUpSpectators();
    resultsPhase = PHASE_WINNER;
    placeWalker(WALKER_START, WALKING);
    walkerFrame = randomInt(4);
    winnerFrame = 1;
    winnerDirection = 0;
    runnerUpColumn = 0;
    stepTick = animationTick = runnerUpSwitchTick = getTickCount();
    // Slots keep their contents after a ceremony, so things left in the air would show up in the
    // next one.
    for (int i = 0; i <= THROWN_SLOTS; ++i) thrownKind[i] = 0;
    firstFrame = true;
    ceremonyOver = false;
    setTextColour(COMMENT_COLOUR);
    stopEffect(HURRAA);
    playEffect(HURRAA, 1);
}

void runResultsScreen() {
    currentScreen = "results";
    setUpCeremony();
    runScreenLoop(resultsFrame);
    // Reached whether the ceremony ended or the quit message came, so the sound stops either way.
    stopEffect(HURRAA);
    resultsPhase = 0;
}
