// Whole online matches between headless machines on 127.0.0.1: every machine must see the same
// match frame for frame, each machine's keys move only its own players, a poor line changes
// nothing, and a machine that is killed leaves the others playing.
#include "frontend/frontend.h"
#include "game/settings.h"
#include "tests/support/game_run.h"
#include "tests/support/peers.h"
#include "tests/support/script.h"
#include "tests/support/udp_relay.h"
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int KEY_ONE = 0x02, KEY_THREE = 0x04, KEY_ESCAPE = 0x01;
constexpr int CHARACTER_ONE = 1, CHARACTER_THREE = 3;
constexpr int ARROW_LEFT = 0xCB, ARROW_RIGHT = 0xCD;   // player 1's by default: every machine's first local player
constexpr int KEY_S = 0x1F;                            // player 2's left by default
constexpr int CHARACTER_KEY_UNTIL = 400;               // tapped over every character screen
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

// Every machine taps a character key over the character screens (each takes its own player's
// machine's only); the host then clicks a level and, from resultsFrom on, the results' corner.
Script machineScript(int characterKey, bool host, int resultsFrom) {
    Script s;
    for (int f = 40; f < CHARACTER_KEY_UNTIL; f += 20) s.key(f, characterKey, 4);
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
    // A few steps each, so neither player walks into the other: players push each other.
    host.keyDown(600, ARROW_LEFT).keyUp(610, ARROW_LEFT);   // player 1
    host.keyDown(800, KEY_S).keyUp(840, KEY_S);             // player 2's key by the tables: not this machine's player
    dumpAround(host, windows);
    Script joiner = machineScript(KEY_ONE, false, 0);
    joiner.keyDown(1000, ARROW_RIGHT).keyUp(1010, ARROW_RIGHT);   // the joiner's own first player: seat 2
    dumpAround(joiner, windows);

    Peer first(hostOptions(port, 2), host.str(), &settings);
    Peer second(joinOptions(port), joiner.str());
    expectFinished(first, MATCH_LIMIT_MS);
    expectFinished(second, MATCH_LIMIT_MS);
    EXPECT_GE(expectSameMatch(first, second), 40);

    const auto dumps = first.matchDumps();
    ASSERT_FALSE(dumps.empty());
    EXPECT_EQ(dumps.begin()->second["playerCharacter"][1], CHARACTER_THREE);   // each by its own machine's key
    EXPECT_EQ(dumps.begin()->second["playerCharacter"][2], CHARACTER_ONE);
    // Flips since the launch, as the host counts them: its windows less the launch flip.
    const uint32_t launch = uint32_t(windows[0]) - dumps.begin()->first;
    const auto at = [&](int window, const char* name, int player) -> double {
        return stateFrom(dumps, uint32_t(windows[size_t(window)]) - launch)[name][player];
    };
    // A press turns a player to its way, which a push does not: a press that reached the other
    // player would show in its facing.
    EXPECT_LT(at(1, "playerX", 1), at(0, "playerX", 1));           // the host's left arrow moved player 1
    EXPECT_EQ(at(1, "playerFacing", 2), at(0, "playerFacing", 2));
    EXPECT_EQ(at(2, "playerX", 2), at(1, "playerX", 2));           // player 2's key at the host moved nobody
    EXPECT_EQ(at(2, "playerFacing", 2), at(1, "playerFacing", 2));
    EXPECT_EQ(at(2, "playerX", 1), at(1, "playerX", 1));
    EXPECT_GT(at(3, "playerX", 2), at(2, "playerX", 2));           // the joiner's right arrow moved player 2
    EXPECT_EQ(at(3, "playerFacing", 1), at(2, "playerFacing", 1));
    EXPECT_NE(at(0, "playerFacing", 1), at(0, "playerFacing", 2)); // the two facings tell the presses apart
    EXPECT_EQ(stateFrom(dumps, uint32_t(windows[4]) - launch)["screen"], "match");
}

TEST(OnlineMatch, FourMachinesPlayTheSameTwoMinutesAndTheLastSeatsKeysComeThroughTheHost) {
    const uint16_t port = freePort();
    const std::vector<uint8_t> settings = hostSettings(2);
    const std::vector<int> windows = {550, 750, 3000};
    const int characterKeys[4] = {KEY_ONE, KEY_THREE, KEY_ONE, KEY_THREE};
    std::vector<std::unique_ptr<Peer>> peers;
    for (int m = 0; m < 4; ++m) {
        Script s = machineScript(characterKeys[m], m == 0, 5300);
        if (m == 3) s.keyDown(600, ARROW_RIGHT).keyUp(640, ARROW_RIGHT);   // the last machine's player walks
        dumpAround(s, windows);
        peers.push_back(std::make_unique<Peer>(m == 0 ? hostOptions(port, 4) : joinOptions(port), s.str(),
                                               m == 0 ? &settings : nullptr));
    }
    for (auto& peer : peers) expectFinished(*peer, MATCH_LIMIT_MS);
    for (int m = 1; m < 4; ++m) EXPECT_GE(expectSameMatch(*peers[0], *peers[size_t(m)]), 20) << "machine " << m;

    const auto dumps = peers[0]->matchDumps();
    ASSERT_FALSE(dumps.empty());
    const uint32_t launch = uint32_t(windows[0]) - dumps.begin()->first;
    const nlohmann::json& before = stateFrom(dumps, uint32_t(windows[0]) - launch);
    const nlohmann::json& after = stateFrom(dumps, uint32_t(windows[1]) - launch);
    EXPECT_EQ(before["playerCount"], 4);
    // Seats go in joining order, which the machines race for: each says its seat.
    int seatOf[4] = {};
    for (int m = 0; m < 4; ++m) {
        const std::string log = peers[size_t(m)]->log(), said = "this machine's seats ";
        const size_t at = log.find(said);
        ASSERT_NE(at, std::string::npos) << log;
        seatOf[m] = std::stoi(log.substr(at + said.size()));
        EXPECT_EQ(before["playerCharacter"][seatOf[m]], characterKeys[m] == KEY_ONE ? CHARACTER_ONE : CHARACTER_THREE)
            << "seat " << seatOf[m];
    }
    EXPECT_EQ(seatOf[0], 1);
    for (int p = 1; p <= 4; ++p) {
        if (p == seatOf[3]) EXPECT_GT(after["playerX"][p].get<double>(), before["playerX"][p].get<double>());
        else EXPECT_EQ(after["playerX"][p], before["playerX"][p]) << "player " << p;
    }
}

TEST(OnlineMatch, ThroughALineThatDropsAndDelaysTheMachinesStillAgreeRecordOneReplayAndAJoinersEscapeEndsItForBoth) {
    const uint16_t port = freePort();
    UdpRelay relay(port, RelayFaults{10, 60, 20, 5, 150000});
    const std::vector<uint8_t> settings = hostSettings(5);
    const std::vector<int> windows = {600, 1000, 1400};
    Script host = machineScript(KEY_THREE, true, 1700);
    host.keyDown(700, ARROW_RIGHT).keyUp(760, ARROW_RIGHT);
    dumpAround(host, windows);
    host.dump(1650, "after");
    Script joiner = machineScript(KEY_ONE, false, 0);
    joiner.keyDown(900, ARROW_LEFT).keyUp(960, ARROW_LEFT).keyDown(1500, KEY_ESCAPE).keyUp(1540, KEY_ESCAPE);
    dumpAround(joiner, windows);
    joiner.dump(1650, "after");

    Peer first(hostOptions(port, 2) + " --record match.replay", host.str(), &settings);
    Peer second(joinOptions(relay.port()) + " --record match.replay", joiner.str());
    expectFinished(first, MATCH_LIMIT_MS);
    expectFinished(second, MATCH_LIMIT_MS);
    EXPECT_GE(expectSameMatch(first, second), 20);
    EXPECT_GT(relay.dropped(), 0u);
    const std::vector<uint8_t> replay = first.bytes("match.replay");
    EXPECT_GT(replay.size(), 1000u);
    EXPECT_TRUE(replay == second.bytes("match.replay"));
    // And watched, the replay shows the match as it was played.
    const auto played = first.matchDumps();
    ASSERT_FALSE(played.empty());
    const auto& [frame, state] = *played.rbegin();
    GameRun watched("at " + std::to_string(frame) + " dump watched\n", nullptr, "--replay '" + first.path("match.replay").string() + "'");
    EXPECT_EQ(watched.exitCode, 0) << watched.log();
    nlohmann::json seen = watched.dump("watched");
    seen.erase("flip");
    EXPECT_EQ(seen, state);
    EXPECT_EQ(first.dump("after")["screen"], "results");
    EXPECT_EQ(second.dump("after")["screen"], "results");
    EXPECT_EQ(first.log().find("input delay 2 frames"), std::string::npos) << first.log();   // the line's delay counts
}

// A machine killed in the match: after the transport's 5 s the other plays on, the lost player
// standing idle.
TEST(OnlineMatch, AKilledJoinerLeavesTheHostPlaying) {
    const uint16_t port = freePort();
    const std::vector<uint8_t> settings = hostSettings(5);
    Script host = machineScript(KEY_THREE, true, 1400);
    host.dump(900, "later").keyDown(1000, ARROW_RIGHT).keyUp(1010, ARROW_RIGHT).dump(1200, "last");
    host.keyDown(1300, KEY_ESCAPE).keyUp(1340, KEY_ESCAPE);
    Script joiner = machineScript(KEY_ONE, false, 0);
    joiner.dump(700, "killed");

    Peer first(hostOptions(port, 2), host.str(), &settings);
    Peer second(joinOptions(port), joiner.str());
    ASSERT_TRUE(second.waitForDump("killed", 60000)) << second.log();
    second.kill();
    expectFinished(first, MATCH_LIMIT_MS);
    const nlohmann::json later = first.dump("later"), last = first.dump("last");
    EXPECT_EQ(later["screen"], "match");
    EXPECT_EQ(last["screen"], "match");
    EXPECT_EQ(last["matchFrame"].get<int>() - later["matchFrame"].get<int>(), 300);
    EXPECT_NE(last["playerX"][1], later["playerX"][1]);   // the host's player still walks
    EXPECT_EQ(last["playerX"][2], later["playerX"][2]);   // the lost one stands
}

// The host killed in the match: the joiner ends it and shows its results, which its own clicks end.
TEST(OnlineMatch, WithoutTheHostTheJoinerEndsTheMatchWithItsResults) {
    const uint16_t port = freePort();
    const std::vector<uint8_t> settings = hostSettings(5);
    Script host = machineScript(KEY_THREE, true, 100000);
    host.dump(700, "killed");
    Script joiner = machineScript(KEY_ONE, false, 0);
    joiner.dump(1000, "alone");
    for (int i = 0; i < 30; ++i) joiner.click(1100 + 20 * i, RESULTS_CORNER);

    Peer first(hostOptions(port, 2), host.str(), &settings);
    Peer second(joinOptions(port), joiner.str());
    ASSERT_TRUE(first.waitForDump("killed", 60000)) << first.log();
    first.kill();
    expectFinished(second, MATCH_LIMIT_MS);
    EXPECT_EQ(second.dump("alone")["screen"], "results");
}

// One machine's state changed behind the others' backs: at the next checksum every machine stops
// at the same frame, each with its replay of the match as far as it went.
TEST(OnlineMatch, AStateThatGoesApartStopsEveryMachineAtOneFrameWithItsReplay) {
    const uint16_t port = freePort();
    const std::vector<uint8_t> settings = hostSettings(5);
    Script host = machineScript(KEY_THREE, true, 100000);
    host.set(600, "playerX", 1, "300");
    Script joiner = machineScript(KEY_ONE, false, 0);

    Peer first(hostOptions(port, 2) + " --record match.replay", host.str(), &settings);
    Peer second(joinOptions(port) + " --record match.replay", joiner.str());
    ASSERT_TRUE(first.finish(MATCH_LIMIT_MS)) << first.log();
    ASSERT_TRUE(second.finish(MATCH_LIMIT_MS)) << second.log();
    EXPECT_EQ(first.exitCode(), 4) << first.log();
    EXPECT_EQ(second.exitCode(), 4) << second.log();
    const std::string said = "tomuvaki: desync at frame ";
    const size_t at = first.log().find(said);
    ASSERT_NE(at, std::string::npos) << first.log();
    const std::string line = first.log().substr(at, first.log().find('\n', at) - at);
    EXPECT_NE(second.log().find(line + "\n"), std::string::npos) << line << " / " << second.log();
    EXPECT_GT(first.bytes("match.replay").size(), 100u);
    EXPECT_GT(second.bytes("match.replay").size(), 100u);
}

// What a machine's own game held before the match (here changed while it waited for the other)
// is left behind: the machines still agree at every checksum.
TEST(OnlineMatch, WhatAMachineHeldBeforeTheMatchIsLeftBehind) {
    const uint16_t port = freePort();
    Script host;
    host.set(5, "playerCharacter", 2, "3").set(5, "playerX", 1, "500").dump(20, "waiting").quit(400);
    Script joiner;
    joiner.quit(400);
    Peer first(hostOptions(port, 2), host.str());
    ASSERT_TRUE(first.waitForDump("waiting", 30000)) << first.log();
    EXPECT_EQ(first.dump("waiting")["screen"], "waiting");
    Peer second(joinOptions(port), joiner.str());
    expectFinished(first, MATCH_LIMIT_MS);
    expectFinished(second, MATCH_LIMIT_MS);
    EXPECT_EQ(first.log().find("desync"), std::string::npos) << first.log();
}
