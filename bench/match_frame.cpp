// One match frame for 2, 3 and 4 players at 640 x 480 and 1024 x 768: the players running,
// the pool full with 499 projectiles spread over the level, beside memcpy of the screen's bytes.
// Every iteration starts from the same state.
#include "weapons/weapons.h"
#include "match/match.h"
#include "app/app.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/display.h"
#include "platform/messages.h"
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>

namespace {

// Shots, fragments and effects as a busy match has them.
constexpr int8_t kinds[] = {2, 3, 1, 10, 13, 15, 18, 41, 42, 45, 27, 34, 48, 101, 102, 103, 106, 16, 11, 19};

struct Frozen {
    std::vector<uint8_t> level;
    int8_t kind[PROJECTILE_SLOTS + 1], frame[PROJECTILE_SLOTS + 1], owner[PROJECTILE_SLOTS + 1];
    double x[PROJECTILE_SLOTS + 1], y[PROJECTILE_SLOTS + 1], vx[PROJECTILE_SLOTS + 1], vy[PROJECTILE_SLOTS + 1];
    int32_t timer[PROJECTILE_SLOTS + 1];
    double px[PLAYER_SLOTS], py[PLAYER_SLOTS], pvx[PLAYER_SLOTS], pvy[PLAYER_SLOTS];
};
Frozen frozen;

template <typename T, size_t N>
void keep(T (&to)[N], const T* from) { std::memcpy(to, from, sizeof to); }
template <typename T, size_t N>
void put(T* to, const T (&from)[N]) { std::memcpy(to, from, sizeof from); }

void freeze() {
    frozen.level.assign(levelSurface->pixels, levelSurface->pixels + size_t(levelSurface->pitch) * levelSurface->height);
    keep(frozen.kind, projectileKind);
    keep(frozen.frame, projectileFrame);
    keep(frozen.owner, projectileOwner);
    keep(frozen.x, projectileX);
    keep(frozen.y, projectileY);
    keep(frozen.vx, projectileVelX);
    keep(frozen.vy, projectileVelY);
    keep(frozen.timer, projectileTimer);
    keep(frozen.px, playerX);
    keep(frozen.py, playerY);
    keep(frozen.pvx, playerVelX);
    keep(frozen.pvy, playerVelY);
}

// The same frame again: a frame that measures the time, 25 ms after the last, periodic update not due.
void thaw() {
    std::memcpy(levelSurface->pixels, frozen.level.data(), frozen.level.size());
    put(projectileKind, frozen.kind);
    put(projectileFrame, frozen.frame);
    put(projectileOwner, frozen.owner);
    put(projectileX, frozen.x);
    put(projectileY, frozen.y);
    put(projectileVelX, frozen.vx);
    put(projectileVelY, frozen.vy);
    put(projectileTimer, frozen.timer);
    put(playerX, frozen.px);
    put(playerY, frozen.py);
    put(playerVelX, frozen.pvx);
    put(playerVelY, frozen.pvy);
    for (int p = 1; p <= playerCount; ++p) {
        playerHealth[p] = fullHealthOf(p);
        playerDeathTimer[p] = 0;
        updateCamera(p);
    }
    speedFactor = previousSpeedFactor = 1.0f;
    timingFrameCount = 1;
    lastTimingTick = headlessClock() - 50;
    lastPeriodicTick = headlessClock();
}

bool setUpMatch(int width, int height, int players) {
    installEmbeddedResources();
    setDataDirectory(TOMUVAKI_DATA_DIR);
    releaseModeSurfaces();
    screenWidth = width;
    screenHeight = height;
    resetGameData();
    levelNumber = 1;
    firstEntry = 0;
    setUpDisplay(nullptr, 1, width, height, 0);
    if (!levelSurface || !backBuffer) return false;
    menuActive = 0;
    setTextColour(rgb(255, 200, 0));
    seedRandom(2024);
    playerCount = int8_t(players);
    for (int p = 1; p <= players; ++p) {
        playerCharacter[p] = uint8_t(p);
        playerX[p] = levelWidth / 5 * p;
        playerY[p] = levelHeight / 3;
        playerFacing[p] = uint8_t(1 + p % 2);
        playerVelX[p] = (p % 2 ? 1 : -1) * characterRunSpeed[p];   // running
        playerVelY[p] = 2;
    }
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i) {
        projectileKind[i] = kinds[i % std::size(kinds)];
        projectileX[i] = 60 + randomInt(levelWidth - 120);
        projectileY[i] = 60 + randomInt(levelHeight - 180);
        projectileVelX[i] = (randomInt(200) - 100) / 40.0;
        projectileVelY[i] = (randomInt(200) - 100) / 40.0;
        projectileFrame[i] = int8_t(1 + randomInt(3));
        projectileOwner[i] = int8_t(randomInt(players + 1));
        projectileTimer[i] = 200 + randomInt(300);
    }
    freeze();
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
        thaw();
        state.ResumeTiming();
        runFrame();
    }
    state.counters["players"] = players;
}
BENCHMARK(BM_MatchFrame)
    ->Args({640, 480, 2})->Args({640, 480, 3})->Args({640, 480, 4})
    ->Args({1024, 768, 2})->Args({1024, 768, 3})->Args({1024, 768, 4})
    ->Unit(benchmark::kMicrosecond);

// The yardstick: memcpy of as many bytes as the screen has pixels.
void BM_MemcpyScreenBytes(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0)) * size_t(state.range(1));
    // The destination is set off by a cache line, so that source and destination do not alias
    // in the low address bits, as two separate page-aligned blocks would.
    std::vector<uint8_t> from(bytes, 7), to(bytes + 64);
    for (auto _ : state) {
        std::memcpy(to.data() + 64, from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
BENCHMARK(BM_MemcpyScreenBytes)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMicrosecond);

}  // namespace
