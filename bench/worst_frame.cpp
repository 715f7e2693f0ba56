// The worst match frame: four players at 1024 x 768, the pool full with a mix of kinds (black
// holes among them), 49 items falling, the ghost swarm and rain, beside memcpy of the screen's bytes.
// Every iteration starts from the same state, and runs the periodic update too.
#include "match_bench.h"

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
