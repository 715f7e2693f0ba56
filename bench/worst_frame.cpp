// The worst match frame: four players at 1024 x 768, the pool full with a mix of kinds (black
// holes among them), 49 items falling, the ghost swarm and rain, beside memcpy of the screen's bytes.
// Every iteration runs the very same frame, the periodic update too, from the same state.
//
// In a game one frame's viewports are much the next one's, so the level rows they read are still
// in the cache. BM_WorstFrame restores (untimed) only the level bytes the frame changed, so the rest
// stays as warm as the last frame left it; BM_WorstFrameColdLevel rewrites the whole 3 MB level
// before each frame, as the first figures were taken, and so reads far more of it from memory.
#include "match_bench.h"
#include <functional>
#include <numeric>

namespace {

constexpr int W = 1024, H = 768;
constexpr int BLACK_HOLES = 12;
constexpr ProjectileKind mix[] = {
    KIND_SICKLE, KIND_STONE, KIND_FIREBALL, KIND_SMALL_FIREBALL, KIND_NUKE, KIND_CHICKEN, KIND_SAW_BLADE,
    KIND_HOMING_FACE, KIND_DEBRIS, KIND_BLOOD, KIND_FEATHER, KIND_SICKLE_FRAGMENT, KIND_WATER_DROP,
    KIND_BOUNCING_PIECE, KIND_CLARITY, KIND_HOMING_BOUNCER, KIND_MUSHROOMS, KIND_HEALING_BOUNCER, KIND_BEAR_TRAP,
    KIND_FIRESTORM, KIND_BIRD, KIND_PLASTIC_FRAGMENT, KIND_NUISANCE, KIND_GAS_CLOUD, KIND_NAPALM, KIND_NAPALM_FIRE,
    KIND_PISTOL_BULLET, KIND_MINIGUN_BULLET, KIND_PELLET, KIND_CONE_GRENADE, KIND_SPRINKLER, KIND_SNOW_FLAKE,
    KIND_RAIN_DROP, KIND_PUFF, KIND_FLASH, KIND_EXPLOSION, KIND_GAS_PUFF, KIND_FLAME, KIND_GORE_LUMP,
    KIND_HEAVY_STONE_CHIP, KIND_SPARKLE,
};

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
    fillPool(mix, std::size(mix), BLACK_HOLES, KIND_BLACK_HOLE, 5.0, 5, 1, 300);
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
constexpr uint32_t SINCE_TIMING = 25, PERIODIC_TICK = 0;
void restore() { restoreMatchSnapshot(SINCE_TIMING, PERIODIC_TICK); }

void wholeFrame() { runFrame(); }

// The weapons' share of that frame: the projectile and item updates and the periodic update.
void weaponsOnly() {
    updateProjectiles();
    updateItems();
    periodicUpdate();
}

// The stretches of the level `body` changes from the snapshot. Empty with an error when a second
// run changes others: the frame would then not be the same every time, and restoring them would
// not serve.
std::vector<LevelRun> runsChangedBy(void (*body)(), benchmark::State& state) {
    restore();
    body();
    std::vector<LevelRun> runs = levelRunsChanged();
    restore();
    body();
    const bool same = levelRunsChanged() == runs;
    restore();
    if (!same) state.SkipWithError("the frame is not the same every time");
    return same ? runs : std::vector<LevelRun>{};
}

void runWarm(benchmark::State& state, void (*body)()) {
    if (!setUpMatch()) {
        state.SkipWithError("no level picture: build the assets first");
        return;
    }
    const std::vector<LevelRun> runs = runsChangedBy(body, state);
    if (state.error_occurred()) return;
    for (auto _ : state) {
        state.PauseTiming();
        restoreLevelRuns(runs);
        restoreMatchStateOnly(SINCE_TIMING, PERIODIC_TICK);
        state.ResumeTiming();
        body();
    }
    restoreLevelRuns(runs);
    if (!levelRunsChanged().empty()) state.SkipWithError("a frame changed level bytes that were not restored");
    state.counters["bytesRestored"] = double(std::transform_reduce(
        runs.begin(), runs.end(), size_t(0), std::plus<>(), [](const LevelRun& run) { return run.end - run.first; }));
}

void BM_WorstFrame(benchmark::State& state) {
    runWarm(state, wholeFrame);
    state.counters["pool"] = PROJECTILE_SLOTS;
}
BENCHMARK(BM_WorstFrame)->Unit(benchmark::kMicrosecond);

void BM_WorstFrameColdLevel(benchmark::State& state) {
    if (!setUpMatch()) state.SkipWithError("no level picture: build the assets first");
    for (auto _ : state) {
        state.PauseTiming();
        restore();
        state.ResumeTiming();
        runFrame();
    }
}
BENCHMARK(BM_WorstFrameColdLevel)->Unit(benchmark::kMicrosecond);

void BM_WorstFrameWeaponsOnly(benchmark::State& state) { runWarm(state, weaponsOnly); }
BENCHMARK(BM_WorstFrameWeaponsOnly)->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_MemcpyScreenBytes)->Args({W, H})->Unit(benchmark::kMicrosecond);

}  // namespace
