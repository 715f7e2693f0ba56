// The online messages: every kind survives its round trip, and every kind of damage is caught.
#include "net/protocol.h"
#include <gtest/gtest.h>

using Bytes = std::vector<uint8_t>;

// Seats 2 and 3 of one machine on two frames, seat 1 of another on three frames alike (one run).
static Inputs sampleInputs() {
    Inputs in;
    // Both frame numbers take three bytes at seven bits each, so the block count lands at offset 7
    // and the first block at 8. The damage cases below poke this sample by offset: changing a
    // value's encoded length here moves every byte after it.
    in.firstFrame = 70000;
    in.ack = 69990;
    FrameInput a, b, c;
    a.actions[2] = 0x81, a.actions[3] = 0x7E;
    b.actions[2] = 0x00, b.actions[3] = 0xFF;
    // The last column and row of a 640 by 480 screen, so the largest position is shown to pass.
    // Only this frame has a pointer, which adds four bytes to it and none to the others.
    b.pointer = {true, true, 639, 479};
    b.keys = 0b1001;
    c.actions[1] = 0x42, c.keys = 0b0001;
    in.blocks = {{0b0110, {a, b}}, {0b0001, {c, c, c}}};
    return in;
}

// The index check comes before the callers' std::get, which throws when the message came back as
// another kind. EXPECT is used because ASSERT cannot stand in a function that returns a value.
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
    // Machine 2 with two seats from seat 3 fills seats 3 and 4, right up to the last one.
    const auto welcome = std::get<Welcome>(roundTrip(Welcome{2, 3, 2, record}));
    EXPECT_EQ(welcome.machine, 2);
    EXPECT_EQ(welcome.firstSeat, 3);
    EXPECT_EQ(welcome.seatCount, 2);
    EXPECT_EQ(welcome.settings, record);

    Roster roster;
    // First seats follow from the players of the machines before: machine 0 has seat 1, machine 1
    // has 2 and 3, so machine 2 starts at 1 + 1 + 2 = 4.
    roster.inputDelay = 5, roster.you = 2, roster.players = {1, 2, 1};
    const auto r = std::get<Roster>(roundTrip(roster));
    EXPECT_EQ(r.inputDelay, 5);
    EXPECT_EQ(r.you, 2);
    EXPECT_EQ(r.players, (Bytes{1, 2, 1}));
    EXPECT_EQ(r.firstSeat(0), 1);
    EXPECT_EQ(r.firstSeat(2), 4);
    // A Start holds a whole roster and adds the seed, so the roster's fields must come through as
    // well.
    Start start{roster};
    start.seed = 0xDEADBEEFu;
    const auto s = std::get<Start>(roundTrip(start));
    EXPECT_EQ(s.players, (Bytes{1, 2, 1}));
    EXPECT_EQ(s.seed, 0xDEADBEEFu);

    const auto in = std::get<Inputs>(roundTrip(sampleInputs()));
    EXPECT_EQ(in.firstFrame, 70000u);
    EXPECT_EQ(in.ack, 69990u);
    ASSERT_EQ(in.blocks.size(), 2u);
    const InputBlock& pair = in.blocks[0];
    EXPECT_EQ(pair.seatMask, 0b0110);
    ASSERT_EQ(pair.frames.size(), 2u);
    EXPECT_EQ(pair.frames[0].actions[2], 0x81);
    EXPECT_EQ(pair.frames[0].actions[3], 0x7E);
    EXPECT_EQ(pair.frames[0].actions[1], 0);   // a seat the block does not carry stays idle
    EXPECT_FALSE(pair.frames[0].pointer.present);
    EXPECT_EQ(pair.frames[1].actions[3], 0xFF);
    EXPECT_TRUE(pair.frames[1].pointer.click);
    EXPECT_EQ(pair.frames[1].pointer.x, 639);
    EXPECT_EQ(pair.frames[1].pointer.y, 479);
    EXPECT_EQ(pair.frames[0].keys, 0);
    EXPECT_EQ(pair.frames[1].keys, 0b1001);
    const InputBlock& single = in.blocks[1];
    EXPECT_EQ(single.seatMask, 0b0001);
    ASSERT_EQ(single.frames.size(), 3u);   // the run spread out again
    for (const FrameInput& f : single.frames) {
        EXPECT_EQ(f.actions[1], 0x42);
        EXPECT_EQ(f.actions[2], 0);
        EXPECT_EQ(f.keys, 0b0001);
    }

    // With no blocks there is no frame to run past the end, so even the highest first frame is
    // accepted.
    const auto ackOnly = std::get<Inputs>(roundTrip(Inputs{0xFFFFFFFFu, 0xFFFFFFF0u, {}}));
    EXPECT_EQ(ackOnly.firstFrame, 0xFFFFFFFFu);
    EXPECT_EQ(ackOnly.ack, 0xFFFFFFF0u);
    EXPECT_TRUE(ackOnly.blocks.empty());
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
    EXPECT_EQ(encodeMessage(Hello{"1.0", 2}), (Bytes{1, 'T', 'M', 'V', 'K', 3, '1', '.', '0', 2}));
    Inputs one;
    // Numbers below 128 take a single byte, so the frame and ack are simply 5 and 3 in the packet.
    one.firstFrame = 5, one.ack = 3;
    one.blocks = {{0b1000, std::vector<FrameInput>(1)}};
    one.blocks[0].frames[0].actions[4] = 0x11;
    // frame, ack, blocks; a block's seats and frames, then runs: length and one frame's bytes
    EXPECT_EQ(encodeMessage(one), (Bytes{6, 5, 3, 1, 8, 1, 1, 0x11, 0}));
    // The keys start at bit 2 of the flags byte: 0b0101 shifted left by two is 0x14.
    one.blocks[0].frames[0].keys = 0b0101;   // above the pointer's two flags
    // 300 is 2 * 128 + 44: the low seven bits, 44, go first with the top bit set to say more
    // follows (0xAC), then 2.
    one.firstFrame = 300;                    // seven bits a byte, low first
    EXPECT_EQ(encodeMessage(one), (Bytes{6, 0xAC, 0x02, 3, 1, 8, 1, 1, 0x11, 0x14}));
    // Three equal frames, of which the last is then changed: a run of 2 with 0x11 and a run of 1
    // with 0x12, each followed by its own flags byte.
    one.blocks[0].frames.resize(3, one.blocks[0].frames[0]);
    one.blocks[0].frames[2].actions[4] = 0x12;
    EXPECT_EQ(encodeMessage(one), (Bytes{6, 0xAC, 0x02, 3, 1, 8, 3, 2, 0x11, 0x14, 1, 0x12, 0x14}));
    // Unlike the frame numbers of inputs, a Bye's frame has a fixed four bytes, lowest first.
    EXPECT_EQ(encodeMessage(Bye{ByeReason::Leaving, 1, 0x0A0B}), (Bytes{8, 1, 1, 0x0B, 0x0A, 0, 0}));
}

TEST(Protocol, EveryCutOfEveryKindIsTruncated) {
    Roster roster;
    roster.players = {1, 1};
    roster.you = 1;
    // Each message must be valid whole, or the decoder could report a bad value instead of the
    // cut. Inputs come twice: with blocks, and with an ack alone, where frame 300 takes two bytes
    // and so can be cut in its middle.
    const NetMessage all[] = {Hello{"1.0", 1}, Refusal{RefusalReason::Full, "1.0", "1.0"}, Welcome{1, 2, 1, Bytes(80)},
                           roster, Start{roster}, sampleInputs(), Inputs{300, 9, {}}, Checksum{40, 1}, Bye{}};
    for (const NetMessage& m : all) {
        const Bytes whole = encodeMessage(m);
        // Starts at 1 because a packet cut to nothing is Empty, not Truncated.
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
    // 7 is a kind in range, so the size alone must decide, before any field is read.
    EXPECT_EQ(decodeMessage(Bytes(513, 7)).error, DecodeError::Oversized);
    // Kinds run from 1 to 8; 0 and 9 are the nearest values outside. The spare bytes must not turn
    // the answer into TrailingBytes.
    for (uint8_t kind : {0, 9, 0x80, 0xFF}) EXPECT_EQ(decodeMessage(Bytes{kind, 0, 0, 0, 0}).error, DecodeError::BadKind);
}

// Damaged fields: each case names the byte changed in an otherwise good packet.
struct Damage {
    const char* what;
    // Valid as it stands, so a refusal can only come from the one changed byte.
    NetMessage good;
    // Counted from the kind byte, which is 0.
    size_t offset;
    uint8_t value;
};

TEST(Protocol, ValuesOutOfRangeAreRefused) {
    Roster roster;
    // Encoded as kind, delay, recipient, machine count, then players from offset 4. Setting the
    // second machine to 4 players makes 1 + 4 = 5 seats, one too many.
    roster.players = {1, 2};
    roster.you = 1;
    // Offsets follow the byte layout. In a Hello the magic is at 1 to 4, the version's length at
    // 5, its text at 6 to 8 and the players at 9. In the sample inputs, 13 is the first frame's
    // flags and 19 the high byte of the pointer's x: 0x08 there turns 639 into 2175.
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
        {"inputs of five blocks", sampleInputs(), 7, 5},
        {"inputs block for no seat", sampleInputs(), 8, 0},
        {"inputs block for seat 5", sampleInputs(), 8, 0x10},
        {"inputs block of no frames", sampleInputs(), 9, 0},
        {"inputs block of 33 frames", sampleInputs(), 9, 33},
        {"inputs run of no frames", sampleInputs(), 10, 0},
        {"inputs flags beyond the keys", sampleInputs(), 13, 64},
        {"inputs click without a pointer", sampleInputs(), 13, 2},
        {"inputs pointer beyond the screen", sampleInputs(), 19, 0x08},
        {"inputs blocks sharing a seat", sampleInputs(), 22, 0b0010},
        {"inputs run longer than its block", sampleInputs(), 24, 4},
        {"checksum between the checks", Checksum{40, 1}, 1, 41},
        {"bye reason 0", Bye{}, 1, 0},
        {"bye reason 4", Bye{}, 1, 4},
        {"bye of machine 4", Bye{}, 2, 4},
    };
    for (const Damage& d : cases) {
        Bytes bytes = encodeMessage(d.good);
        // Stops the test before the write below could land outside the packet.
        ASSERT_LT(d.offset, bytes.size()) << d.what;
        bytes[d.offset] = d.value;
        const DecodeError error = decodeMessage(bytes).error;
        // A count that grows may run out of bytes first: either way the packet is refused.
        EXPECT_TRUE(error == DecodeError::BadValue || error == DecodeError::Truncated) << d.what << ": " << decodeErrorName(error);
    }
}

TEST(Protocol, InputsNeverReachPastTheLastFrameNumber) {
    // The encoder writes such a range without complaint, so refusing it is the decoder's work.
    Inputs in{0xFFFFFFFFu, 0, {{0b0001, std::vector<FrameInput>(2)}}};   // two frames from here would wrap
    EXPECT_EQ(decodeMessage(encodeMessage(in)).error, DecodeError::BadValue);
    // A single frame ends exactly on the last number, which is still allowed.
    in.blocks[0].frames.resize(1);
    EXPECT_EQ(decodeMessage(encodeMessage(in)).error, DecodeError::None);
}

// One packet decodes to one message and back to the same bytes: a longer way of writing the
// same thing is refused.
TEST(Protocol, InputsHaveOneWayOfWritingOnly) {
    // Written by hand, since encodeMessage has no way to produce the longer forms. The first case
    // reads: kind 6, frame 5, ack 0, one block, seat 1, two frames, a run of 2, action 0x11, no
    // flags. In the case past 32 bits, the fifth byte has room for four bits only: 0x0F fits and
    // 0x1F does not.
    const struct {
        const char* what;
        Bytes bytes;
        DecodeError error;
    } cases[] = {
        {"one run of two", {6, 5, 0, 1, 1, 2, 2, 0x11, 0}, DecodeError::None},
        {"two runs alike", {6, 5, 0, 1, 1, 2, 1, 0x11, 0, 1, 0x11, 0}, DecodeError::BadValue},
        {"runs short of the count", {6, 5, 0, 1, 1, 3, 2, 0x11, 0}, DecodeError::Truncated},
        {"frame written longer than it needs", {6, 0x85, 0x00, 0, 0}, DecodeError::BadValue},
        {"frame past 32 bits", {6, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F, 0, 0}, DecodeError::BadValue},
        {"the last frame number", {6, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0, 0}, DecodeError::None},
        {"ack written longer than it needs", {6, 0, 0x80, 0x00, 0}, DecodeError::BadValue},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeMessage(c.bytes).error, c.error) << c.what;
        // Only an accepted packet gives a message to write back; it must yield the very same
        // bytes.
        if (c.error == DecodeError::None) {
            EXPECT_EQ(encodeMessage(decodeMessage(c.bytes).message), c.bytes) << c.what;
        }
    }
}

TEST(Protocol, AFullWindowOfUnchangedInputTakesOneFramesBytes) {
    FrameInput walking;
    walking.actions[3] = 0x04;
    // 32 frames is the most a block may hold, as 33 are refused above. Being alike they form one
    // run, so the packet stays at nine bytes where separate runs would need three bytes a frame.
    const Inputs in{100, 90, {{0b0100, std::vector<FrameInput>(32, walking)}}};
    EXPECT_EQ(encodeMessage(in), (Bytes{6, 100, 90, 1, 4, 32, 32, 0x04, 0}));
    const auto back = std::get<Inputs>(decodeMessage(encodeMessage(in)).message);
    ASSERT_EQ(back.blocks.size(), 1u);
    EXPECT_EQ(back.blocks[0].frames.size(), 32u);
    // The last frame shows that the run was spread over the whole block.
    EXPECT_EQ(back.blocks[0].frames[31].actions[3], 0x04);
}

TEST(Protocol, AMachineCarriesOnlyItsOwnSeats) {
    // Takes the first seat and the number of seats; seat n is bit n - 1, so three seats from seat
    // 2 give 0b1110.
    EXPECT_EQ(seatMaskOf(1, 1), 0b0001);
    EXPECT_EQ(seatMaskOf(2, 3), 0b1110);
    EXPECT_EQ(seatMaskOf(4, 2), 0b1000);   // no seat past the fourth
    // Seats 2 and 3. A block may carry both or just one of them, but a single foreign seat spoils
    // it, and an empty mask is refused too.
    const uint8_t owned = seatMaskOf(2, 2);
    EXPECT_TRUE(mayCarry(0b0110, owned));
    EXPECT_TRUE(mayCarry(0b0010, owned));
    EXPECT_FALSE(mayCarry(0b0111, owned));
    EXPECT_FALSE(mayCarry(0b1000, owned));
    EXPECT_FALSE(mayCarry(0, owned));
}
