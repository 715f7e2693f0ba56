// One match frame for 2, 3 and 4 players at 640 x 480 and 1024 x 768: the players running,
// the pool full with 499 projectiles spread over the level, beside memcpy of the screen's bytes.
// Every iteration starts from the same state.
#include "match_bench.h"

namespace {

// Shots, fragments and effects as a busy match has them.
constexpr ProjectileKind kinds[] = {
    KIND_STONE, KIND_FIREBALL, KIND_SICKLE, KIND_HOMING_FACE, KIND_DEBRIS, KIND_BLOOD, KIND_SICKLE_FRAGMENT,
    KIND_PISTOL_BULLET, KIND_MINIGUN_BULLET, KIND_PELLET, KIND_ROCKET, KIND_BIRD, KIND_APPLE, KIND_PUFF,
    KIND_STONE_BURST, KIND_FLASH, KIND_EXPLOSION, KIND_FEATHER, KIND_STONE_CHIP, KIND_WATER_DROP,
};

bool setUpMatch(int width, int height, int players) {
    if (!setUpBenchMatch(width, height, players)) return false;
    for (int p = 1; p <= players; ++p) {
        playerX[p] = levelWidth / 5 * p;
        playerY[p] = levelHeight / 3;
        playerFacing[p] = uint8_t(1 + p % 2);
        playerVelX[p] = (p % 2 ? 1 : -1) * characterRunSpeed[p];   // running
        playerVelY[p] = 2;
    }
    fillPool(kinds, std::size(kinds), 0, KIND_NONE, 2.5, players + 1, 200, 300);
    takeMatchSnapshot();
    return true;
}

void BM_MatchFrame(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1)), players = int(state.range(2));
    if (!setUpMatch(width, height, players)) {
        state.SkipWithError("no level picture: build the assets first");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // The same frame again: it measures the time, 50 ms after the last, periodic update not due.
        restoreMatchSnapshot(50, headlessClock());
        state.ResumeTiming();
        runFrame();
    }
    state.counters["players"] = players;
}
BENCHMARK(BM_MatchFrame)
    ->Args({640, 480, 2})->Args({640, 480, 3})->Args({640, 480, 4})
    ->Args({1024, 768, 2})->Args({1024, 768, 3})->Args({1024, 768, 4})
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_MemcpyScreenBytes)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMicrosecond);

}  // namespace
