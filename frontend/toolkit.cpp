// What every menu screen shares: hotspots, the snowfall, the slides, button boxes, the pause
// and the shape of a screen's message loop.
#include "frontend/frontend.h"
#include "app/app.h"
#include "platform/messages.h"

// Menu screens share one way of running: runScreenLoop drains the message queue, then calls the
// screen's frame function until it returns false or quitReceived is set. A frame is built on
// backBuffer, with copyMenuWindow laying the background that snow, boxes and texts are drawn over,
// and flipScreen shows it. The flake arrays are global, so the snow carries on from one screen to
// the next.
const char* currentScreen = "start-up";

double snowX[SNOW_FLAKES + 1], snowY[SNOW_FLAKES + 1];
double snowDriftX[SNOW_FLAKES + 1], snowSpeed[SNOW_FLAKES + 1];
uint8_t snowSize[SNOW_FLAKES + 1];

// The edges themselves are outside: left 10 and right 20 accept columns 11 to 19.
int mouseInRect(int left, int top, int right, int bottom) {
    return left < mouseX && mouseX < right && top < mouseY && mouseY < bottom ? 1 : 0;
}

int mouseInRect(const Rect& area) { return mouseInRect(area.left, area.top, area.right, area.bottom); }

// A miss leaves the latch set for the next hotspot tested; a hit clears it, so one click answers
// one hotspot.
static bool takeLatch(int32_t& latch, const Rect& hotspot) {
    if (!latch || !mouseInRect(hotspot)) return false;
    latch = 0;
    return true;
}

bool takeClick(const Rect& hotspot) { return takeLatch(clickLatch, hotspot); }

bool takeRightClick(const Rect& hotspot) { return takeLatch(rightClickLatch, hotspot); }

// ---- snowfall

static void restartFlake(int i) {
    // snowX is left alone, so the flake falls again from the column where it ended.
    snowY[i] = SNOW_TOP;
    snowDriftX[i] = 0.0;
    // Larger flakes can fall faster: size 3 with a draw of 100 gives 100 / 200.0 * 3 + 1 = 2.5
    // rows a frame.
    snowSpeed[i] = randomInt(200) / 200.0 * snowSize[i] + 1.0;
}

static void moveFlake(int i, int variant) {
    snowX[i] += snowDriftX[i];
    snowY[i] += snowSpeed[i];
    if (snowY[i] >= SNOW_FLOOR) {
        restartFlake(i);
    } else if (variant == SNOW_MAIN_MENU) {
        const bool vanishes = randomInt(50) == 0;
        if (vanishes && snowY[i] > SNOW_VANISH_ROW) restartFlake(i);
    }
    if (snowX[i] >= SNOW_WRAP_RIGHT) snowX[i] = SNOW_ENTER_LEFT;
    if (snowX[i] <= SNOW_WRAP_LEFT) snowX[i] = SNOW_ENTER_RIGHT;
    snowDriftX[i] += (randomInt(11) - 5) / 100.0;
    if (snowDriftX[i] < -SNOW_MAX_DRIFT) snowDriftX[i] = -SNOW_MAX_DRIFT;
    if (snowDriftX[i] > SNOW_MAX_DRIFT) snowDriftX[i] = SNOW_MAX_DRIFT;
}

struct LockedPixels {
    uint8_t* memory;
    int pitch, width, height;
};

// The flake rules keep every pixel on a 640 x 480 buffer; the test keeps smaller ones safe too.
static void plot(const LockedPixels& target, int x, int y) {
    if (x < 0 || y < 0 || x >= target.width || y >= target.height) return;
    // Rows are pitch bytes apart, which may be more than width; each pixel is one byte.
    target.memory[y * target.pitch + x] = SNOW_COLOUR;
}

static void drawFlake(const LockedPixels& target, int i) {
    // Size 2 adds the pixels above and to the right, size 3 makes a plus, and other sizes stay a
    // single pixel.
    const int x = int(snowX[i]), y = int(snowY[i]);
    plot(target, x, y);
    if (snowSize[i] == 2) {
        plot(target, x, int(snowY[i] - 1));
        plot(target, int(snowX[i] + 1), y);
    } else if (snowSize[i] == 3) {
        plot(target, int(snowX[i] - 1), y);
        plot(target, int(snowX[i] + 1), y);
        plot(target, x, int(snowY[i] - 1));
        plot(target, x, int(snowY[i] + 1));
    }
}

void animateSnow(int variant) {
    // Without a lock (a lost display, no display at all) the flakes move on unseen.
    LockedPixels target{nullptr, 0, 0, 0};
    const bool locked = backBuffer && lockSurface(backBuffer, true, &target.memory, &target.pitch) >= 0;
    if (locked) {
        target.width = backBuffer->width;
        target.height = backBuffer->height;
    }
    for (int i = 1; i <= SNOW_SHOWN; ++i) {
        moveFlake(i, variant);
        if (locked) drawFlake(target, i);
    }
    if (locked) unlockSurface(backBuffer);
}

// ---- slides: one pixel per millisecond, the last step always on the target window

static void slide(bool towardSubmenu) {
    // The unsigned difference stays right when the tick counter wraps. Position follows the clock,
    // so a slow machine skips rows instead of sliding longer.
    const uint32_t start = getTickCount();
    for (;;) {
        uint32_t t = getTickCount() - start;
        const bool last = t >= SLIDE_MS;
        if (last) t = SLIDE_MS;
        // Towards the submenu top falls from SLIDE_MS to 0; on the way back it rises from 0 to
        // SLIDE_MS.
        const int top = towardSubmenu ? int(SLIDE_MS - t) : int(t);
        copyMenuWindow(Rect{0, top, SUBMENU_WINDOW.right, top + SUBMENU_WINDOW.bottom});
        flipScreen();
        if (last) return;
    }
}

void slideToSubmenu() { slide(true); }
void slideToMainMenu() { slide(false); }

int copyMenuWindow(const Rect& window) {
    return fastCopy(backBuffer, 0, 0, menuPicture, window, false);
}

// ---- boxes and texts

void drawButtonBox(int x, int y, int length) {
    fastCopy(backBuffer, x, y, spriteSheet, BOX_LEFT_CELL, true);
    // Length 9 puts middles at steps 1 to 6 and the right end at 7; lengths up to 3 give just the
    // two ends.
    for (int k = 1; k <= length - 3; ++k) fastCopy(backBuffer, x + BOX_CELL_STEP * k, y, spriteSheet, BOX_MIDDLE_CELL, true);
    const int last = length < 3 ? 1 : length - 2;
    fastCopy(backBuffer, x + BOX_CELL_STEP * last, y, spriteSheet, BOX_RIGHT_CELL, true);
}

void drawMenuLine(const MenuLine& line) {
    drawButtonBox(line.boxX, line.boxY, line.boxLength);
    drawText(line.textX, line.textY, line.text);
}

void drawMenuLines(const MenuLine* lines, int count) {
    for (int i = 0; i < count; ++i) drawMenuLine(lines[i]);
}

// Spins without reading messages, so input waits until it returns.
void waitTenths(int n) {
    const uint32_t start = getTickCount();
    while (getTickCount() - start <= uint32_t(n) * 100u) {
    }
}

// ---- the loop every screen runs

void runScreenLoop(bool (*frame)()) {
    while (!quitReceived) {
        if (peekMessage(&messageRecord)) {
            if (!getMessage(&messageRecord)) {
                quitReceived = 1;   // every screen leaves; the main-menu launch ends the program
                return;
            }
            translateMessage(&messageRecord);
            dispatchMessage(&messageRecord);
            continue;
        }
        // While inactive the loop sleeps until a message arrives, and no frame runs.
        if (!appActive) {
            waitMessage();
            continue;
        }
        if (!frame()) return;
    }
}
