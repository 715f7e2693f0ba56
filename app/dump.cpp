// The runner's state dump: the run's own values and the platform's, then every subsystem's.
#include "app/dump.h"
#include "app/app.h"
#include "game/settings.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/pads.h"
#include "platform/sound.h"

void dumpPlatformState(nlohmann::json& out) {
    out["menuActive"] = menuActive;
    out["displayWidth"] = displayWidth;
    out["displayHeight"] = displayHeight;
    out["keyState"] = std::vector<int32_t>(std::begin(keyState), std::end(keyState));
    out["mouseX"] = mouseX;
    out["mouseY"] = mouseY;
    out["clickLatch"] = clickLatch;
    out["clickTick"] = clickTick;
    out["appActive"] = appActive;
    nlohmann::json pads = nlohmann::json::array();   // by slot, slot 0 included and never connected
    for (int slot = 0; slot <= PAD_SLOTS; ++slot) {
        const PadState& pad = padState(slot);
        pads.push_back({{"connected", pad.connected}, {"name", pad.name},
                        {"buttons", std::vector<bool>(std::begin(pad.buttons), std::end(pad.buttons))},
                        {"axes", std::vector<int>(std::begin(pad.axes), std::end(pad.axes))}});
    }
    out["pads"] = pads;
}

static nlohmann::json effectsPlayingNow() {
    nlohmann::json names = nlohmann::json::array();
    for (int i = 0; i < effectTableCount; ++i)
        if (effectTable[i].handle && effectPlaying(*effectTable[i].handle)) names.push_back(effectTable[i].name);
    return names;
}

void dumpGameState(nlohmann::json& out) {
    out["flip"] = flipCount();
    out["tick"] = headlessClock();
    out["screen"] = currentScreenName();
    out["effectsPlaying"] = effectsPlayingNow();
    dumpPlatformState(out);
    dumpFrontendState(out);
    dumpMatchState(out);
    dumpWeaponsState(out);
}
