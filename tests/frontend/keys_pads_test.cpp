// The key screens' pad line: each player's pad by name, cut to fit, or none.
#include "frontend/frontend.h"
#include "platform/pads.h"
#include <gtest/gtest.h>

namespace {

TEST(KeyScreenPads, EachPlayersPadByItsNameCutToFit) {
    disconnectAllPads();
    connectPad("Xbox 360 Controller");
    connectPad("PowerA Enhanced Wired Controller for Nintendo Switch");
    connectPad("ÄäÖöÅåÄäÖöÅåÄäÖöÅåÄäÖöÅåÄä");   // 26 letters of two bytes each
    EXPECT_EQ(padLine(1), "Ohjain: Xbox 360 Controller");
    EXPECT_EQ(padLine(2), "Ohjain: PowerA Enhanced Wired Co");
    EXPECT_EQ(padLine(3), "Ohjain: ÄäÖöÅåÄäÖöÅåÄäÖöÅåÄäÖöÅå");
    EXPECT_EQ(padLine(4), "Ohjain: ei");
    disconnectPad(1);
    EXPECT_EQ(padLine(1), "Ohjain: ei");
    disconnectAllPads();
}

}  // namespace
