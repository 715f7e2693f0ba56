// The runner's state dump: the run's own values and the platform's, then every subsystem's.
#include "app/dump.h"
#include "app/app.h"
#include "app/replay.h"
#include "game/settings.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/keyboard.h"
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
}

static nlohmann::json effectsPlayingNow() {
    nlohmann::json names = nlohmann::json::array();
    for (int i = 0; i < effectTableCount; ++i)
        if (effectTable[i].handle && effectPlaying(*effectTable[i].handle)) names.push_back(effectTable[i].name);
    return names;
}

void dumpGameState(nlohmann::json& out) {
    out["flip"] = flipCount();
    out["tick"] = backendClock();
    out["matchFrame"] = matchFrame();
    out["screen"] = currentScreenName();
    out["effectsPlaying"] = effectsPlayingNow();
    dumpPlatformState(out);
    dumpFrontendState(out);
    dumpMatchState(out);
    dumpWeaponsState(out);
}
