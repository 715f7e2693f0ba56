// Fuzz target: the conf.dat reader on any bytes. Whatever it reads stays inside the menu's ranges.
#include "game/settings.h"
#include "frontend/frontend.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setDefaultSettings();
    readSettingsBytes(data, size);
    if (killLimit < 0 || killLimit > KILL_LIMIT_MAX || timeLimitMinutes < 0 || timeLimitMinutes > TIME_LIMIT_MAX ||
        itemAmount < ITEM_AMOUNT_MIN || itemAmount > ITEM_AMOUNT_MAX || healthMultiplier < HEALTH_MULTIPLIER_MIN ||
        healthMultiplier > HEALTH_MULTIPLIER_MAX || displaySizeCode() < 1 || displaySizeCode() > DISPLAY_SIZES)
        std::abort();
    return 0;
}
