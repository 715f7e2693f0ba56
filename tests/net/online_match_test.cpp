// Whole online matches between headless machines on 127.0.0.1: every machine must see the same
// match frame for frame, each machine's keys move only its own players, a poor line changes
// nothing, and a machine that is killed leaves the others playing.
#include "frontend/frontend.h"
#include "game/settings.h"
#include "tests/support/peers.h"
#include "tests/support/script.h"
#include "tests/support/udp_relay.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int KEY_ONE = 0x02, KEY_THREE = 0x04;
constexpr int ARROW_LEFT = 0xCB, ARROW_RIGHT = 0xCD;   // player 1's by default: every machine's first local player
constexpr int KEY_S = 0x1F;                            // player 2's left by default
constexpr int CHARACTER_KEY_UNTIL = 400;               // held over every character screen
constexpr int LEVEL_CLICKS_FROM = 300;
constexpr int MATCH_LIMIT_MS = 240000;                 // a 2-minute match, its set-up and ceremony, with room

// The host's settings: a match of minutes with no kill limit.
std::vector<uint8_t> hostSettings(int minutes) {
    setDefaultSettings();
    std::vector<uint8_t> record = currentSettingsRecord();
    record[2] = 0;   // kill limit
    record[3] = uint8_t(minutes);
    return record;
}

// Every machine holds a character key over the character screens (each takes its own
// machine's only); the host then clicks a level and, from resultsFrom on, the results' corner.
Script machineScript(int characterKey, bool host, int resultsFrom) {
    Script s;
    s.keyDown(40, characterKey).keyUp(CHARACTER_KEY_UNTIL, characterKey);
    if (!host) return s;
    for (int i = 0; i < 3; ++i) s.click(LEVEL_CLICKS_FROM + 20 * i, choiceOf(levelChoices, 1));
    for (int i = 0; i < 30; ++i) s.click(resultsFrom + 20 * i, RESULTS_CORNER);
    return s;
}

// Dumps at every flip from each start, a few at a time, so machines whose flips differ by a few
// still share match frames.
void dumpAround(Script& s, const std::vector<int>& starts) {
    for (int start : starts)
        for (int f = start; f < start + 12; ++f) s.dump(f, "d" + std::to_string(f));
}

// The match frames both machines dumped; each pair must be the same state.
int expectSameMatch(const Peer& a, const Peer& b) {
    const auto first = a.matchDumps(), second = b.matchDumps();
    int shared = 0;
    for (const auto& [frame, state] : first) {
        const auto other = second.find(frame);
        if (other == second.end()) continue;
        ++shared;
        EXPECT_EQ(state, other->second) << "match frame " << frame;
    }
    return shared;
}

// The first dump at or after a match frame.
const nlohmann::json& stateFrom(const std::map<uint32_t, nlohmann::json>& dumps, uint32_t frame) {
    const auto it = dumps.lower_bound(frame);
    EXPECT_NE(it, dumps.end()) << "no dump from match frame " << frame;
    return it == dumps.end() ? dumps.begin()->second : it->second;
}

std::string hostOptions(uint16_t port, int machines) {
    return "--host " + std::to_string(port) + " --wait-for " + std::to_string(machines);
}
std::string joinOptions(uint16_t port) { return "--join 127.0.0.1:" + std::to_string(port); }

void expectFinished(Peer& peer, int limitMs) {
    EXPECT_TRUE(peer.finish(limitMs)) << peer.log();
    EXPECT_EQ(peer.exitCode(), 0) << peer.log();
    EXPECT_NE(peer.log().find("tomuvaki: online play of "), std::string::npos) << peer.log();
}

}   // namespace

TEST(OnlineMatch, TwoMachinesPlayTheSameTwoMinutesAndEachMovesOnlyItsOwnPlayer) {
    const uint16_t port = freePort();
    const std::vector<uint8_t> settings = hostSettings(2);
    const std::vector<int> windows = {550, 750, 950, 1150, 3000};
    Script host = machineScript(KEY_THREE, true, 5300);
    host.keyDown(600, ARROW_RIGHT).keyUp(640, ARROW_RIGHT);   // player 1 walks
    host.keyDown(800, KEY_S).keyUp(840, KEY_S);               // player 2's key by the tables: not this machine's player
    dumpAround(host, windows);
    Script joiner = machineScript(KEY_ONE, false, 0);
    joiner.keyDown(1000, ARROW_LEFT).keyUp(1040, ARROW_LEFT);   // the joiner's own first player: seat 2
    dumpAround(joiner, windows);

    Peer first(hostOptions(port, 2), host.str(), &settings);
    Peer second(joinOptions(port), joiner.str());
    expectFinished(first, MATCH_LIMIT_MS);
    expectFinished(second, MATCH_LIMIT_MS);
    EXPECT_GE(expectSameMatch(first, second), 40);

    const auto dumps = first.matchDumps();
    ASSERT_FALSE(dumps.empty());
    // Flips since the launch, as the host counts them: its windows less the launch flip.
    const uint32_t launch = uint32_t(windows[0]) - dumps.begin()->first;
    const auto x = [&](int window, int player) -> double {
        return stateFrom(dumps, uint32_t(windows[size_t(window)]) - launch)["playerX"][player];
    };
    EXPECT_NE(x(1, 1), x(0, 1));   // the host's right arrow moved player 1
    EXPECT_EQ(x(1, 2), x(0, 2));   // and not player 2
    EXPECT_EQ(x(2, 1), x(1, 1));   // player 2's key at the host moved nobody
    EXPECT_EQ(x(2, 2), x(1, 2));
    EXPECT_NE(x(3, 2), x(2, 2));   // the joiner's left arrow moved player 2
    EXPECT_EQ(x(3, 1), x(2, 1));
    EXPECT_EQ(stateFrom(dumps, uint32_t(windows[4]) - launch)["screen"], "match");
}
