// The window procedure: the click latch and its expiry, the mouse, activation and closing.
#include "../support/clock.h"
#include "app/app.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include <gtest/gtest.h>

// Sends made-up messages straight to windowProc and checks the globals it leaves behind. Each
// ClickLatch test starts from a press that SetUp has just latched, moves the clock by hand and
// then usually sends a message, because an old latch is dropped only while a message is handled.
// These globals carry over from one test to the next.
static intptr_t send(unsigned message, uintptr_t wParam = 0, intptr_t lParam = 0) {
    return windowProc(nullptr, message, wParam, lParam);
}

class ClickLatch : public ::testing::Test {
protected:
    void SetUp() override {
        advanceClock(1);   // a fresh flip: the clock moves only when told below
        EXPECT_EQ(send(WM_LBUTTONDOWN, 1, 0), 0);
        ASSERT_EQ(clickLatch, 1);
    }
    void TearDown() override { setTickStep(25); }
};

TEST_F(ClickLatch, IsKeptUpTo160Milliseconds) {
    advanceClock(160);
    send(WM_MOUSEMOVE);
    EXPECT_EQ(clickLatch, 1);
}

TEST_F(ClickLatch, IsForgottenAtTheFirstMessageLater) {
    advanceClock(161);
    send(WM_MOUSEMOVE);
    EXPECT_EQ(clickLatch, 0);
    EXPECT_EQ(clickTick, headlessClock());
}

TEST_F(ClickLatch, StaysSetWithoutAnyMessage) {
    advanceClock(5000);
    EXPECT_EQ(clickLatch, 1);
    send(WM_ACTIVATEAPP, 1);
    EXPECT_EQ(clickLatch, 0);
}

TEST_F(ClickLatch, ANewPressRestartsTheTime) {
    advanceClock(150);
    send(WM_LBUTTONDOWN, 1, 0);
    // Now 300 ms after the first press but 150 after the second, so the latch survives only if the
    // second press renewed clickTick.
    advanceClock(150);
    send(WM_MOUSEMOVE);
    EXPECT_EQ(clickLatch, 1);
}

TEST_F(ClickLatch, ARightClickDoesNothing) {
    clickLatch = 0;
    EXPECT_EQ(send(WM_RBUTTONDOWN, 2, 0), 0);
    EXPECT_EQ(clickLatch, 0);
}

TEST(WindowProc, MousePositionIsTheTwoUnsignedHalvesOfLParam) {
    // The low half 0x0010 is 16 and the high half 0xFFFF is 65535; read as signed, y would be -1.
    send(WM_MOUSEMOVE, 0, intptr_t(uint32_t(0xFFFF0010u)));
    EXPECT_EQ(mouseX, 16);
    EXPECT_EQ(mouseY, 65535);
    send(WM_MOUSEMOVE, 0, intptr_t(uint32_t(479u << 16 | 639u)));
    EXPECT_EQ(mouseX, 639);
    EXPECT_EQ(mouseY, 479);
}

// The keyboard is told too: a device acquired while the program is inactive stays unacquired.
TEST(WindowProc, ActivationFollowsWParam) {
    // 2 and 3 show that only the lowest bit counts, and the closing {1, 1} leaves the program
    // active for later tests.
    const struct { uintptr_t wParam; int active; } cases[] = {{1, 1}, {0, 0}, {2, 1}, {3, 0}, {1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(send(WM_ACTIVATEAPP, c.wParam), 0);
        EXPECT_EQ(appActive, c.active) << c.wParam;
        createKeyboard(nullptr);
        acquireKeyboard();
        EXPECT_EQ(readKeyboard(), c.active ? 0 : DIERR_NOTACQUIRED) << c.wParam;
        releaseKeyboard();
    }
}

TEST(WindowProc, ClosingTheWindowPostsTheQuitMessageWithCodeZero) {
    Message m;
    while (peekMessage(&m)) getMessage(&m);
    send(WM_DESTROY);
    ASSERT_TRUE(peekMessage(&m));
    // getMessage returns false for WM_QUIT but still fills in m, which the next checks read.
    EXPECT_FALSE(getMessage(&m));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 0u);
}
