// A computer player's decision, in matches as they go on: two "kova" computer players play each
// other on each level, and only their decisions are timed (the frames between are not).
#include "match_bench.h"
#include "bots/bot.h"
#include "game/actions.h"
#include "platform/backend.h"
#include "platform/keyboard.h"
#include <chrono>

namespace {

constexpr int FRAMES_PER_MATCH = 7200;   // three minutes at 25 ms a frame

bool startMatch(int level) {
    if (!setUpBenchMatch(640, 480, 2)) return false;
    if (level != levelNumber) {
        releaseModeSurfaces();
        levelNumber = uint8_t(level);
        setUpDisplay(nullptr, 1, 640, 480, matchPictures(levelNumber));
    }
    createKeyboard(nullptr);
    setKeyboardActive(true);
    acquireKeyboard();
    stopComputerPlayers();
    for (int p = 1; p <= 2; ++p) startComputerPlayer(p, 100000, BOT_SKILL_HARD);
    return levelSurface != nullptr;
}

void BM_BotDecision(benchmark::State& state) {
    const int level = int(state.range(0));
    if (!startMatch(level)) {
        state.SkipWithError("no level picture: build the assets first");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        uint8_t keys[256] = {};
        const auto start = std::chrono::steady_clock::now();
        computerPlayerKeys(keys);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(spent.count() / 2);   // per computer player
        for (int code = 1; code < 256; ++code) setKeyMatrix(code, keys[code] != 0);
        runControls();
        runFrame();
        if (++frame == FRAMES_PER_MATCH) {
            frame = 0;
            startMatch(level);
        }
    }
}
// One iteration is one frame's decision of one computer player; a whole match's frames in all.
BENCHMARK(BM_BotDecision)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(FRAMES_PER_MATCH);

}  // namespace
