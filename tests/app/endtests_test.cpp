// The end tests of a match and the main loop's end, made directly. A quit message waiting in the
// queue makes the menus they enter leave at once, so each ending shows as a quit.
#include "../support/directories.h"
#include "app/app.h"
#include "game/settings.h"
#include "frontend/frontend.h"
#include "match/match.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include <gtest/gtest.h>

class EndTests : public ::testing::Test {
protected:
    void SetUp() override {
        drainMessages();
        timeLimitMinutes = 0;
        killLimit = 0;
        for (int p = 1; p <= MAX_PLAYERS; ++p) playerKills[p] = 0;
        keyState[SCAN_ESCAPE] = 0;
        firstEntry = 0;
        quitRequested = quitReceived = 0;
        currentScreen = "match";
    }
    void TearDown() override {
        drainMessages();
        setDefaultSettings();
        quitRequested = quitReceived = 0;
        keyState[SCAN_ESCAPE] = 0;
    }
    static void drainMessages() {
        Message m;
        while (peekMessage(&m)) getMessage(&m);
    }
    // The end tests with a quit already waiting: 1 and quitting when a test held.
    static int endTestsThatQuit() {
        postQuitMessage(0);
        return runEndOfMatchTests();
    }
    ScratchDirectory scratch;   // the menus may save conf.dat
};

TEST_F(EndTests, NoTestHoldsWithoutLimitsOrEscape) {
    matchEndTick = 0;
    for (int p = 1; p <= MAX_PLAYERS; ++p) playerKills[p] = 1000;
    EXPECT_EQ(endTestsThatQuit(), 0);
    EXPECT_EQ(quitRequested, 0);
    EXPECT_STREQ(currentScreenName(), "match");
}

TEST_F(EndTests, AKillLimitReachedByPlayerFourEndsTheMatch) {
    killLimit = 3;
    playerKills[4] = 3;
    EXPECT_EQ(endTestsThatQuit(), 1);
    EXPECT_EQ(quitRequested, 1);
}

TEST_F(EndTests, AKillOneShortOfTheLimitDoesNot) {
    killLimit = 3;
    playerKills[1] = playerKills[2] = playerKills[3] = playerKills[4] = 2;
    EXPECT_EQ(endTestsThatQuit(), 0);
}

TEST_F(EndTests, TheTimeLimitEndsTheMatchOnceItsTickHasPassed) {
    timeLimitMinutes = 20;
    matchEndTick = getTickCount() + 1000;
    EXPECT_EQ(endTestsThatQuit(), 0);
    drainMessages();
    matchEndTick = getTickCount() - 1;
    EXPECT_EQ(endTestsThatQuit(), 1);
}

TEST_F(EndTests, EscapeEndsTheMatch) {
    keyState[SCAN_ESCAPE] = 1;
    EXPECT_EQ(endTestsThatQuit(), 1);
}

TEST(MainLoop, EndsWithTheQuitMessagesCode) {
    Message m;
    while (peekMessage(&m)) getMessage(&m);
    quitRequested = 0;
    postQuitMessage(3);
    EXPECT_FALSE(runMainLoopPass());
    EXPECT_EQ(mainLoopExitCode, 3);
}

TEST(MainLoop, QuittingFromTheMenuEndsWithZeroWhateverCameLast) {
    messageRecord = Message{nullptr, WM_LBUTTONDOWN, 1, 0};
    quitRequested = 1;
    EXPECT_FALSE(runMainLoopPass());
    EXPECT_EQ(mainLoopExitCode, 0);
    quitRequested = 0;
}
