// The waiting screen of an online match: the machines joined so far, their players' seats and
// the input delay, until the host starts.
#include "frontend/frontend.h"
#include "app/app.h"
#include "platform/keyboard.h"
#include "platform/sound.h"

// The screen is driven by a service function supplied by the caller: it fills waitingView, is told
// when the host asks to start, and ends the screen by returning false. Service and view are file
// statics because runScreenLoop takes a plain function without arguments. Each frame draws the
// view left by the previous call, then calls the service again.
const MenuLine waitingHeading{204, 52, 9, 257, 60, "ODOTETAAN PELAAJIA"};
static constexpr Point FIRST_MACHINE_BOX{204, 92};
static constexpr Point FIRST_MACHINE_TEXT{216, 100};
static constexpr int MACHINE_BOX_LENGTH = 9;
static constexpr Point DELAY_AT{216, 220};
static constexpr Point HINT_AT{216, 245};

static WaitingService waitingService;
static WaitingView waitingView;

// Seats are numbered from 1 straight through the machines: with players 2, 1, 3, machine 2 starts
// at 1 + 2 + 1 = 4 and reads "KONE 3: PELAAJAT 4-6". Machine 0 is marked as host even when it is
// also view.you.
std::string waitingMachineText(const WaitingView& view, int machine) {
    int first = 1;
    for (int m = 0; m < machine; ++m) first += view.players[size_t(m)];
    const int last = first + view.players[size_t(machine)] - 1;
    const std::string seats = first == last ? formatText("PELAAJA %d", first) : formatText("PELAAJAT %d-%d", first, last);
    const char* who = machine == 0 ? " (ISÄNTÄ)" : machine == view.you ? " (SINÄ)" : "";
    return formatText("KONE %d: ", machine + 1) + seats + who;
}

static void drawWaitingRoom() {
    drawMenuLine(waitingHeading);
    for (int m = 0; m < int(waitingView.players.size()); ++m) {
        const int step = WAITING_LINE_STEP * m;
        drawButtonBox(FIRST_MACHINE_BOX.x, FIRST_MACHINE_BOX.y + step, MACHINE_BOX_LENGTH);
        drawText(FIRST_MACHINE_TEXT.x, FIRST_MACHINE_TEXT.y + step, waitingMachineText(waitingView, m));
    }
    drawText(DELAY_AT.x, DELAY_AT.y, formatText("VIIVE: %d KUVAA", waitingView.inputDelay));
    drawText(HINT_AT.x, HINT_AT.y, waitingView.hosting ? "ENTER TAI HIIRI ALOITTAA" : "ISÄNTÄ ALOITTAA");
}

static bool waitingFrame() {
    copyMenuWindow(SUBMENU_WINDOW);
    animateSnow(SNOW_SUBMENU);
    drawWaitingRoom();
    flipScreen();
    readKeyboard();
    const bool startAsked = waitingView.hosting && (keyState[SCAN_RETURN] || clickLatch);
    // Cleared on guests too, so a click made here is not left for a later screen.
    clickLatch = 0;
    if (startAsked) restartEffect(OMPPU);
    return waitingService(waitingView, startAsked);
}

void runWaitingScreen(WaitingService service) {
    currentScreen = "waiting";
    waitingService = service;
    waitingView = {};
    // Fills the view before the first frame draws it; the result is not looked at.
    service(waitingView, false);
    slideToSubmenu();
    runScreenLoop(waitingFrame);
}
