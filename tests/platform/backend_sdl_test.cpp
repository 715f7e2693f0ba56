// The SDL backend on SDL's dummy display: the pointer's place reaches the game before any click.
#include "../support/dummy_display.h"
#include "../support/messages.h"
#include "app/app.h"
#include "platform/backend.h"
#include "platform/messages.h"
#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr intptr_t point(int x, int y) { return intptr_t(x | (y << 16)); }

// A move to the place, then the button: what a click where the pointer was not must bring.
void expectMoveThenButton(const std::vector<Message>& got, intptr_t place, unsigned button) {
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(got[0].lParam, place);
    EXPECT_EQ(got[1].message, button);
}

void pushButton(uint8_t button, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = button;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void pushWindowMoved(int x, int y) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MOVED;
    e.window.data1 = x;
    e.window.data2 = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// The dummy display is 1024 x 768: full screen, the 640 x 480 menu fills it at 1.6 times.
struct SdlBackend : ::testing::Test {
    std::vector<Message> startUp;
    void start(bool windowed) {
        startDummyDisplay(windowed);
        registerWindowProcedure(windowProc);
        mouseX = mouseY = -1;
        startUp = dispatchWaitingMessages();
    }
    void TearDown() override {
        registerWindowProcedure(nullptr);
        stopBackend();
    }
};

TEST_F(SdlBackend, StartUpPostsThePointersPlace) {
    start(false);
    ASSERT_EQ(startUp.size(), 1u);
    EXPECT_EQ(startUp[0].message, WM_MOUSEMOVE);
    EXPECT_EQ(startUp[0].lParam, point(0, 0));
    EXPECT_EQ(mouseX, 0);
    EXPECT_EQ(mouseY, 0);
}

TEST_F(SdlBackend, AClickWithoutMotionIsPrecededByAMoveToItsPlace) {
    start(false);
    clickLatch = 0;
    pushButton(SDL_BUTTON_LEFT, 512, 384);
    std::vector<Message> got = dispatchWaitingMessages();
    expectMoveThenButton(got, point(320, 240), WM_LBUTTONDOWN);
    EXPECT_EQ(mouseX, 320);
    EXPECT_EQ(mouseY, 240);
    EXPECT_EQ(clickLatch, 1);

    pushButton(SDL_BUTTON_LEFT, 512, 384);   // the same place again: no new move
    got = dispatchWaitingMessages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].message, WM_LBUTTONDOWN);

    pushButton(SDL_BUTTON_RIGHT, 100, 50);
    expectMoveThenButton(dispatchWaitingMessages(), point(62, 31), WM_RBUTTONDOWN);
    EXPECT_EQ(mouseX, 62);
    EXPECT_EQ(mouseY, 31);
}

TEST_F(SdlBackend, AClickWhereTheLastMotionEndedAddsNoMove) {
    start(false);
    pushMotion(1023, 767);
    pushButton(SDL_BUTTON_LEFT, 1023, 767);
    expectMoveThenButton(dispatchWaitingMessages(), point(639, 479), WM_LBUTTONDOWN);
}

// As X does when a window is placed under a still pointer: the pointer entered at one place, the
// window moved, and SDL gives the next button the place of that entry, now somewhere else.
TEST_F(SdlBackend, AClickAfterTheWindowMovedUnderAStillPointerLandsWhereThePointerIs) {
    start(false);
    dispatchWaitingMessages();
    pushWindowMoved(100, 50);
    pushMotion(200, 100);
    pushWindowMoved(0, 0);
    pushButton(SDL_BUTTON_LEFT, 200, 100);
    std::vector<Message> got = dispatchWaitingMessages();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].lParam, point(125, 62));   // the entry
    expectMoveThenButton({got[1], got[2]}, point(187, 93), WM_LBUTTONDOWN);

    pushMotion(400, 300);   // a motion brings SDL's place up to date again
    pushButton(SDL_BUTTON_LEFT, 400, 300);
    expectMoveThenButton(dispatchWaitingMessages(), point(250, 187), WM_LBUTTONDOWN);
}

TEST_F(SdlBackend, AWindowAtItsOwnSizeMapsOneToOne) {
    start(true);
    pushButton(SDL_BUTTON_LEFT, 100, 50);
    expectMoveThenButton(dispatchWaitingMessages(), point(100, 50), WM_LBUTTONDOWN);
    EXPECT_EQ(mouseX, 100);
    EXPECT_EQ(mouseY, 50);
}

}  // namespace
