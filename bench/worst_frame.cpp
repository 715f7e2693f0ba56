// The worst match frame: four players at 1024 x 768, the pool full with a mix of kinds (black
// holes among them), 49 items falling, the ghost swarm and rain, beside memcpy of the screen's bytes.
// Every iteration starts from the same state, and runs the periodic update too.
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

constexpr int W = 1024, H = 768;
constexpr int BLACK_HOLES = 12;
constexpr int8_t mix[] = {1,  2,  3,  5,  6,  8,  9,  10, 13, 15, 16, 18, 19, 20, 22, 23,  24,  25,  28,  33, 34,
                          46, 50, 51, 53, 54, 41, 42, 45, 29, 4,  90, 91, 101, 103, 106, 107, 108, 17, 12, 14};

// Everything one frame changes, so that every iteration is the same frame.
struct Snapshot {
    std::vector<uint8_t> level;
    int8_t kind[PROJECTILE_SLOTS + 1], frame[PROJECTILE_SLOTS + 1], owner[PROJECTILE_SLOTS + 1];
    double x[PROJECTILE_SLOTS + 1], y[PROJECTILE_SLOTS + 1], vx[PROJECTILE_SLOTS + 1], vy[PROJECTILE_SLOTS + 1];
    int32_t timer[PROJECTILE_SLOTS + 1];
    uint8_t item[ITEM_SLOTS + 1];
    double ix[ITEM_SLOTS + 1], iy[ITEM_SLOTS + 1], ivx[ITEM_SLOTS + 1], ivy[ITEM_SLOTS + 1];
    double px[PLAYER_SLOTS], py[PLAYER_SLOTS], pvx[PLAYER_SLOTS], pvy[PLAYER_SLOTS];
    int32_t health[PLAYER_SLOTS], deathTimer[PLAYER_SLOTS];
    double gx[GHOST_COUNT + 1], gy[GHOST_COUNT + 1];
    int32_t ghosts;
};
Snapshot snapshot;

template <typename T, size_t N>
void copyArray(T (&to)[N], const T* from) { std::memcpy(to, from, sizeof to); }
template <typename T, size_t N>
void restoreArray(T* to, const T (&from)[N]) { std::memcpy(to, from, sizeof from); }

void take() {
    snapshot.level.assign(levelSurface->pixels, levelSurface->pixels + size_t(levelSurface->pitch) * levelSurface->height);
    copyArray(snapshot.kind, projectileKind);
    copyArray(snapshot.frame, projectileFrame);
    copyArray(snapshot.owner, projectileOwner);
    copyArray(snapshot.x, projectileX);
    copyArray(snapshot.y, projectileY);
    copyArray(snapshot.vx, projectileVelX);
    copyArray(snapshot.vy, projectileVelY);
    copyArray(snapshot.timer, projectileTimer);
    copyArray(snapshot.item, itemKind);
    copyArray(snapshot.ix, itemX);
    copyArray(snapshot.iy, itemY);
    copyArray(snapshot.ivx, itemVelX);
    copyArray(snapshot.ivy, itemVelY);
    copyArray(snapshot.px, playerX);
    copyArray(snapshot.py, playerY);
    copyArray(snapshot.pvx, playerVelX);
    copyArray(snapshot.pvy, playerVelY);
    copyArray(snapshot.health, playerHealth);
    copyArray(snapshot.deathTimer, playerDeathTimer);
    copyArray(snapshot.gx, ghostX);
    copyArray(snapshot.gy, ghostY);
    snapshot.ghosts = ghostTimer;
}

void restore() {
    std::memcpy(levelSurface->pixels, snapshot.level.data(), snapshot.level.size());
    restoreArray(projectileKind, snapshot.kind);
    restoreArray(projectileFrame, snapshot.frame);
    restoreArray(projectileOwner, snapshot.owner);
    restoreArray(projectileX, snapshot.x);
    restoreArray(projectileY, snapshot.y);
    restoreArray(projectileVelX, snapshot.vx);
    restoreArray(projectileVelY, snapshot.vy);
    restoreArray(projectileTimer, snapshot.timer);
    restoreArray(itemKind, snapshot.item);
    restoreArray(itemX, snapshot.ix);
    restoreArray(itemY, snapshot.iy);
    restoreArray(itemVelX, snapshot.ivx);
    restoreArray(itemVelY, snapshot.ivy);
    restoreArray(playerX, snapshot.px);
    restoreArray(playerY, snapshot.py);
    restoreArray(playerVelX, snapshot.pvx);
    restoreArray(playerVelY, snapshot.pvy);
    restoreArray(playerHealth, snapshot.health);
    restoreArray(playerDeathTimer, snapshot.deathTimer);
    restoreArray(ghostX, snapshot.gx);
    restoreArray(ghostY, snapshot.gy);
    ghostTimer = snapshot.ghosts;
    // A timing frame whose periodic update is due, at 25 ms a frame.
    speedFactor = previousSpeedFactor = 1.0f;
    timingFrameCount = 1;
    lastTimingTick = headlessClock() - 25;
    lastPeriodicTick = 0;
}

// False when the level picture could not be loaded (the assets are not built).
bool setUpMatch() {
    static bool done = false;
    if (done) return levelSurface != nullptr;
    done = true;
    installEmbeddedResources();
    setDataDirectory(TOMUVAKI_DATA_DIR);
    screenWidth = W;
    screenHeight = H;
    resetGameData();
    playerCount = 4;
    for (int p = 1; p <= 4; ++p) playerCharacter[p] = uint8_t(p);
    levelNumber = 1;
    rainEnabled = 1;
    itemAmount = 1;
    setUpDisplay(nullptr, 1, W, H, 0);
    menuActive = 0;
    if (!levelSurface) return false;
    seedRandom(2024);
    for (int p = 1; p <= 4; ++p) {
        playerX[p] = 200 + 150 * p;
        playerY[p] = 200 + 60 * p;
        playerHealth[p] = fullHealthOf(p);
    }
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i) {
        const int8_t kind = i <= BLACK_HOLES ? int8_t(52) : mix[i % std::size(mix)];
        projectileKind[i] = kind;
        projectileX[i] = 60 + randomInt(levelWidth - 120);
        projectileY[i] = 60 + randomInt(levelHeight - 180);
        projectileVelX[i] = (randomInt(200) - 100) / 20.0;
        projectileVelY[i] = (randomInt(200) - 100) / 20.0;
        projectileFrame[i] = int8_t(1 + randomInt(3));
        projectileOwner[i] = int8_t(randomInt(5));
        projectileTimer[i] = 1 + randomInt(300);
    }
    for (int i = 1; i <= ITEM_SLOTS; ++i) {
        itemKind[i] = uint8_t(1 + randomInt(4));
        itemX[i] = 60 + randomInt(levelWidth - 120);
        itemY[i] = 60 + randomInt(levelHeight / 2);
        itemVelX[i] = itemVelY[i] = 0;
    }
    runSurprise(7, 1);   // the ghost swarm
    take();
    return true;
}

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

// The yardstick: memcpy of as many bytes as the screen has pixels.
void BM_MemcpyScreenBytes(benchmark::State& state) {
    std::vector<uint8_t> from(size_t(W) * H, 7), to(size_t(W) * H);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H);
}
BENCHMARK(BM_MemcpyScreenBytes)->Unit(benchmark::kMicrosecond);

}  // namespace
