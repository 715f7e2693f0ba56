// The worst match frame: four players at 1024 x 768, the pool full with a mix of kinds (black
// holes among them), 49 items falling, the ghost swarm and rain, beside memcpy of the screen's bytes.
// Every iteration starts from the same state, and runs the periodic update too.
#include "match_bench.h"

namespace {

constexpr int W = 1024, H = 768;
constexpr int BLACK_HOLES = 12;
constexpr int8_t mix[] = {1,  2,  3,  5,  6,  8,  9,  10, 13, 15, 16, 18, 19, 20, 22, 23,  24,  25,  28,  33, 34,
                          46, 50, 51, 53, 54, 41, 42, 45, 29, 4,  90, 91, 101, 103, 106, 107, 108, 17, 12, 14};

// False when the level picture could not be loaded (the assets are not built).
bool setUpMatch() {
    static bool done = false;
    if (done) return levelSurface != nullptr;
    done = true;
    rainEnabled = 1;
    itemAmount = 1;
    if (!setUpBenchMatch(W, H, 4)) return false;
    for (int p = 1; p <= 4; ++p) {
        playerX[p] = 200 + 150 * p;
        playerY[p] = 200 + 60 * p;
    }
    fillPool(mix, std::size(mix), BLACK_HOLES, 52, 5.0, 5, 1, 300);
    for (int i = 1; i <= ITEM_SLOTS; ++i) {
        itemKind[i] = uint8_t(1 + randomInt(4));
        itemX[i] = 60 + randomInt(levelWidth - 120);
        itemY[i] = 60 + randomInt(levelHeight / 2);
        itemVelX[i] = itemVelY[i] = 0;
    }
    runSurprise(7, 1);   // the ghost swarm
    takeMatchSnapshot();
    return true;
}

// A timing frame whose periodic update is due, at 25 ms a frame.
void restore() { restoreMatchSnapshot(25, 0); }

void BM_WorstFrame(benchmark::State& state) {
    if (!setUpMatch()) state.SkipWithError("no level picture: build the assets first");
    for (auto _ : state) {
        state.PauseTiming();
        restore();
        state.ResumeTiming();
        runFrame();
    }
    state.counters["pool"] = PROJECTILE_SLOTS;
}
BENCHMARK(BM_WorstFrame)->Unit(benchmark::kMicrosecond);

// The weapons' share of that frame: the projectile and item updates and the periodic update.
void BM_WorstFrameWeaponsOnly(benchmark::State& state) {
    if (!setUpMatch()) state.SkipWithError("no level picture: build the assets first");
    for (auto _ : state) {
        state.PauseTiming();
        restore();
        state.ResumeTiming();
        updateProjectiles();
        updateItems();
        periodicUpdate();
    }
}
BENCHMARK(BM_WorstFrameWeaponsOnly)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_MemcpyScreenBytes)->Args({W, H})->Unit(benchmark::kMicrosecond);

}  // namespace
