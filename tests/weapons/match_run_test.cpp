// A short match on the headless runner, played as players would: two players fire, shots fly,
// burst and cut craters, and the dump shows it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct GameRun {
    fs::path directory;
    int exitCode = -1;
    explicit GameRun(const std::string& script) {
        std::mt19937 generator(std::random_device{}());
        directory = fs::temp_directory_path() / ("tomuvaki-weapons-" + std::to_string(generator()));
        fs::create_directories(directory);
        std::ofstream(directory / "script.txt") << script;
        const std::string command = "cd '" + directory.string() + "' && '" TOMUVAKI_BINARY
                                    "' --headless --script script.txt --out out --data '" TOMUVAKI_DATA_DIR
                                    "' > run.log 2>&1";
        const int status = std::system(command.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ~GameRun() {
        if (::testing::Test::HasFailure()) return;   // kept for a look
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
    nlohmann::json dump(const std::string& name) const {
        std::ifstream in(directory / "out" / (name + ".json"));
        return nlohmann::json::parse(in);
    }
};

// Main menu -> set-up: two players, Slödä and Kivihyypiö, the mushroom level; then both fire.
const char* const script = R"(at 5 mouse 541 430
at 5 click
at 40 mouse 363 107
at 40 click
at 50 mouse 135 115
at 50 click
at 175 mouse 225 115
at 175 click
at 305 mouse 338 127
at 305 click
at 330 dump start
at 340 key 157 down
at 340 key 16 down
at 346 dump flying
at 380 key 157 up
at 380 key 16 up
at 430 dump after
at 435 quit
)";

TEST(MatchRun, ShotsFlyBurstAndCutCraters) {
    GameRun run(script);
    ASSERT_EQ(run.exitCode, 0);
    const nlohmann::json start = run.dump("start"), flying = run.dump("flying"), after = run.dump("after");
    ASSERT_EQ(start["screen"], "match");
    EXPECT_EQ(start["projectiles"]["live"], 0);
    // Apples (48) and stones (2) in the air, their slots filled from 1 upward.
    int live = 0;
    for (const auto& kind : flying["projectileKind"]) live += kind.get<int>() != 0;
    EXPECT_GT(live, 0);
    EXPECT_NE(flying["projectileKind"][1], 0);
    EXPECT_EQ(flying["projectileKind"][0], 0);
    // Ammunition went and the level has craters now.
    EXPECT_LT(after["playerAmmo"][25].get<int>(), start["playerAmmo"][25].get<int>());
    EXPECT_LT(after["playerAmmo"][102].get<int>(), start["playerAmmo"][102].get<int>());
    EXPECT_NE(after["levelChecksum"], start["levelChecksum"]);
}

}  // namespace
