// The headless clock, moved by the tests themselves.
#pragma once
#include "platform/backend.h"
#include "platform/display.h"
#include <cstdint>

inline void advanceClock(uint32_t milliseconds) {   // through one flip of the headless clock
    setTickStep(int(milliseconds));
    flipScreen();
}
