// The gathering before a match, with every machine in this process on 127.0.0.1.
#include "net/lobby.h"
#include "platform/net.h"
#include "tests/support/udp_relay.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

constexpr uint32_t PUMP_LIMIT_MS = 8000;   // far more than loopback needs; the test fails rather than hangs
const std::vector<uint8_t> HOST_SETTINGS(80, 0x5A);

// With waitFor at 0 the host gathers until start() is called; with 2 it starts by itself once a
// second machine is in.
LobbyConfig config(int players, int waitFor = 0, const std::string& version = "1.0") {
    return {version, players, HOST_SETTINGS, waitFor};
}

// A host and its joiners, all driven from one thread. Nothing moves unless serviceAll runs, so a
// test must pump while it waits for an answer.
struct Gathering {
    std::unique_ptr<Lobby> host;
    std::vector<std::unique_ptr<Lobby>> joiners;

    explicit Gathering(const LobbyConfig& hostConfig) {
        std::string error;
        // Port 0 lets the system pick a free port, and the joiners ask the host for it.
        host = Lobby::host(0, hostConfig, error, "127.0.0.1");
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a constructor.
        EXPECT_TRUE(host) << error;
    }
    // Joins and waits until the host has answered, so joining order is the order of these calls.
    Lobby& join(const LobbyConfig& c) {
        std::string error;
        joiners.push_back(Lobby::join("127.0.0.1", host->port(), c, error));
        EXPECT_TRUE(joiners.back()) << error;
        Lobby& j = *joiners.back();
        pumpUntil([&] { return j.state() != LobbyState::Connecting; });
        // The reference stays good when more joiners are added, because the vector moves only the
        // pointers. It ends when that joiner is erased.
        return j;
    }
    void serviceAll() {
        host->service(1);
        for (auto& j : joiners) j->service(1);
    }
    // Tests the condition before servicing, so one that already holds returns true at once. False
    // means the time ran out.
    bool pumpUntil(const std::function<bool()>& done) {
        const uint32_t start = netTimeMs();
        while (!done()) {
            if (netTimeMs() - start > PUMP_LIMIT_MS) return false;
            serviceAll();
        }
        return true;
    }
    // A joiner that was refused stays Failed and keeps this false for as long as it is in the
    // list.
    bool allStarted() const {
        for (auto& j : joiners)
            if (j->state() != LobbyState::Started) return false;
        return host->state() == LobbyState::Started;
    }
};

}   // namespace

TEST(Lobby, InputDelayGrowsWithTheOneWayTime) {
    // The cases fit one frame plus one for each 25 ms begun, held between 2 and 8: 26 ms gives 1 +
    // 2 = 3, 76 ms gives 1 + 4 = 5, and 5000 ms stops at 8.
    const std::pair<uint32_t, int> cases[] = {{0, 2}, {1, 2}, {25, 2}, {26, 3}, {75, 4}, {76, 5}, {175, 8}, {5000, 8}};
    for (auto [oneWay, delay] : cases) EXPECT_EQ(inputDelayFor(oneWay), delay) << oneWay << " ms";
}

TEST(Lobby, TwoMachinesGetSeatsTheSettingsAndTheStart) {
    Gathering g(config(1, 2));
    Lobby& joiner = g.join(config(2));
    ASSERT_TRUE(g.pumpUntil([&] { return g.allStarted(); }));
    EXPECT_EQ(g.host->roster().players, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(joiner.roster().players, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(g.host->roster().you, 0);
    EXPECT_EQ(joiner.roster().you, 1);
    // Machines count from 0 and seats from 1. The host's one player has seat 1, so machine 1
    // begins at seat 2 and its two players fill 2 and 3.
    EXPECT_EQ(joiner.roster().firstSeat(1), 2);
    EXPECT_EQ(joiner.settings(), HOST_SETTINGS);
    EXPECT_EQ(joiner.roster().inputDelay, 2);   // loopback is a LAN
    EXPECT_EQ(joiner.roster().inputDelay, g.host->roster().inputDelay);
    // An ordinary gathering must not have any of its own messages rejected.
    EXPECT_EQ(g.host->droppedPackets() + joiner.droppedPackets(), 0u);
}

TEST(Lobby, FourMachinesAreSeatedInJoiningOrder) {
    Gathering g(config(1));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.join(config(1)).state(), LobbyState::Waiting);
    EXPECT_EQ(g.host->state(), LobbyState::Waiting);   // no --wait-for: the host decides
    g.host->start();
    ASSERT_TRUE(g.pumpUntil([&] { return g.allStarted(); }));
    for (int m = 0; m < 3; ++m) {
        const Roster& r = g.joiners[size_t(m)]->roster();
        EXPECT_EQ(r.you, m + 1);
        // With one player per machine, the joiner at index m is machine m + 1 and sits in seat m +
        // 2.
        EXPECT_EQ(r.firstSeat(r.you), m + 2);
        EXPECT_EQ(r.players, (std::vector<uint8_t>{1, 1, 1, 1}));
    }
}

TEST(Lobby, AMachineLeavingBeforeTheStartGivesUpItsSeats) {
    Gathering g(config(1));
    g.join(config(2));
    Lobby& last = g.join(config(1));
    // Seat 1 is the host's, 2 and 3 belong to the first joiner, so the last one starts at 4.
    ASSERT_EQ(last.roster().firstSeat(last.roster().you), 4);
    // Erasing destroys the first Lobby and shifts the other pointer down; the object behind last
    // stays where it is. Afterwards that machine moves up from 2 to 1 and its seat from 4 to 2.
    g.joiners.erase(g.joiners.begin());   // the first joiner closes
    ASSERT_TRUE(g.pumpUntil([&] { return last.roster().players.size() == 2; }));
    EXPECT_EQ(last.roster().you, 1);
    EXPECT_EQ(last.roster().firstSeat(1), 2);
    g.host->start();
    ASSERT_TRUE(g.pumpUntil([&] { return g.allStarted(); }));
    EXPECT_EQ(g.host->roster().players, (std::vector<uint8_t>{1, 1}));
}

TEST(Lobby, AnotherVersionIsRefusedNamingBothVersionsOnBothSides) {
    Gathering g(config(1, 2, "1.0"));
    Lobby& joiner = g.join(config(1, 0, "0.9-old"));
    ASSERT_EQ(joiner.state(), LobbyState::Failed);
    EXPECT_EQ(joiner.failure(), "the host runs version 1.0, this is version 0.9-old");
    const std::vector<std::string> notes = g.host->takeNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("0.9-old"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find("1.0"), std::string::npos) << notes[0];
    EXPECT_EQ(g.host->state(), LobbyState::Waiting);   // and the host waits on for the right one
    // The refused machine takes no seat and doesn't count towards the two the host waits for.
    EXPECT_EQ(g.host->roster().players.size(), 1u);
}

TEST(Lobby, AFourthJoinerAndAFifthSeatAreRefused) {
    Gathering g(config(1));
    for (int i = 0; i < 2; ++i) g.join(config(1));
    // Three seats are taken, so two more players would make five. There is still room for a
    // machine, which the next joiner with a single player shows.
    EXPECT_EQ(g.join(config(2)).failure(), "the host has no seats left for the players here");
    g.join(config(1));
    Lobby& fourth = g.join(config(1));
    EXPECT_EQ(fourth.state(), LobbyState::Failed);
    // Now both the seats and the machines are full, and the machine limit is the reason reported.
    EXPECT_EQ(fourth.failure(), "the host has no room for another machine");
    EXPECT_EQ(g.host->roster().players, (std::vector<uint8_t>{1, 1, 1, 1}));
    // One note for each of the two refusals.
    EXPECT_EQ(g.host->takeNotes().size(), 2u);
}

TEST(Lobby, GarbageIsDroppedAndCountedAndTheHostGoesOn) {
    Gathering g(config(1, 2));
    std::string error;
    NetHost* raw = netConnect("127.0.0.1", g.host->port(), 5000, error);
    ASSERT_TRUE(raw) << error;
    bool connected = false;
    const uint32_t start = netTimeMs();
    // Both ends need servicing here, as the connection can't complete while the host is idle.
    while (!connected && netTimeMs() - start < PUMP_LIMIT_MS) {
        connected = netService(raw, 1).kind == NetEventKind::Connected;
        g.host->service(1);
    }
    ASSERT_TRUE(connected);
    const std::vector<std::vector<uint8_t>> garbage = {
        {}, {0xFF}, {1, 'T', 'M'}, std::vector<uint8_t>(600, 1), encodeMessage(Inputs{3, 0, {}}),   // nothing but a hello yet
        {1, 'T', 'M', 'V', 'K', 200, '1'}};
    for (const auto& bytes : garbage) netSend(raw, 0, NET_CHANNEL_CONTROL, bytes, true);
    netFlush(raw);
    // The raw side is serviced too, so that its packets go out. The count must reach exactly six,
    // the empty message included.
    EXPECT_TRUE(g.pumpUntil([&] {
        netService(raw, 0);
        return g.host->droppedPackets() == garbage.size();
    }));
    netClose(raw, 0);
    Lobby& joiner = g.join(config(1));
    ASSERT_TRUE(g.pumpUntil([&] { return g.allStarted(); }));
    // The raw connection never got a seat, so the real joiner is the second machine and sets off
    // the start.
    EXPECT_EQ(joiner.roster().players, (std::vector<uint8_t>{1, 1}));
}

TEST(Lobby, AJoinerDropsGarbageFromItsHost) {
    std::string error;
    NetHost* fakeHost = netListen(0, 1, 5000, error, "127.0.0.1");
    ASSERT_TRUE(fakeHost) << error;
    std::unique_ptr<Lobby> joiner = Lobby::join("127.0.0.1", netBoundPort(fakeHost), config(1), error);
    ASSERT_TRUE(joiner) << error;
    Roster foreign;   // a roster that seats someone else's players here
    // The joiner brings one player, but this roster gives machine 1 three, so it must be dropped
    // although it is properly encoded.
    foreign.you = 1, foreign.players = {1, 3};
    const std::vector<std::vector<uint8_t>> garbage = {{9, 9}, {3, 0, 1, 1, 0}, encodeMessage(foreign)};
    int peer = -1;
    size_t sent = 0;
    const uint32_t start = netTimeMs();
    while (joiner->droppedPackets() < garbage.size() && netTimeMs() - start < PUMP_LIMIT_MS) {
        const NetEvent e = netService(fakeHost, 1);
        if (e.kind == NetEventKind::Connected) peer = e.peer;
        // Sending has to wait until the Connected event has supplied the peer number; after that
        // one message goes out per pass.
        if (peer >= 0 && sent < garbage.size()) netSend(fakeHost, peer, NET_CHANNEL_CONTROL, garbage[sent++], true);
        joiner->service(1);
    }
    EXPECT_EQ(joiner->droppedPackets(), garbage.size());
    // Bad messages are counted but don't end the attempt: the joiner goes on waiting for a proper
    // answer.
    EXPECT_EQ(joiner->state(), LobbyState::Connecting);
    joiner.reset();
    netClose(fakeHost, 0);
}

TEST(Lobby, NoHostIsAClearFailure) {
    std::string error;
    NetHost* probe = netListen(0, 1, 5000, error, "127.0.0.1");   // a port that is surely free once closed
    ASSERT_TRUE(probe) << error;
    const uint16_t port = netBoundPort(probe);
    netClose(probe, 0);
    std::unique_ptr<Lobby> joiner = Lobby::join("127.0.0.1", port, config(1), error);
    // Joining succeeds even with nobody listening. The failure shows only later, in the state,
    // once the joiner has been serviced.
    ASSERT_TRUE(joiner);
    const uint32_t start = netTimeMs();
    while (joiner->state() == LobbyState::Connecting && netTimeMs() - start < PUMP_LIMIT_MS) joiner->service(10);
    EXPECT_EQ(joiner->state(), LobbyState::Failed);
    EXPECT_EQ(joiner->failure(), "no connection to the host");
}

TEST(Lobby, APoorLineStillGathersAndRaisesTheInputDelay) {
    Gathering g(config(1));
    // 60 ms ± 20 ms each way: a round trip of about 120 ms, 60 ms one way, so 4 frames.
    UdpRelay relay(g.host->port(), RelayFaults{10, 60, 20, 7, 30000});
    std::string error;
    // Added by hand because join() connects straight to the host's port, and this joiner has to go
    // through the relay.
    g.joiners.push_back(Lobby::join("127.0.0.1", relay.port(), config(2), error));
    ASSERT_TRUE(g.joiners.back()) << error;
    Lobby& joiner = *g.joiners.back();
    // The delay follows the measured line, so it may take some pumping to rise. One way of 40 to
    // 80 ms gives 3 to 5 frames, hence the bounds here and below.
    ASSERT_TRUE(g.pumpUntil([&] { return joiner.roster().players.size() == 2 && joiner.roster().inputDelay >= 3; }));
    EXPECT_LE(joiner.roster().inputDelay, 5);
    g.host->start();
    ASSERT_TRUE(g.pumpUntil([&] { return g.allStarted(); }));
    // Whatever was measured on the way, both sides must start with the same delay.
    EXPECT_EQ(joiner.roster().inputDelay, g.host->roster().inputDelay);
}
