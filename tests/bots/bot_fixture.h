// Computer players in a small match: the match fixture's level drawn with ground, walls and
// slabs, a computer player started on a player, and whole frames played with its keys.
#pragma once
#include "../support/match_fixture.h"
#include "bots/bot.h"
#include <vector>

class BotFixture : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        stopComputerPlayers();
    }

    void TearDown() override {
        stopComputerPlayers();
        MatchFixture::TearDown();
    }

    static void makeComputerPlayer(int p, int skill = BOT_SKILL_HARD, uint32_t launchTick = 100000) {
        startComputerPlayer(p, launchTick, skill);
    }

    // One frame as the main loop plays it: the computer players' keys, the controls, the frame.
    static void playFrame() {
        uint8_t keys[256] = {};
        computerPlayerKeys(keys);
        for (int code = 1; code < 256; ++code) setKeyMatrix(code, keys[code] != 0);
        runControls();
        runFrame();
    }

    // Character 4, who hardly jumps, as a hard computer player at (x, y) in a match of two, his
    // opponent at (otherX, otherY).
    static void startPoorJumper(double x, double y, double otherX, double otherY, uint32_t launchTick) {
        playerCharacter[1] = 4;
        setPlayerCount(2);
        place(1, x, y);
        place(2, otherX, otherY);
        makeComputerPlayer(1, BOT_SKILL_HARD, launchTick);
    }

    // Rounds for character 4's pistol lying at (x, y).
    static void pistolRoundsAt(double x, double y) {
        itemKind[1] = 41;
        itemX[1] = x;
        itemY[1] = y;
    }

    // Two 300 px caps over empty air, the near one from x 100, the far one at farLeft; with a head,
    // a 140 px block stands on the far cap's right end, something for a rope shot across to hook.
    static void capsOverAir(int nearTop, int farLeft, int farTop, int headLeft, bool head = true) {
        fillLevel(0, 0, FIXTURE_W, FIXTURE_H, 0);
        fillLevel(100, nearTop, 400, nearTop + 40);
        fillLevel(farLeft, farTop, farLeft + 300, farTop + 40);
        if (head) fillLevel(headLeft, farTop - 140, farLeft + 300, farTop);
    }

    // Plays up to frames frames while player 1 lives and is not yet where there says; whether he got there.
    template <typename Where>
    static bool playTill(Where there, int frames) {
        for (int frame = 0; frame < frames && !there() && playerDeathTimer[1] == 0; ++frame) playFrame();
        return there();
    }

    // The floor of the whole level, its top at y.
    static void floorAt(int y) { fillLevel(0, y, FIXTURE_W, FIXTURE_H); }
};
