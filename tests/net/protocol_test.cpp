// The online messages: every kind survives its round trip, and every kind of damage is caught.
#include "net/protocol.h"
#include <gtest/gtest.h>

using Bytes = std::vector<uint8_t>;

static Inputs sampleInputs() {
    Inputs in;
    in.firstFrame = 70000;
    in.seatMask = 0b0110;   // seats 2 and 3
    FrameInput a, b;
    a.actions[2] = 0x81, a.actions[3] = 0x7E;
    b.actions[2] = 0x00, b.actions[3] = 0xFF;
    b.pointer = {true, true, 639, 479};
    b.keys = 0b1001;
    in.frames = {a, b};
    return in;
}

static NetMessage roundTrip(const NetMessage& m) {
    const Decoded d = decodeMessage(encodeMessage(m));
    EXPECT_EQ(d.error, DecodeError::None);
    EXPECT_EQ(d.message.index(), m.index());
    return d.message;
}

TEST(Protocol, EveryKindSurvivesItsRoundTrip) {
    const auto hello = std::get<Hello>(roundTrip(Hello{"1.0", 3}));
    EXPECT_EQ(hello.version, "1.0");
    EXPECT_EQ(hello.localPlayers, 3);

    const auto refusal = std::get<Refusal>(roundTrip(Refusal{RefusalReason::VersionMismatch, "1.0", "0.9-beta"}));
    EXPECT_EQ(refusal.reason, RefusalReason::VersionMismatch);
    EXPECT_EQ(refusal.hostVersion, "1.0");
    EXPECT_EQ(refusal.joinerVersion, "0.9-beta");

    const Bytes record(80, 7);
    const auto welcome = std::get<Welcome>(roundTrip(Welcome{2, 3, 2, record}));
    EXPECT_EQ(welcome.machine, 2);
    EXPECT_EQ(welcome.firstSeat, 3);
    EXPECT_EQ(welcome.seatCount, 2);
    EXPECT_EQ(welcome.settings, record);

    Roster roster;
    roster.inputDelay = 5, roster.you = 2, roster.players = {1, 2, 1};
    const auto r = std::get<Roster>(roundTrip(roster));
    EXPECT_EQ(r.inputDelay, 5);
    EXPECT_EQ(r.you, 2);
    EXPECT_EQ(r.players, (Bytes{1, 2, 1}));
    EXPECT_EQ(r.firstSeat(0), 1);
    EXPECT_EQ(r.firstSeat(2), 4);
    Start start{roster};
    start.seed = 0xDEADBEEFu;
    const auto s = std::get<Start>(roundTrip(start));
    EXPECT_EQ(s.players, (Bytes{1, 2, 1}));
    EXPECT_EQ(s.seed, 0xDEADBEEFu);

    const auto in = std::get<Inputs>(roundTrip(sampleInputs()));
    EXPECT_EQ(in.firstFrame, 70000u);
    EXPECT_EQ(in.seatMask, 0b0110);
    ASSERT_EQ(in.frames.size(), 2u);
    EXPECT_EQ(in.frames[0].actions[2], 0x81);
    EXPECT_EQ(in.frames[0].actions[3], 0x7E);
    EXPECT_EQ(in.frames[0].actions[1], 0);   // a seat the packet does not carry stays idle
    EXPECT_FALSE(in.frames[0].pointer.present);
    EXPECT_EQ(in.frames[1].actions[3], 0xFF);
    EXPECT_TRUE(in.frames[1].pointer.click);
    EXPECT_EQ(in.frames[1].pointer.x, 639);
    EXPECT_EQ(in.frames[1].pointer.y, 479);
    EXPECT_EQ(in.frames[0].keys, 0);
    EXPECT_EQ(in.frames[1].keys, 0b1001);

    const auto ack = std::get<Ack>(roundTrip(Ack{0xFFFFFFF0u, 3}));
    EXPECT_EQ(ack.next, 0xFFFFFFF0u);
    EXPECT_EQ(ack.machine, 3);
    const auto sum = std::get<Checksum>(roundTrip(Checksum{1200, 0x0123456789ABCDEFull}));
    EXPECT_EQ(sum.frame, 1200u);
    EXPECT_EQ(sum.value, 0x0123456789ABCDEFull);
    const auto bye = std::get<Bye>(roundTrip(Bye{ByeReason::Desync, 2, 80}));
    EXPECT_EQ(bye.reason, ByeReason::Desync);
    EXPECT_EQ(bye.machine, 2);
    EXPECT_EQ(bye.frame, 80u);
}

TEST(Protocol, TheLayoutIsFixedByteForByte) {
    // Machines of one version must agree on the bytes, not only on the code that makes them.
    EXPECT_EQ(encodeMessage(Ack{0x01020304, 2}), (Bytes{7, 4, 3, 2, 1, 2}));
    EXPECT_EQ(encodeMessage(Hello{"1.0", 2}), (Bytes{1, 'T', 'M', 'V', 'K', 3, '1', '.', '0', 2}));
    Inputs one;
    one.firstFrame = 5, one.seatMask = 0b1000;
    one.frames.resize(1);
    one.frames[0].actions[4] = 0x11;
    EXPECT_EQ(encodeMessage(one), (Bytes{6, 5, 0, 0, 0, 1, 8, 0x11, 0}));
    one.frames[0].keys = 0b0101;   // above the pointer's two flags
    EXPECT_EQ(encodeMessage(one), (Bytes{6, 5, 0, 0, 0, 1, 8, 0x11, 0x14}));
    EXPECT_EQ(encodeMessage(Bye{ByeReason::Leaving, 1, 0x0A0B}), (Bytes{9, 1, 1, 0x0B, 0x0A, 0, 0}));
}

TEST(Protocol, EveryCutOfEveryKindIsTruncated) {
    Roster roster;
    roster.players = {1, 1};
    roster.you = 1;
    const NetMessage all[] = {Hello{"1.0", 1}, Refusal{RefusalReason::Full, "1.0", "1.0"}, Welcome{1, 2, 1, Bytes(80)},
                           roster, Start{roster}, sampleInputs(), Ack{9}, Checksum{40, 1}, Bye{}};
    for (const NetMessage& m : all) {
        const Bytes whole = encodeMessage(m);
        for (size_t cut = 1; cut < whole.size(); ++cut) {
            const Bytes part(whole.begin(), whole.begin() + long(cut));
            EXPECT_EQ(decodeMessage(part).error, DecodeError::Truncated) << "kind " << int(whole[0]) << " cut at " << cut;
        }
        Bytes longer = whole;
        longer.push_back(0);
        EXPECT_EQ(decodeMessage(longer).error, DecodeError::TrailingBytes) << "kind " << int(whole[0]);
    }
}

TEST(Protocol, SizeAndKindAreCheckedFirst) {
    EXPECT_EQ(decodeMessage(Bytes{}).error, DecodeError::Empty);
    EXPECT_EQ(decodeMessage(Bytes(513, 7)).error, DecodeError::Oversized);
    for (uint8_t kind : {0, 10, 0x80, 0xFF}) EXPECT_EQ(decodeMessage(Bytes{kind, 0, 0, 0, 0}).error, DecodeError::BadKind);
}

// Damaged fields: each case names the byte changed in an otherwise good packet.
struct Damage {
    const char* what;
    NetMessage good;
    size_t offset;
    uint8_t value;
};

TEST(Protocol, ValuesOutOfRangeAreRefused) {
    Roster roster;
    roster.players = {1, 2};
    roster.you = 1;
    const Damage cases[] = {
        {"hello magic", Hello{"1.0", 1}, 1, 'X'},
        {"hello version length beyond the limit", Hello{"1.0", 1}, 5, 33},
        {"hello version with a control character", Hello{"1.0", 1}, 7, '\n'},
        {"hello with no players", Hello{"1.0", 1}, 9, 0},
        {"hello with five players", Hello{"1.0", 1}, 9, 5},
        {"refusal reason 0", Refusal{RefusalReason::Full, "a", "b"}, 1, 0},
        {"refusal reason 9", Refusal{RefusalReason::Full, "a", "b"}, 1, 9},
        {"welcome to machine 0 (the host)", Welcome{1, 2, 1, {}}, 1, 0},
        {"welcome to machine 4", Welcome{1, 2, 1, {}}, 1, 4},
        {"welcome seat 0", Welcome{1, 2, 1, {}}, 2, 0},
        {"welcome seat 5", Welcome{1, 2, 1, {}}, 2, 5},
        {"welcome seats past the fourth", Welcome{1, 2, 1, {}}, 3, 4},
        {"welcome settings longer than allowed", Welcome{1, 2, 1, {}}, 4, 129},
        {"roster delay 1", roster, 1, 1},
        {"roster delay 9", roster, 1, 9},
        {"roster recipient past the list", roster, 2, 2},
        {"roster of five machines", roster, 3, 5},
        {"roster machine without players", roster, 4, 0},
        {"roster of five seats", roster, 5, 4},
        {"inputs of no frames", sampleInputs(), 5, 0},
        {"inputs of 33 frames", sampleInputs(), 5, 33},
        {"inputs for no seat", sampleInputs(), 6, 0},
        {"inputs for seat 5", sampleInputs(), 6, 0x10},
        {"inputs flags beyond the keys", sampleInputs(), 9, 64},
        {"inputs click without a pointer", sampleInputs(), 9, 2},
        {"inputs pointer beyond the screen", sampleInputs(), 14, 0x08},
        {"checksum between the checks", Checksum{40, 1}, 1, 41},
        {"bye reason 0", Bye{}, 1, 0},
        {"bye reason 4", Bye{}, 1, 4},
        {"bye of machine 4", Bye{}, 2, 4},
        {"ack of machine 4", Ack{}, 5, 4},
    };
    for (const Damage& d : cases) {
        Bytes bytes = encodeMessage(d.good);
        ASSERT_LT(d.offset, bytes.size()) << d.what;
        bytes[d.offset] = d.value;
        const DecodeError error = decodeMessage(bytes).error;
        // A count that grows may run out of bytes first: either way the packet is refused.
        EXPECT_TRUE(error == DecodeError::BadValue || error == DecodeError::Truncated) << d.what << ": " << decodeErrorName(error);
    }
}

TEST(Protocol, InputsNeverReachPastTheLastFrameNumber) {
    Inputs in = sampleInputs();
    in.firstFrame = 0xFFFFFFFFu;   // two frames from here would wrap
    EXPECT_EQ(decodeMessage(encodeMessage(in)).error, DecodeError::BadValue);
    in.frames.resize(1);
    EXPECT_EQ(decodeMessage(encodeMessage(in)).error, DecodeError::None);
}

TEST(Protocol, AMachineCarriesOnlyItsOwnSeats) {
    EXPECT_EQ(seatMaskOf(1, 1), 0b0001);
    EXPECT_EQ(seatMaskOf(2, 3), 0b1110);
    EXPECT_EQ(seatMaskOf(4, 2), 0b1000);   // no seat past the fourth
    const uint8_t owned = seatMaskOf(2, 2);
    EXPECT_TRUE(mayCarry(0b0110, owned));
    EXPECT_TRUE(mayCarry(0b0010, owned));
    EXPECT_FALSE(mayCarry(0b0111, owned));
    EXPECT_FALSE(mayCarry(0b1000, owned));
    EXPECT_FALSE(mayCarry(0, owned));
}
