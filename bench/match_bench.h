// What the match benchmarks share: a match on the generated level, a pool filled with a mix of
// kinds, a snapshot of everything a frame changes (so every iteration runs the same frame), and
// the memcpy yardstick of the screen's bytes.
#pragma once
#include "weapons/weapons.h"
#include "match/match.h"
#include "app/app.h"
#include "app/pictures.h"
#include "game/settings.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/display.h"
#include "platform/messages.h"
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <vector>

struct MatchSnapshot {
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
    uint32_t randomState;
};
inline MatchSnapshot matchSnapshot;

template <typename T, size_t N>
void keepArray(T (&to)[N], const T* from) { std::memcpy(to, from, sizeof to); }
template <typename T, size_t N>
void putArray(T* to, const T (&from)[N]) { std::memcpy(to, from, sizeof from); }

// Both directions list the same fields in the same order; `keep` picks the direction.
inline void copyMatchState(bool keep) {
    MatchSnapshot& s = matchSnapshot;
    auto both = [keep](auto& saved, auto* live) { keep ? keepArray(saved, live) : putArray(live, saved); };
    both(s.kind, projectileKind);
    both(s.frame, projectileFrame);
    both(s.owner, projectileOwner);
    both(s.x, projectileX);
    both(s.y, projectileY);
    both(s.vx, projectileVelX);
    both(s.vy, projectileVelY);
    both(s.timer, projectileTimer);
    both(s.item, itemKind);
    both(s.ix, itemX);
    both(s.iy, itemY);
    both(s.ivx, itemVelX);
    both(s.ivy, itemVelY);
    both(s.px, playerX);
    both(s.py, playerY);
    both(s.pvx, playerVelX);
    both(s.pvy, playerVelY);
    both(s.health, playerHealth);
    both(s.deathTimer, playerDeathTimer);
    both(s.gx, ghostX);
    both(s.gy, ghostY);
}

inline void takeMatchSnapshot() {
    matchSnapshot.level.assign(levelSurface->pixels,
                               levelSurface->pixels + size_t(levelSurface->pitch) * levelSurface->height);
    copyMatchState(true);
    matchSnapshot.ghosts = ghostTimer;
    matchSnapshot.randomState = randomGeneratorState();
}

inline size_t levelBytes() { return size_t(levelSurface->pitch) * size_t(levelSurface->height); }

// Everything but the level back to the snapshot, the random generator too, so that every
// iteration runs the very same frame; a timing frame `sinceTiming` ms after the last at 25 ms a frame.
inline void restoreMatchStateOnly(uint32_t sinceTiming, uint32_t periodicTick) {
    copyMatchState(false);
    seedRandom(matchSnapshot.randomState);
    ghostTimer = matchSnapshot.ghosts;
    for (int p = 1; p <= playerCount; ++p) updateCamera(p);
    speedFactor = previousSpeedFactor = 1.0f;
    timingFrameCount = 1;
    lastTimingTick = headlessClock() - sinceTiming;
    lastPeriodicTick = periodicTick;
}

// Back to the snapshot, the whole level rewritten.
inline void restoreMatchSnapshot(uint32_t sinceTiming, uint32_t periodicTick) {
    std::memcpy(levelSurface->pixels, matchSnapshot.level.data(), levelBytes());
    restoreMatchStateOnly(sinceTiming, periodicTick);
}

// The stretches of the level a frame changed, in whole cache lines: bytes [first, end).
struct LevelRun {
    size_t first, end;
    bool operator==(const LevelRun&) const = default;
};
constexpr size_t CACHE_LINE = 64;

inline std::vector<LevelRun> levelRunsChanged() {
    std::vector<LevelRun> runs;
    const uint8_t* now = levelSurface->pixels;
    const uint8_t* was = matchSnapshot.level.data();
    for (size_t at = 0, size = levelBytes(); at < size; at += CACHE_LINE) {
        const size_t line = std::min(CACHE_LINE, size - at);
        if (std::memcmp(now + at, was + at, line) == 0) continue;
        if (!runs.empty() && runs.back().end == at) runs.back().end = at + line;
        else runs.push_back({at, at + line});
    }
    return runs;
}

inline void restoreLevelRuns(const std::vector<LevelRun>& runs) {
    for (const LevelRun& run : runs)
        std::memcpy(levelSurface->pixels + run.first, matchSnapshot.level.data() + run.first, run.end - run.first);
}

// The match display at W x H on level 1 with characters 1 to `players`; false without the assets.
inline bool setUpBenchMatch(int width, int height, int players) {
    installEmbeddedResources();
    setDataDirectory(TOMUVAKI_DATA_DIR);
    releaseModeSurfaces();
    screenWidth = width;
    screenHeight = height;
    resetGameData();
    levelNumber = 1;
    firstEntry = 0;
    setUpDisplay(nullptr, 1, width, height, matchPictures(levelNumber));
    if (!levelSurface || !backBuffer) return false;
    menuActive = 0;
    setTextColour(rgb(255, 200, 0));
    seedRandom(2024);
    playerCount = int8_t(players);
    for (int p = 1; p <= players; ++p) {
        playerCharacter[p] = uint8_t(p);
        playerHealth[p] = fullHealthOf(p);
    }
    return true;
}

// Every slot live, kinds taken in turn from `kinds` after `leading` slots of `leadingKind`,
// spread over the level with random speeds of up to `speed` pixels per frame.
inline void fillPool(const ProjectileKind* kinds, size_t kindCount, int leading, ProjectileKind leadingKind,
                     double speed, int ownerRange, int timerBase, int timerRange) {
    for (int i = 1; i <= PROJECTILE_SLOTS; ++i) {
        projectileKind[i] = i <= leading ? leadingKind : kinds[size_t(i) % kindCount];
        projectileX[i] = 60 + randomInt(levelWidth - 120);
        projectileY[i] = 60 + randomInt(levelHeight - 180);
        projectileVelX[i] = (randomInt(200) - 100) / 100.0 * speed;
        projectileVelY[i] = (randomInt(200) - 100) / 100.0 * speed;
        projectileFrame[i] = int8_t(1 + randomInt(3));
        projectileOwner[i] = int8_t(randomInt(ownerRange));
        projectileTimer[i] = timerBase + randomInt(timerRange);
    }
}

// The yardstick: memcpy of as many bytes as the screen has pixels. The destination is set off by
// a cache line, so that source and destination do not alias in the low address bits.
inline void BM_MemcpyScreenBytes(benchmark::State& state) {
    const size_t bytes = size_t(state.range(0)) * size_t(state.range(1));
    std::vector<uint8_t> from(bytes, 7), to(bytes + 64);
    for (auto _ : state) {
        std::memcpy(to.data() + 64, from.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bytes));
}
