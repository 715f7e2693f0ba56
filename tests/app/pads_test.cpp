// Pads driving the game: every action of every pad through its player's bound keys, beside the
// keyboard; the dead zone's edge; the menu pointer, its clicks and the character screen's turns.
#include "../support/game_run.h"
#include "../support/messages.h"
#include "../support/script.h"
#include "app/app.h"
#include "app/pads.h"
#include "frontend/frontend.h"
#include "game/settings.h"
#include "match/state.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/journal.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/pads.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// The default keys by player and column: up, down, left, right, jump, weapon change, fire, rope.
constexpr int UP = 0, DOWN = 1, LEFT = 2, RIGHT = 3, JUMP = 4, WEAPON = 5, FIRE = 6, ROPE = 7;
// Row 0 is empty because players count from 1. In player 3's row, up and jump are both 0x15, so
// either input gives the same expected set.
constexpr int defaultKeys[5][8] = {
    {},
    {0xC8, 0xD0, 0xCB, 0xCD, 0x36, 0x35, 0x9D, 0x34},
    {0x12, 0x20, 0x1F, 0x21, 0x0F, 0x2C, 0x10, 0x1E},
    {0x15, 0x23, 0x22, 0x24, 0x15, 0x2F, 0x16, 0x2D},
    {0x48, 0x4C, 0x4B, 0x4D, 0x52, 0x4E, 0x9C, 0x53},
};
// Both special columns are negative, so neither can be mistaken for a real column, 0 to 7.
constexpr int ESCAPE = -2;   // the column of Escape (0x01), no player's key
constexpr int NONE = -1;

// The pads, key table, menu flags and message queue are globals shared by every test in the
// process, so the fixture sets them before each test and clears them after it.
class Pads : public ::testing::Test {
protected:
    // The window procedure is registered before the last call, which empties the queue. Without
    // that, messages left by an earlier test would be counted among those a flip posts.
    void SetUp() override {
        setDefaultKeyBindings();
        disconnectAllPads();
        clearKeyMatrix();
        createKeyboard(nullptr);
        acquireKeyboard();
        addInputSource(padInputSource);
        registerWindowProcedure(windowProc);
        menuActive = 0;
        playerCount = 4;
        dispatchWaitingMessages();
    }
    // The pad source has to go, or flips made by later tests would still run it. Waiting messages
    // are dispatched while the window procedure is still registered.
    void TearDown() override {
        removeInputSource(padInputSource);
        disconnectAllPads();
        clearKeyMatrix();
        dispatchWaitingMessages();
        registerWindowProcedure(nullptr);
        setupStage = SETUP_NONE;
        setupPlayer = 0;
        setupInFlight = 0;
        menuActive = 0;
    }
    // One flip with its input sources, then the keyboard's read: the codes down in the key table.
    static std::set<int> keysAfterAFlip() {
        // The present must come before the read: pads put their keys down during the flip, and
        // readKeyboard then copies the result into keyState. The other way round, the set would be
        // one flip old.
        backendPresent(nullptr, nullptr);
        readKeyboard();
        std::set<int> down;
        // The whole table is scanned, so comparing the set also catches a key that should not be
        // down.
        for (int code = 0; code < 256; ++code)
            if (keyState[code]) down.insert(code);
        return down;
    }
    // The slots come out as 1 to count only if no pad is connected yet, which SetUp sees to. The
    // function returns void because ASSERT_EQ needs that.
    static void connectPads(int count) {
        for (int k = 1; k <= count; ++k) ASSERT_EQ(connectPad("Ohjain " + std::to_string(k)), k);
    }
};

// One input held on a pad: a button, or an axis at a value; the column of the key it holds.
struct PadInput {
    // Used only in failure messages.
    const char* what;
    bool isButton;
    PadButton button;
    PadAxis axis;
    int value;
    int column;   // NONE: no player key; ESCAPE: Escape
};
// The axis and value are fillers here: hold looks at isButton first and does not read them for a
// button. The helper below fills in a button in the same way.
constexpr PadInput button(const char* what, PadButton b, int column) { return {what, true, b, PadAxis::LeftX, 0, column}; }
constexpr PadInput axis(const char* what, PadAxis a, int value, int column) { return {what, false, PadButton::A, a, value, column}; }

// Letting go of an axis means setting it to 0, the rest position of both the stick and the
// trigger.
void hold(int slot, const PadInput& in, bool down) {
    if (in.isButton) setPadButton(slot, in.button, down);
    else setPadAxis(slot, in.axis, down ? in.value : 0);
}

// The two special columns must be handled before the lookup, since -1 or -2 would index outside
// the row. Example: player 2 with FIRE gives the set holding only 0x10.
std::set<int> expectedKeys(int player, int column) {
    if (column == NONE) return {};
    if (column == ESCAPE) return {0x01};
    return {defaultKeys[player][column]};
}

// Some actions have two inputs: the d-pad and the stick share the directions, X and the right
// trigger both fire, and Y and the right shoulder both change the weapon. On the vertical axis
// negative is up.
const PadInput matchInputs[] = {
    button("d-pad up", PadButton::DpadUp, UP),
    button("d-pad down", PadButton::DpadDown, DOWN),
    button("d-pad left", PadButton::DpadLeft, LEFT),
    button("d-pad right", PadButton::DpadRight, RIGHT),
    button("A", PadButton::A, JUMP),
    button("X", PadButton::X, FIRE),
    button("B", PadButton::B, ROPE),
    button("Y", PadButton::Y, WEAPON),
    button("right shoulder", PadButton::RightShoulder, WEAPON),
    button("Start", PadButton::Start, ESCAPE),
    button("Back", PadButton::Back, NONE),
    button("left shoulder", PadButton::LeftShoulder, NONE),
    axis("stick left", PadAxis::LeftX, -32768, LEFT),
    axis("stick right", PadAxis::LeftX, 32767, RIGHT),
    axis("stick up", PadAxis::LeftY, -32768, UP),
    axis("stick down", PadAxis::LeftY, 32767, DOWN),
    axis("right trigger", PadAxis::RightTrigger, 32767, FIRE),
};

TEST_F(Pads, EveryInputOfEveryPadHoldsItsPlayersKeyAlone) {
    connectPads(4);
    // Four pads times seventeen inputs, each pressed and released by itself. The release is
    // checked before the next press, so a key left stuck is reported against the input that caused
    // it.
    for (int k = 1; k <= 4; ++k)
        for (const PadInput& in : matchInputs) {
            hold(k, in, true);
            EXPECT_EQ(keysAfterAFlip(), expectedKeys(k, in.column)) << "pad " << k << ", " << in.what;
            hold(k, in, false);
            EXPECT_EQ(keysAfterAFlip(), std::set<int>{}) << "pad " << k << ", " << in.what << " released";
        }
}

TEST_F(Pads, ThePadFollowsThePlayersOwnBindings) {
    connectPads(2);
    // The key is rebound after the pads are connected, so this passes only if the binding is
    // looked up at the flip and not copied on connection. The default 0x10 must be absent as well.
    keyFire[2] = 0x39;
    setPadButton(2, PadButton::X, true);
    EXPECT_EQ(keysAfterAFlip(), std::set<int>{0x39});
}

// The third pad still gets slot 3, although the match has two players. Neither its fire nor the
// Escape of its Start may reach the key table.
TEST_F(Pads, APadOfAPlayerOutsideTheMatchHoldsNothing) {
    playerCount = 2;
    connectPads(3);
    setPadButton(3, PadButton::X, true);
    setPadButton(3, PadButton::Start, true);
    EXPECT_EQ(keysAfterAFlip(), std::set<int>{});
}

TEST_F(Pads, TheStickAndTriggerCountOnlyBeyondThirtyPercent) {
    connectPads(1);
    // Thirty percent of 32767 is 9830.1, so 9830 is the last value inside and 9831 the first
    // outside. The negative side uses the same magnitudes, although the axis reaches -32768 there.
    const PadInput edges[] = {
        axis("right, inside", PadAxis::LeftX, 9830, NONE),
        axis("right, outside", PadAxis::LeftX, 9831, RIGHT),
        axis("left, inside", PadAxis::LeftX, -9830, NONE),
        axis("left, outside", PadAxis::LeftX, -9831, LEFT),
        axis("down, inside", PadAxis::LeftY, 9830, NONE),
        axis("down, outside", PadAxis::LeftY, 9831, DOWN),
        axis("up, inside", PadAxis::LeftY, -9830, NONE),
        axis("up, outside", PadAxis::LeftY, -9831, UP),
        axis("trigger, inside", PadAxis::RightTrigger, 9830, NONE),
        axis("trigger, outside", PadAxis::RightTrigger, 9831, FIRE),
    };
    for (const PadInput& in : edges) {
        hold(1, in, true);
        EXPECT_EQ(keysAfterAFlip(), expectedKeys(1, in.column)) << in.what;
        // Back to rest, so that the next edge is not measured with this axis still held.
        hold(1, in, false);
    }
}

// A key counts as down while either the keyboard or the pad holds it. The test lets go of each in
// turn, and 0x9D must stay down until both have released it.
TEST_F(Pads, AKeyHeldOnTheKeyboardStaysDownWhenThePadLetsGo) {
    connectPads(1);
    setKeyMatrix(0x9D, true);                      // player 1's fire on the keyboard
    setPadButton(1, PadButton::X, true);           // and on the pad
    setPadButton(1, PadButton::A, true);           // the pad jumps as well
    EXPECT_EQ(keysAfterAFlip(), (std::set<int>{0x36, 0x9D}));
    // Only the pad's hold on 0x9D ends here; if releasing the button simply cleared the key, the
    // keyboard's hold would be lost with it.
    setPadButton(1, PadButton::X, false);
    EXPECT_EQ(keysAfterAFlip(), (std::set<int>{0x36, 0x9D}));
    setPadButton(1, PadButton::X, true);
    setKeyMatrix(0x9D, false);                     // the keyboard lets go, the pad holds on
    EXPECT_EQ(keysAfterAFlip(), (std::set<int>{0x36, 0x9D}));
    setPadButton(1, PadButton::X, false);
    setPadButton(1, PadButton::A, false);
    EXPECT_EQ(keysAfterAFlip(), std::set<int>{});
}

TEST_F(Pads, APadPulledOutWhileHeldLeavesItsPlayerReleased) {
    connectPads(2);
    setKeyMatrix(0x12, true);   // player 2 aims up on the keyboard
    setPadButton(2, PadButton::X, true);
    setPadAxis(2, PadAxis::LeftX, -32768);
    // 0x10 is fire from X, 0x12 is up from the keyboard and 0x1F is left from the stick.
    EXPECT_EQ(keysAfterAFlip(), (std::set<int>{0x10, 0x12, 0x1F}));
    // The button and the stick are not released first, so the disconnection itself has to drop
    // 0x10 and 0x1F. The keyboard's 0x12 stays.
    disconnectPad(2);
    EXPECT_EQ(keysAfterAFlip(), std::set<int>{0x12});
}

TEST_F(Pads, APadPluggedInTakesTheLowestPlayerWithoutOne) {
    connectPads(3);
    // Pads 1 and 3 remain, so the next one fills the gap at 2 before slot 4 is used. A return of 0
    // means that no slot was free.
    disconnectPad(2);
    EXPECT_EQ(connectPad("Uusi"), 2);
    EXPECT_EQ(connectPad("Neljäs"), 4);
    EXPECT_EQ(connectPad("Viides"), 0);   // four players, four pads
    setPadButton(2, PadButton::A, true);
    EXPECT_EQ(keysAfterAFlip(), std::set<int>{0x0F});   // player 2's jump
}

// ---- the menus

class MenuPads : public Pads {
protected:
    // The base set-up must run first, because it sets menuActive to 0. The screen size is fixed
    // since the pointer is stopped at its edges, and the starting point 100,200 is what the
    // expected positions count from.
    void SetUp() override {
        Pads::SetUp();
        menuActive = 1;
        displayWidth = 640;
        displayHeight = 480;
        mouseX = 100;
        mouseY = 200;
        clickLatch = 0;
    }
    // One flip: the messages the pads posted, taken by the window procedure.
    static std::vector<Message> flip() {
        backendPresent(nullptr, nullptr);
        return dispatchWaitingMessages();
    }
};

TEST_F(MenuPads, TheStickMovesThePointerFasterWhileHeld) {
    connectPads(1);
    setPadAxis(1, PadAxis::LeftX, 32767);
    // The step starts at 2 pixels and grows by one after every four flips: 100 + 4 × 2 = 108, then
    // 4 × 3 more makes 120, and the ninth flip adds 4 for 124.
    const int expectedX[] = {102, 104, 106, 108, 111, 114, 117, 120, 124};
    for (int x : expectedX) {
        const std::vector<Message> posted = flip();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].message, WM_MOUSEMOVE);
        EXPECT_EQ(mouseX, x);
        EXPECT_EQ(mouseY, 200);
    }
    // One flip at rest is enough to set the step back to 2, which is why the move up below ends at
    // 200 - 2 = 198.
    setPadAxis(1, PadAxis::LeftX, 0);
    EXPECT_TRUE(flip().empty());   // a stick at rest posts nothing
    setPadAxis(1, PadAxis::LeftY, -32768);
    flip();
    EXPECT_EQ(mouseX, 124);
    EXPECT_EQ(mouseY, 198);   // slow again after a rest
    EXPECT_EQ(keysAfterAFlip(), std::set<int>{});   // in the menus the stick holds no player's keys
}

TEST_F(MenuPads, ThePointerTopsOutAndStopsAtTheScreensEdge) {
    connectPads(1);
    setPadAxis(1, PadAxis::LeftX, -32768);
    setPadAxis(1, PadAxis::LeftY, 32767);
    // Steps of 2 to 11 pixels last four flips each, forty in all, so the next flip is the first at
    // full speed.
    for (int i = 0; i < 40; ++i) flip();
    // Moved away from the edges so that a full step shows on both axes. A diagonal is not
    // shortened: x loses 12 and y gains 12.
    mouseX = 300;
    mouseY = 300;
    flip();
    EXPECT_EQ(mouseX, 288);   // twelve pixels a frame at most
    EXPECT_EQ(mouseY, 312);
    // Thirty flips of 12 pixels are 360, more than the 288 to the left edge and the 167 to the
    // bottom one. The pointer stops on the last row, height minus one.
    for (int i = 0; i < 30; ++i) flip();
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 479);
}

TEST_F(MenuPads, AClicksOncePerPressAfterAMoveToThePointer) {
    connectPads(2);
    setPadButton(2, PadButton::A, true);
    // The move comes first and carries the pointer's position, x in the low sixteen bits and y in
    // the high ones, so the click that follows lands where the pointer is.
    std::vector<Message> posted = flip();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(posted[0].lParam, intptr_t(100 | (200 << 16)));
    EXPECT_EQ(posted[1].message, WM_LBUTTONDOWN);
    EXPECT_EQ(clickLatch, 1);
    EXPECT_TRUE(flip().empty());   // still held: no second click
    setPadButton(2, PadButton::A, false);
    // This flip lets the pad source see the button up. Without it the next press would look like
    // the same hold and post nothing.
    flip();
    setPadButton(2, PadButton::A, true);
    EXPECT_EQ(flip().size(), 2u);
}

TEST_F(MenuPads, BIsEscapeAndStartIsNot) {
    connectPads(1);
    setPadButton(1, PadButton::Start, true);
    EXPECT_EQ(keysAfterAFlip(), std::set<int>{});
    setPadButton(1, PadButton::B, true);
    // Start is still held here, so the exact set shows that Escape comes from B.
    EXPECT_EQ(keysAfterAFlip(), std::set<int>{0x01});
    // keysAfterAFlip does not dispatch messages, so anything posted in either flip would still be
    // waiting here.
    EXPECT_TRUE(dispatchWaitingMessages().empty());
}

// The clicking pad is the picking player's own, or the next player's while a portrait flies, up to
// the last player. With three players, player 1 in flight gives pad 2 and player 3 in flight stays
// with pad 3. Pad 4 is tried each time and must not click.
TEST_F(MenuPads, OnTheCharacterScreenOnlyThePickingPlayersPadClicks) {
    connectPads(4);
    playerCount = 3;
    setupStage = SETUP_CHARACTER;
    struct Turn { int setupPlayer; bool inFlight; int clickingPad; };
    const Turn turns[] = {
        {1, false, 1},
        {2, false, 2},
        {1, true, 2},   // a click now completes player 1's choice and picks for player 2
        {3, false, 3},
        {3, true, 3},   // the last player changes his mind
    };
    for (const Turn& t : turns) {
        setupPlayer = t.setupPlayer;
        setupInFlight = t.inFlight;
        for (int k = 1; k <= 4; ++k) {
            setPadButton(k, PadButton::A, true);
            const std::vector<Message> posted = flip();
            // The size is tested first, so posted[1] is read only when it exists.
            const bool clicked = posted.size() == 2 && posted[1].message == WM_LBUTTONDOWN;
            EXPECT_EQ(clicked, k == t.clickingPad) << "player " << t.setupPlayer << (t.inFlight ? " in flight" : "")
                                                   << ", pad " << k;
            setPadButton(k, PadButton::A, false);
            // The release needs a flip of its own, so that this pad's press in the next turn
            // counts as a new one.
            flip();
        }
    }
}

// The pad's moves and clicks are inputs: a journal of the menus carries them, and playing it back
// without the pad shows the game the same.
TEST_F(MenuPads, AJournalCarriesThePadsPointerAndClicks) {
    connectPads(1);
    // Eight flips, noting each message and the pointer and click latch after it. Only a live
    // session touches the pad; with live false, whatever is seen must come from the journal.
    auto session = [](bool live) {
        std::vector<std::string> seen;
        for (int f = 0; f < 8; ++f) {
            // The stick is held from flip 1 on, two pixels a flip at first, so the click at flip 4
            // falls at x 100 + 4 × 2 = 108.
            if (live && f == 1) setPadAxis(1, PadAxis::LeftX, 32767);
            if (live && f == 4) setPadButton(1, PadButton::A, true);
            for (const Message& m : flip()) seen.push_back(std::to_string(m.message) + " " + std::to_string(m.lParam));
            seen.push_back("at " + std::to_string(mouseX) + "," + std::to_string(mouseY) + " click " +
                           std::to_string(clickLatch));
        }
        return seen;
    };
    startJournalRecording();
    const JournalStart start = journalRecordingStart();
    const std::vector<std::string> recorded = session(true);
    const std::vector<FrameRecord> frames = stopJournalRecording();
    // 513 is WM_LBUTTONDOWN. Without this check, two sessions in which nothing happened would also
    // compare equal.
    ASSERT_EQ(std::count(recorded.begin(), recorded.end(), "513 " + std::to_string(108 | (200 << 16))), 1);

    // The pad goes while its stick and button are still held, and the pointer and latch return to
    // their starting values; otherwise the positions noted in playback could not match.
    disconnectAllPads();
    mouseX = 100;
    mouseY = 200;
    clickLatch = 0;
    int desyncs = 0;
    // The hook captures nothing, so it reaches the local counter through a static pointer. That
    // pointer is good only while this test runs, which is why the hook is removed after playback.
    static int* desyncCount;
    desyncCount = &desyncs;
    setJournalDesyncHook([](uint32_t, int) { ++*desyncCount; });
    // The frames are queued before playback starts, so that the first flip already finds its
    // record.
    for (const FrameRecord& f : frames) queueJournalFrame(f);
    startJournalPlayback(start, JournalClock::Recorded);
    const std::vector<std::string> played = session(false);
    stopJournalPlayback();
    setJournalDesyncHook(nullptr);
    EXPECT_EQ(played, recorded);
    EXPECT_EQ(desyncs, 0);
}

}  // namespace

// ---- whole runs with the runner's script pads

namespace {

std::vector<int> ints(const nlohmann::json& j) { return j.get<std::vector<int>>(); }

// The script's pad 4 is plugged in after pad 2 has gone and so takes player 2's place. Its X must
// hold 0x10, player 2's fire, and not the fire of another player.
TEST(PadRun, APadPluggedInMidMatchTakesThePlayerWhosePadWasPulledOut) {
    Script s;
    const int start = setUpMatch(s, {1, 2, 3}, 1);
    s.pad(1, 1, "attach").pad(1, 2, "attach").pad(1, 3, "attach");
    s.pad(start + 20, 2, "detach").pad(start + 25, 4, "attach");
    s.pad(start + 30, 4, "button x down").pad(start + 30, 1, "axis leftx -32768").dump(start + 33, "held");
    // The pad is pulled out with X still down, so 0x10 has to be released by the disconnection.
    // Pad 1's stick is left where it is, and its 0xCB must stay down.
    s.pad(start + 40, 4, "detach").dump(start + 43, "pulled");
    s.pad(start + 50, 1, "button start down").dump(start + 60, "ended").quit(start + 70);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    const nlohmann::json held = run.dump("held");
    EXPECT_EQ(held["screen"], "match");
    EXPECT_EQ(ints(held["keyState"])[0x10], 1);   // player 2's fire
    EXPECT_EQ(ints(held["keyState"])[0x16], 0);   // player 3's
    EXPECT_EQ(ints(held["keyState"])[0xCB], 1);   // player 1 runs left
    EXPECT_LT(held["playerVelX"][1].get<double>(), 0.0);
    const nlohmann::json pulled = run.dump("pulled");
    EXPECT_EQ(ints(pulled["keyState"])[0x10], 0);
    EXPECT_EQ(ints(pulled["keyState"])[0xCB], 1);
    EXPECT_EQ(run.dump("ended")["screen"], "results");   // Start ends the match as Escape does
}

TEST(PadRun, TheStickAndAOpenTheMatchSetUpFromTheMainMenu) {
    Script s;
    // The stick is pushed at flip 2 and let go at flip 58, which makes 56 flips of movement on
    // both axes.
    s.pad(1, 1, "attach").pad(2, 1, "axis leftx 32767").pad(2, 1, "axis lefty 32767");
    s.pad(58, 1, "axis leftx 0").pad(58, 1, "axis lefty 0").dump(60, "pointer");
    s.pad(61, 1, "button a down").pad(63, 1, "button a up").dump(100, "set-up").quit(110);
    GameRun run(s.str());
    EXPECT_EQ(run.exitCode, 0);
    // 56 flips of the stick: four at each speed from 2 to 11 pixels, then sixteen at 12.
    EXPECT_EQ(run.dump("pointer")["mouseX"], 452);
    // The steps add up to 4 × 65 + 16 × 12 = 260 + 192 = 452 on each axis, counted from 0.
    EXPECT_EQ(run.dump("pointer")["mouseY"], 452);
    EXPECT_EQ(run.dump("pointer")["screen"], "main-menu");
    EXPECT_EQ(run.dump("set-up")["screen"], "setup-count");
}

}  // namespace
