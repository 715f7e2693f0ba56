// The whole program hosting and joining on 127.0.0.1: the command line, the gathering, refusals.
#include "net/lobby.h"
#include "platform/net.h"
#include "tests/support/game_run.h"
#include "tests/support/peers.h"
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <thread>

namespace {

// Bounds how long the version test keeps servicing its host. Past it the loop ends, but the test
// still joins the joiner's thread and so waits for that program to exit.
constexpr uint32_t GATHER_LIMIT_MS = 20000;

// A headless run of the program with these online options and nothing else to do.
std::unique_ptr<GameRun> runOnline(const std::string& options) {
    // Callers read the exit code and log as soon as this returns, so two programs that must meet
    // need a thread each. The single quotes keep a data path with spaces in one argument.
    return std::make_unique<GameRun>(CommandLine{"--headless --data '" TOMUVAKI_DATA_DIR "' " + options});
}

}   // namespace

// The host brings one player and the joiner two, so seat 1 goes to the host, and 2 and 3 to the
// joiner.
TEST(OnlineRun, AHostAndAJoinerGatherAndAgreeOnTheSeats) {
    const std::string port = std::to_string(freePort());
    std::unique_ptr<GameRun> host, joiner;
    std::thread hostThread([&] { host = runOnline("--frames 200 --host " + port + " --wait-for 2"); });
    std::thread joinThread([&] { joiner = runOnline("--frames 200 --join 127.0.0.1:" + port + " --players 2"); });
    hostThread.join();
    joinThread.join();
    EXPECT_EQ(host->exitCode, 0) << host->log();
    EXPECT_EQ(joiner->exitCode, 0) << joiner->log();
    // The newline closes the seat list: a host that also took seat 2 would not match.
    EXPECT_NE(host->log().find("2 machines, input delay 2 frames, this machine's seats 1\n"), std::string::npos) << host->log();
    EXPECT_NE(joiner->log().find("2 machines, input delay 2 frames, this machine's seats 2 3\n"), std::string::npos)
        << joiner->log();
}

TEST(OnlineRun, AnotherVersionIsTurnedAwayWithBothVersionsNamed) {
    std::string error;
    std::unique_ptr<Lobby> host = Lobby::host(0, {"0.0-other", 1, std::vector<uint8_t>(80), 0}, error, "127.0.0.1");
    ASSERT_TRUE(host) << error;
    // Set on the joiner's thread and read by the loop below, hence atomic.
    std::atomic<bool> done{false};
    std::unique_ptr<GameRun> joiner;
    std::thread joinThread([&] {
        joiner = runOnline("--join 127.0.0.1:" + std::to_string(host->port()));
        done = true;
    });
    std::vector<std::string> notes;
    const uint32_t start = netTimeMs();
    while (!done && netTimeMs() - start < GATHER_LIMIT_MS) {
        // The lobby is driven from this thread, so the loop has to go on for as long as the joiner
        // runs.
        host->service(5);
        for (std::string& n : host->takeNotes()) notes.push_back(n);
    }
    joinThread.join();
    EXPECT_EQ(joiner->exitCode, 5);
    EXPECT_NE(joiner->log().find("tomuvaki: cannot join: the host runs version 0.0-other, this is version " TOMUVAKI_VERSION "\n"),
              std::string::npos) << joiner->log();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("refused a machine of version " TOMUVAKI_VERSION " (this is version 0.0-other)"), std::string::npos)
        << notes[0];
}

TEST(OnlineRun, BadOnlineOptionsAreRefusedBeforeAnythingStarts) {
    // Ports out of range, incomplete addresses, both roles at once in either order, counts out of
    // range, and options without the role they belong to.
    const char* cases[] = {
        "--host 0",
        "--host 70000",
        "--join",
        "--join :27500",
        "--join 127.0.0.1:",
        "--join 127.0.0.1:port",
        "--join 127.0.0.1:0",
        "--host --join 127.0.0.1",
        "--join 127.0.0.1 --host",
        "--host --players 5",
        "--host --players 0",
        "--host --wait-for 5",
        "--join 127.0.0.1 --wait-for 2",
        "--players 2",
    };
    for (const char* arguments : cases) {
        const std::unique_ptr<GameRun> run = runOnline(arguments);
        // Exit code 2 marks a refused command line, apart from the 5 of a refused join.
        EXPECT_EQ(run->exitCode, 2) << arguments << ": " << run->log();
    }
}
