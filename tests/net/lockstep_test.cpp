// Lockstep between machines in this process on 127.0.0.1: inputs reach everyone through the
// host, a machine carries only its own seats, hostile packets are dropped and counted, machines
// that leave end at the same frame everywhere, and a checksum that differs stops everyone.
#include "net/lobby.h"
#include "net/lockstep.h"
#include "platform/net.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

constexpr uint32_t PUMP_LIMIT_MS = 8000;   // far more than loopback needs; the test fails rather than hangs

// A host with one player and joiners of the given players, gathered and started, each machine's
// transport then handed to a lockstep; raw keeps a joiner's transport for packets of the test's own.
struct Match {
    std::vector<std::unique_ptr<Lockstep>> machines;
    NetHost* raw = nullptr;
    int rawPeer = -1;

    Match(const std::vector<int>& joinerPlayers, bool lastJoinerRaw) {
        std::string error;
        std::unique_ptr<Lobby> host = Lobby::host(0, {"1.0", 1, std::vector<uint8_t>(80), 0, 7}, error, "127.0.0.1");
        EXPECT_TRUE(host) << error;
        std::vector<std::unique_ptr<Lobby>> joiners;
        for (int players : joinerPlayers) {
            joiners.push_back(Lobby::join("127.0.0.1", host->port(), {"1.0", players, {}, 0}, error));
            EXPECT_TRUE(joiners.back()) << error;
            Lobby& j = *joiners.back();
            pump([&] { return j.state() == LobbyState::Waiting && host->roster().players.size() == joiners.size() + 1; },
                 [&] {
                     host->service(1);
                     for (auto& other : joiners) other->service(1);
                 });
        }
        host->start();
        pump([&] { return std::all_of(joiners.begin(), joiners.end(), [](auto& j) { return j->state() == LobbyState::Started; }); },
             [&] {
                 host->service(1);
                 for (auto& j : joiners) j->service(1);
             });
        hand(*host);
        for (size_t i = 0; i < joiners.size(); ++i) {
            if (lastJoinerRaw && i + 1 == joiners.size()) {
                std::vector<int> peers;
                raw = joiners[i]->releaseTransport(peers);
                rawPeer = peers[0];
            } else {
                hand(*joiners[i]);
            }
        }
    }
    ~Match() {
        machines.clear();
        netClose(raw, 0);
    }

    void hand(Lobby& lobby) {
        std::vector<int> peers;
        NetHost* transport = lobby.releaseTransport(peers);
        machines.push_back(std::make_unique<Lockstep>(transport, lobby.roster(), peers));
    }
    static bool pump(const std::function<bool()>& done, const std::function<void()>& step) {
        const uint32_t start = netTimeMs();
        while (!done()) {
            if (netTimeMs() - start > PUMP_LIMIT_MS) {
                ADD_FAILURE() << "gave up waiting";
                return false;
            }
            step();
        }
        return true;
    }
    bool pumpUntil(const std::function<bool()>& done) {
        return pump(done, [&] {
            for (auto& m : machines) {
                m->send();
                m->service(1);
            }
            if (raw) netService(raw, 0);
        });
    }
    void sendRaw(const std::vector<uint8_t>& packet) {
        netSend(raw, rawPeer, NET_CHANNEL_INPUT, packet, false);
        netFlush(raw);
    }
};

// A machine's input that says which machine and frame it is, for seats 1 to 4 alike.
FrameInput inputOf(int machine, uint32_t frame) {
    FrameInput in;
    for (int s = 1; s <= 4; ++s) in.actions[size_t(s)] = uint8_t(machine * 16 + frame % 16);
    in.keys = uint8_t(machine);
    in.pointer = {true, frame % 2 == 0, uint16_t(frame), uint16_t(machine)};
    return in;
}

InputBlock blockFor(uint8_t seatMask, uint8_t actions) {
    InputBlock b{seatMask, std::vector<FrameInput>(1)};
    for (int s = 1; s <= 4; ++s) b.frames[0].actions[size_t(s)] = actions;
    return b;
}

Inputs packetFor(uint8_t seatMask, uint32_t firstFrame, uint8_t actions) {
    return Inputs{firstFrame, 0, {blockFor(seatMask, actions)}};
}

}   // namespace

TEST(Lockstep, EveryMachineGetsEveryInputThroughTheHostAndOnlyForItsOwnSeats) {
    Match match({2, 1}, false);   // seats: 1 at the host, 2 and 3 at the first joiner, 4 at the second
    ASSERT_EQ(match.machines.size(), 3u);
    constexpr uint32_t LAST = 80;   // more frames than one packet repeats
    for (int m = 0; m < 3; ++m) {
        EXPECT_EQ(match.machines[size_t(m)]->inputDelay(), 2);
        for (uint32_t f = 2; f <= LAST; ++f) match.machines[size_t(m)]->submit(f, inputOf(m, f));
    }
    ASSERT_TRUE(match.pumpUntil([&] {
        return std::all_of(match.machines.begin(), match.machines.end(), [&](auto& m) { return m->ready(LAST); });
    }));
    const int seatsOf[3][2] = {{1, 1}, {2, 3}, {4, 4}};
    for (auto& receiver : match.machines) {
        EXPECT_FALSE(receiver->ready(LAST + 1));
        for (int m = 0; m < 3; ++m) {
            EXPECT_EQ(receiver->input(m, 0).actions, FrameInput{}.actions);   // before the delay: idle
            for (uint32_t f : {2u, 3u, 41u, LAST}) {
                const FrameInput got = receiver->input(m, f);
                for (int s = 1; s <= 4; ++s) {
                    const bool own = s >= seatsOf[m][0] && s <= seatsOf[m][1];
                    EXPECT_EQ(got.actions[size_t(s)], own ? m * 16 + f % 16 : 0) << "machine " << m << " seat " << s;
                }
                EXPECT_EQ(got.keys, m);
                EXPECT_EQ(got.pointer.x, f);
                EXPECT_EQ(got.pointer.click, f % 2 == 0);
            }
        }
    }
}

TEST(Lockstep, HostilePacketsAreDroppedAndCountedAndChangeNothing) {
    Match match({1}, true);   // the joiner (seat 2) sends the test's packets
    Lockstep& host = *match.machines[0];
    host.submit(2, inputOf(0, 2));
    const std::vector<std::vector<uint8_t>> hostile = {
        {},
        {0xEE, 1, 2, 3},
        std::vector<uint8_t>(600, 6),
        encodeMessage(packetFor(0b0001, 2, 0x55)),        // the host's seat
        encodeMessage(packetFor(0b0011, 2, 0x55)),        // its own and the host's
        encodeMessage(packetFor(0b0100, 2, 0x55)),        // a seat nobody has
        encodeMessage(packetFor(0b0010, 100000, 0x55)),   // far ahead of anything played
        encodeMessage(Checksum{4000000, 9}),
        encodeMessage(Hello{"1.0", 1}),
        encodeMessage(Inputs{2, 0, {blockFor(0b0010, 0x55), blockFor(0b0001, 0x55)}}),   // its own beside the host's
    };
    for (const auto& packet : hostile) match.sendRaw(packet);
    ASSERT_TRUE(match.pumpUntil([&] { return host.droppedPackets() >= hostile.size(); }));
    EXPECT_EQ(host.droppedPackets(), hostile.size());
    EXPECT_FALSE(host.ready(2));
    EXPECT_EQ(host.input(0, 2).actions[1], 2);   // the host's own input stands, not the 0x55 sent for it

    match.sendRaw(encodeMessage(packetFor(0b0010, 2, 0x21)));
    ASSERT_TRUE(match.pumpUntil([&] { return host.ready(2); }));
    EXPECT_EQ(host.input(1, 2).actions[2], 0x21);
    EXPECT_EQ(host.droppedPackets(), hostile.size());
}

TEST(Lockstep, AMachineThatLeavesEndsAtTheSameFrameEverywhereAndTheOthersPlayOn) {
    Match match({1, 1}, false);
    constexpr uint32_t LEFT_AFTER = 30, LAST = 60;
    for (uint32_t f = 2; f <= LAST; ++f) {
        match.machines[0]->submit(f, inputOf(0, f));
        match.machines[1]->submit(f, inputOf(1, f));
        if (f <= LEFT_AFTER) match.machines[2]->submit(f, inputOf(2, f));
    }
    ASSERT_TRUE(match.pumpUntil([&] { return match.machines[0]->ready(LEFT_AFTER) && match.machines[1]->ready(LEFT_AFTER); }));
    match.machines[2]->leave(ByeReason::Leaving, 1000);
    match.machines.pop_back();
    ASSERT_TRUE(match.pumpUntil([&] { return match.machines[0]->ready(LAST) && match.machines[1]->ready(LAST); }));
    for (auto& m : match.machines) {
        EXPECT_TRUE(m->playing(2, LEFT_AFTER));
        EXPECT_FALSE(m->playing(2, LEFT_AFTER + 1));
        EXPECT_EQ(m->input(2, LEFT_AFTER).keys, 2);
        EXPECT_EQ(m->input(2, LEFT_AFTER + 1).keys, 0);
        EXPECT_EQ(m->input(1, LAST).keys, 1);
        EXPECT_FALSE(m->hostGone());
    }
}

TEST(Lockstep, ADifferentChecksumStopsEveryMachineAtItsFrame) {
    Match match({1, 1}, false);
    match.machines[0]->checksum(40, 0xABC);
    match.machines[1]->checksum(40, 0xABC);
    match.machines[2]->checksum(40, 0xABD);   // the second joiner went its own way
    ASSERT_TRUE(match.pumpUntil([&] {
        return std::all_of(match.machines.begin(), match.machines.end(), [](auto& m) { return m->desyncFrame().has_value(); });
    }));
    for (auto& m : match.machines) EXPECT_EQ(*m->desyncFrame(), 40u);
}

TEST(Lockstep, EqualChecksumsStopNobody) {
    Match match({1}, false);
    for (uint32_t frame : {40u, 80u}) {
        match.machines[0]->checksum(frame, frame * 3);
        match.machines[1]->checksum(frame, frame * 3);
    }
    for (uint32_t f = 2; f <= 20; ++f) {
        match.machines[0]->submit(f, inputOf(0, f));
        match.machines[1]->submit(f, inputOf(1, f));
    }
    ASSERT_TRUE(match.pumpUntil([&] { return match.machines[0]->ready(20) && match.machines[1]->ready(20); }));
    for (auto& m : match.machines) EXPECT_FALSE(m->desyncFrame().has_value());
}
