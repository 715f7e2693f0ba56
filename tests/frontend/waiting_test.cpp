// The waiting screen's lines: each machine with its seats, the host and this machine marked.
#include "frontend/frontend.h"
#include <gtest/gtest.h>

TEST(WaitingScreen, EachMachineShowsItsSeatsInJoiningOrder) {
    WaitingView view;
    view.players = {2, 1, 1};
    view.you = 2;
    const char* expected[] = {"KONE 1: PELAAJAT 1-2 (ISÄNTÄ)", "KONE 2: PELAAJA 3", "KONE 3: PELAAJA 4 (SINÄ)"};
    for (int m = 0; m < 3; ++m) EXPECT_EQ(waitingMachineText(view, m), expected[m]);
    view.players = {1, 3};
    view.you = 0;
    EXPECT_EQ(waitingMachineText(view, 0), "KONE 1: PELAAJA 1 (ISÄNTÄ)");
    EXPECT_EQ(waitingMachineText(view, 1), "KONE 2: PELAAJAT 2-4");
}
