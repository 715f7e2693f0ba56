// The byte layout of the online messages: little-endian fields after one kind byte.
#include "net/protocol.h"
#include <algorithm>
#include <numeric>

// Turns online messages into packets and packets back into messages, and works out which seats a
// machine plays. encodeMessage writes a kind byte and lets the overload of put for that type add
// its fields through a Writer; decodeMessage picks the type from the kind byte and runs the
// matching get over a Reader. The first failure stays in the Reader, so the get functions need not
// stop at it: decodeAs looks once at the end and hands out the message only if nothing failed.
// Each put and its get must keep the same field order, and sameOnWire must agree with putFrame,
// because both directions use it to tell runs apart.
int Roster::firstSeat(int machine) const {
    // Clamped so that the sum stays inside players: a negative machine gives seat 1, one past the
    // last machine gives the seat after the last one taken. With players {2, 1, 1}, machine 1
    // starts at seat 3.
    const int before = std::clamp(machine, 0, int(players.size()));
    return 1 + std::accumulate(players.begin(), players.begin() + before, 0);
}

// Seats outside 1..MAX_SEATS are left out, which also keeps the shift from going negative. Seats 2
// and 3 (firstSeat 2, count 2) give bits 1 and 2, so 6.
uint8_t seatMaskOf(int firstSeat, int count) {
    uint8_t mask = 0;
    for (int s = firstSeat; s < firstSeat + count && s <= MAX_SEATS; ++s)
        if (s >= 1) mask |= uint8_t(1u << (s - 1));
    return mask;
}

// An empty mask is refused, and so is one with a single bit outside ownedMask: 6 against an owned
// 2 leaves bit 4 over.
bool mayCarry(uint8_t seatMask, uint8_t ownedMask) { return seatMask != 0 && (seatMask & ~ownedMask) == 0; }

const char* decodeErrorName(DecodeError error) {
    switch (error) {
    case DecodeError::None: return "none";
    case DecodeError::Empty: return "empty";
    case DecodeError::Oversized: return "oversized";
    case DecodeError::BadKind: return "unknown kind";
    case DecodeError::Truncated: return "truncated";
    case DecodeError::TrailingBytes: return "trailing bytes";
    case DecodeError::BadValue: return "value out of range";
    }
    // Reached only by a value that is no enumerator; the switch has no default, so a new error
    // needs its own case to get a name.
    return "?";
}

// ---- encoding

namespace {

constexpr int POINTER_FLAG_BITS = 2;   // present, click; the frame's keys above them

struct Writer {
    std::vector<uint8_t> bytes;
    void u8(unsigned v) { bytes.push_back(uint8_t(v)); }
    // The comma fixes the order of the two calls, low byte first: 0x1234 goes out as 34 12. The
    // wider writers build on this one.
    void u16(unsigned v) { u8(v & 0xFF), u8(v >> 8); }
    void u32(uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); }
    void u64(uint64_t v) { u32(uint32_t(v)), u32(uint32_t(v >> 32)); }
    // Seven bits a byte, low first, the top bit saying more follow: frame numbers are small.
    void varint(uint32_t v) {
        // 300 goes out as AC 02: its low seven bits 2C with the top bit set, then 2. Zero skips
        // the loop and still takes one byte.
        for (; v >= 0x80; v >>= 7) u8((v & 0x7F) | 0x80);
        u8(v);
    }
    // The length has one byte, so data must not exceed 255 bytes; the reader's own limit for the
    // field is lower still.
    void block(std::span<const uint8_t> data) {
        u8(unsigned(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
    }
    void text(const std::string& s) { block({reinterpret_cast<const uint8_t*>(s.data()), s.size()}); }
};

void put(Writer& w, const Hello& m) {
    w.bytes.insert(w.bytes.end(), HELLO_MAGIC.begin(), HELLO_MAGIC.end());
    w.text(m.version);
    w.u8(m.localPlayers);
}
void put(Writer& w, const Refusal& m) {
    w.u8(unsigned(m.reason));
    w.text(m.hostVersion);
    w.text(m.joinerVersion);
}
void put(Writer& w, const Welcome& m) {
    w.u8(m.machine), w.u8(m.firstSeat), w.u8(m.seatCount);
    w.block(m.settings);
}
void put(Writer& w, const Roster& m) {
    w.u8(m.inputDelay), w.u8(m.you);
    w.block(m.players);
}
// What a block carries of a frame: two frames alike here are one run on the wire.
bool sameOnWire(const FrameInput& a, const FrameInput& b, uint8_t seatMask) {
    for (int s = 1; s <= MAX_SEATS; ++s)
        if ((seatMask & (1u << (s - 1))) && a.actions[size_t(s)] != b.actions[size_t(s)]) return false;
    // Coordinates count only while the pointer is present, as putFrame leaves them out otherwise;
    // comparing stale ones would split a run into two that look alike on the wire, which the
    // decoder refuses.
    const bool samePointer = a.pointer.present == b.pointer.present && a.pointer.click == b.pointer.click &&
                             (!a.pointer.present || (a.pointer.x == b.pointer.x && a.pointer.y == b.pointer.y));
    return samePointer && a.keys == b.keys;
}
void putFrame(Writer& w, const FrameInput& f, uint8_t seatMask) {
    for (int s = 1; s <= MAX_SEATS; ++s)
        if (seatMask & (1u << (s - 1))) w.u8(f.actions[size_t(s)]);
    // The shift binds tighter than the bars: keys 5 with a pointer and no click give 1 | 20 = 21.
    // Keys must fit FRAME_KEY_BITS or the reader rejects the byte.
    w.u8((f.pointer.present ? 1u : 0u) | (f.pointer.click ? 2u : 0u) | unsigned(f.keys) << POINTER_FLAG_BITS);
    if (f.pointer.present) w.u16(f.pointer.x), w.u16(f.pointer.y);
}
void put(Writer& w, const InputBlock& b) {
    w.u8(b.seatMask), w.u8(unsigned(b.frames.size()));
    for (size_t i = 0; i < b.frames.size();) {
        // Each run is taken as long as it goes, which the decoder relies on. Frames A A A B are
        // written as count 4, then 3 and A, then 1 and B.
        size_t run = 1;
        while (i + run < b.frames.size() && sameOnWire(b.frames[i], b.frames[i + run], b.seatMask)) ++run;
        w.u8(unsigned(run));
        putFrame(w, b.frames[i], b.seatMask);
        i += run;
    }
}
void put(Writer& w, const Inputs& m) {
    w.varint(m.firstFrame), w.varint(m.ack), w.u8(unsigned(m.blocks.size()));
    for (const InputBlock& b : m.blocks) put(w, b);
}
void put(Writer& w, const Start& m) {
    // The cast selects the Roster overload; without it this function would call itself without
    // end.
    put(w, static_cast<const Roster&>(m));
    w.u32(m.seed);
}
void put(Writer& w, const Checksum& m) { w.u32(m.frame), w.u64(m.value); }
void put(Writer& w, const Bye& m) { w.u8(unsigned(m.reason)), w.u8(m.machine), w.u32(m.frame); }

// ---- decoding: a reader that fails once and stays failed

struct Reader {
    std::span<const uint8_t> in;
    size_t at = 0;
    DecodeError error = DecodeError::None;

    bool ok() const { return error == DecodeError::None; }
    void fail(DecodeError e) {
        // The first reason is kept, so a range check that trips over the zero of a missing byte
        // still reports Truncated.
        if (ok()) error = e;
    }
    unsigned u8() {
        // Past the end the position stays put and zeros come back, so at never exceeds in.size()
        // and block can subtract the two without wrapping.
        if (at >= in.size()) {
            fail(DecodeError::Truncated);
            return 0;
        }
        return in[at++];
    }
    // Each part read in its own statement: the order of operands in one expression is not fixed.
    unsigned u16() {
        const unsigned low = u8();
        return low | (u8() << 8);
    }
    uint32_t u32() {
        const uint32_t low = u16();
        return low | (uint32_t(u16()) << 16);
    }
    uint64_t u64() {
        const uint64_t low = u32();
        return low | (uint64_t(u32()) << 32);
    }
    // The shortest form only, and no more than 32 bits: a packet decodes to one message and back.
    uint32_t varint() {
        uint32_t v = 0;
        for (int shift = 0; ok(); shift += 7) {
            const unsigned b = u8();
            // At shift 28 only four bits of the 32 are left, so a fifth byte above 0x0F is
            // refused; that covers its continuation bit too, and no sixth byte is ever read. A
            // zero byte after the first adds nothing: 80 00 would be a second spelling of 0.
            if ((shift == 28 && b > 0x0F) || (shift > 0 && b == 0)) fail(DecodeError::BadValue);
            v |= uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        return v;
    }
    // A value that must lie in low..high.
    unsigned ranged(unsigned low, unsigned high) {
        const unsigned v = u8();
        // The value is returned even when it is out of range, so a caller using it as a size or
        // count has to look at ok() first.
        if (v < low || v > high) fail(DecodeError::BadValue);
        return v;
    }
    // A counted block no longer than maxBytes.
    std::vector<uint8_t> block(unsigned maxBytes) {
        const unsigned n = ranged(0, maxBytes);
        if (!ok()) return {};
        if (in.size() - at < n) {
            fail(DecodeError::Truncated);
            return {};
        }
        std::vector<uint8_t> out(in.begin() + long(at), in.begin() + long(at + n));
        at += n;
        return out;
    }
    // Printable characters only: a version is shown to people.
    std::string text(unsigned minChars) {
        const std::vector<uint8_t> raw = block(MAX_VERSION_CHARS);
        // minChars is 1 for a Hello, which must name its version, and 0 for the two versions in a
        // Refusal, which may be empty.
        if (raw.size() < minChars || std::any_of(raw.begin(), raw.end(), [](uint8_t c) { return c < 0x20 || c > 0x7E; }))
            fail(DecodeError::BadValue);
        return std::string(raw.begin(), raw.end());
    }
};

void get(Reader& r, Hello& m) {
    for (uint8_t expected : HELLO_MAGIC)
        if (r.u8() != expected) r.fail(DecodeError::BadValue);
    m.version = r.text(1);
    m.localPlayers = uint8_t(r.ranged(1, MAX_SEATS));
}
void get(Reader& r, Refusal& m) {
    m.reason = RefusalReason(r.ranged(unsigned(RefusalReason::VersionMismatch), unsigned(RefusalReason::MatchStarted)));
    m.hostVersion = r.text(0);
    m.joinerVersion = r.text(0);
}
void get(Reader& r, Welcome& m) {
    m.machine = uint8_t(r.ranged(1, MAX_JOINERS));
    m.firstSeat = uint8_t(r.ranged(1, MAX_SEATS));
    m.seatCount = uint8_t(r.ranged(1, MAX_SEATS));
    // Each number can be in range while the pair is not: with four seats, first 3 and count 2 end
    // at 4 and pass, first 4 and count 2 would end at 5.
    if (m.firstSeat + m.seatCount - 1 > MAX_SEATS) r.fail(DecodeError::BadValue);
    m.settings = r.block(MAX_SETTINGS_BYTES);
}
void get(Reader& r, Roster& m) {
    m.inputDelay = uint8_t(r.ranged(MIN_INPUT_DELAY, MAX_INPUT_DELAY));
    m.you = uint8_t(r.ranged(0, MAX_MACHINES - 1));
    m.players = r.block(MAX_MACHINES);
    const bool eachPlays = std::all_of(m.players.begin(), m.players.end(), [](uint8_t p) { return p >= 1; });
    const int seats = std::accumulate(m.players.begin(), m.players.end(), 0);
    // The test for an empty list is separate because all_of is true of one. The range of you above
    // is only the general limit; here it must also index players, so that the recipient finds
    // itself in the list.
    if (m.players.empty() || !eachPlays || seats > MAX_SEATS || m.you >= m.players.size()) r.fail(DecodeError::BadValue);
}
FrameInput getFrame(Reader& r, uint8_t seatMask) {
    FrameInput f;
    for (int s = 1; s <= MAX_SEATS; ++s)
        if (seatMask & (1u << (s - 1))) f.actions[size_t(s)] = uint8_t(r.u8());
    // The upper limit is 63, six bits in use: a byte with either of the top two set is refused
    // rather than having them dropped.
    const unsigned flags = r.ranged(0, (1u << (POINTER_FLAG_BITS + FRAME_KEY_BITS)) - 1);
    f.pointer.present = flags & 1;
    f.pointer.click = flags & 2;
    f.keys = uint8_t(flags >> POINTER_FLAG_BITS);
    if (f.pointer.click && !f.pointer.present) r.fail(DecodeError::BadValue);
    if (f.pointer.present) {
        f.pointer.x = uint16_t(r.u16());
        f.pointer.y = uint16_t(r.u16());
        if (f.pointer.x > MAX_POINTER_COORDINATE || f.pointer.y > MAX_POINTER_COORDINATE) r.fail(DecodeError::BadValue);
    }
    return f;
}
// Runs fill the count exactly; two runs in a row alike would have been one.
void get(Reader& r, InputBlock& b) {
    b.seatMask = uint8_t(r.ranged(1, (1u << MAX_SEATS) - 1));
    const unsigned count = r.ranged(1, MAX_INPUT_FRAMES);
    while (r.ok() && b.frames.size() < count) {
        // A run is at least 1, so the loop moves on, and at most what is still missing: with count
        // 5 and 3 frames in, 2 is the most.
        const unsigned run = r.ranged(1, count - unsigned(b.frames.size()));
        const FrameInput f = getFrame(r, b.seatMask);
        if (!b.frames.empty() && sameOnWire(b.frames.back(), f, b.seatMask)) r.fail(DecodeError::BadValue);
        // Also reached after a failure, when run may be any byte value; at most 255 frames are
        // added before ok() ends the loop, and decodeAs discards them.
        b.frames.insert(b.frames.end(), run, f);
    }
}
void get(Reader& r, Inputs& m) {
    m.firstFrame = r.varint();
    m.ack = r.varint();
    const unsigned count = r.ranged(0, MAX_MACHINES);
    uint8_t seats = 0;
    for (unsigned i = 0; i < count && r.ok(); ++i) {
        InputBlock& b = m.blocks.emplace_back();
        get(r, b);
        // The last frame's number must fit 32 bits, so the sum is made in 64: from UINT32_MAX one
        // frame passes and two fail. Overlapping seats would give one seat two inputs for a frame.
        // Whether the sender may carry these seats is not checked here; mayCarry answers that,
        // given the owned mask.
        if ((seats & b.seatMask) || uint64_t(m.firstFrame) + b.frames.size() - 1 > UINT32_MAX) r.fail(DecodeError::BadValue);
        seats |= b.seatMask;
    }
}
void get(Reader& r, Start& m) {
    get(r, static_cast<Roster&>(m));
    m.seed = r.u32();
}
void get(Reader& r, Checksum& m) {
    m.frame = r.u32();
    m.value = r.u64();
    // Checksums are taken at multiples of the interval, so 0, 40 and 80 pass and 41 does not.
    if (m.frame % CHECKSUM_INTERVAL != 0) r.fail(DecodeError::BadValue);
}
void get(Reader& r, Bye& m) {
    m.reason = ByeReason(r.ranged(unsigned(ByeReason::Leaving), unsigned(ByeReason::MatchOver)));
    m.machine = uint8_t(r.ranged(0, MAX_MACHINES - 1));
    m.frame = r.u32();
}

template <typename T>
Decoded decodeAs(Reader& r) {
    T m;
    get(r, m);
    // Left-over bytes count as an error only if the fields themselves were good; otherwise the
    // earlier reason stands.
    if (r.ok() && r.at != r.in.size()) r.fail(DecodeError::TrailingBytes);
    // The message beside an error is a default Hello, the variant's first alternative, so error
    // must be looked at before message.
    if (!r.ok()) return {r.error, {}};
    return {DecodeError::None, NetMessage(std::move(m))};
}

}   // namespace

// Neither field ranges nor MAX_PACKET_BYTES are checked on this side; a message outside the limits
// is encoded all the same and refused by decodeMessage.
std::vector<uint8_t> encodeMessage(const NetMessage& message) {
    Writer w;
    // Kinds count from 1 and variant indexes from 0: Inputs has index 5 and goes out as kind 6.
    w.u8(unsigned(message.index()) + unsigned(MessageKind::Hello));
    std::visit([&](const auto& m) { put(w, m); }, message);
    return w.bytes;
}

// The variant's order is the kinds' order, so a kind byte picks its alternative.
static_assert(std::variant_size_v<NetMessage> == size_t(MessageKind::Bye));

Decoded decodeMessage(std::span<const uint8_t> packet) {
    if (packet.empty()) return {DecodeError::Empty, {}};
    if (packet.size() > MAX_PACKET_BYTES) return {DecodeError::Oversized, {}};
    // The Reader starts after the kind byte, so its positions and the trailing-bytes test concern
    // the fields alone.
    Reader r{packet.subspan(1)};
    switch (MessageKind(packet[0])) {
    case MessageKind::Hello: return decodeAs<Hello>(r);
    case MessageKind::Refusal: return decodeAs<Refusal>(r);
    case MessageKind::Welcome: return decodeAs<Welcome>(r);
    case MessageKind::Roster: return decodeAs<Roster>(r);
    case MessageKind::Start: return decodeAs<Start>(r);
    case MessageKind::Inputs: return decodeAs<Inputs>(r);
    case MessageKind::Checksum: return decodeAs<Checksum>(r);
    case MessageKind::Bye: return decodeAs<Bye>(r);
    }
    // Kind 0 and those above Bye match no case and end here.
    return {DecodeError::BadKind, {}};
}
