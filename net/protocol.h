// The messages machines exchange in online play and their byte layout. Every decode checks
// the size, the kind and the range of every field before anything is used; a packet that
// fails is reported with the reason and must be dropped.
#pragma once
#include "game/settings.h"
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

constexpr uint16_t DEFAULT_PORT = 27500;
constexpr int MAX_SEATS = MAX_PLAYERS;       // players in one match, over every machine
constexpr int MAX_JOINERS = 3;               // machines a host takes besides itself
constexpr int MAX_MACHINES = 1 + MAX_JOINERS;
constexpr int MAX_VERSION_CHARS = 32;
constexpr int MAX_SETTINGS_BYTES = 128;      // the settings record a welcome carries
constexpr int MAX_INPUT_FRAMES = 32;         // frames one input packet may repeat
constexpr int MIN_INPUT_DELAY = 2, MAX_INPUT_DELAY = 8;   // frames
constexpr uint32_t CHECKSUM_INTERVAL = 40;   // frames between state checksums
constexpr int MAX_POINTER_COORDINATE = 2047;
constexpr int MAX_PACKET_BYTES = 512;        // anything longer is no message of ours
constexpr std::array<uint8_t, 4> HELLO_MAGIC{'T', 'M', 'V', 'K'};

enum class MessageKind : uint8_t {
    Hello = 1, Refusal, Welcome, Roster, Start, Inputs, Checksum, Bye,
};

struct Hello {
    std::string version;
    uint8_t localPlayers = 1;
};

enum class RefusalReason : uint8_t { VersionMismatch = 1, Full, NoSeats, MatchStarted };
struct Refusal {
    RefusalReason reason = RefusalReason::Full;
    std::string hostVersion, joinerVersion;
};

// The joiner's place: its machine number (the host is 0) and its seats, with the host's settings.
struct Welcome {
    uint8_t machine = 1;
    uint8_t firstSeat = 1, seatCount = 1;
    std::vector<uint8_t> settings;
};

// Who is in, as each machine is told: players per machine in joining order (the host first),
// the recipient's own machine number and the input delay. Start carries the final one.
struct Roster {
    uint8_t inputDelay = MIN_INPUT_DELAY;
    uint8_t you = 0;
    std::vector<uint8_t> players;   // by machine
    int firstSeat(int machine) const;   // seats are numbered from 1 in machine order
};
struct Start : Roster {
    uint32_t seed = 1;   // the random generator's state every machine starts the match set-up from
};

// What the mouse did on one frame, sent only by the machine that owns the current screen.
struct PointerInput {
    bool present = false;
    bool click = false;
    uint16_t x = 0, y = 0;
};
constexpr int FRAME_KEY_BITS = 4;            // keys of a machine beside its players' bound keys
struct FrameInput {
    std::array<uint8_t, MAX_SEATS + 1> actions{};   // by seat 1..4 (0 unused): a bit per bound key
    PointerInput pointer;
    uint8_t keys = 0;                               // FRAME_KEY_BITS bits, which the game gives meanings
};
// One machine's consecutive frames for the seats in seatMask (bit s-1 for seat s).
struct InputBlock {
    uint8_t seatMask = 0;
    std::vector<FrameInput> frames;
};
// Everything one machine sends another in a frame, in one packet: the blocks of the machines
// whose inputs it passes on, each from firstFrame, and the acknowledgement of what came the
// other way. No blocks: an acknowledgement alone. Frame runs repeating one input are sent once.
struct Inputs {
    uint32_t firstFrame = 0;
    uint32_t ack = 0;     // every frame before this of every input the recipient passes here has arrived
    std::vector<InputBlock> blocks;   // seats of different blocks never overlap
};
struct Checksum {
    uint32_t frame = 0;
    uint64_t value = 0;
};
enum class ByeReason : uint8_t { Leaving = 1, Desync, MatchOver };
struct Bye {
    ByeReason reason = ByeReason::Leaving;
    uint8_t machine = 0;   // Leaving: the machine gone (the host tells the others); Desync: who found it
    uint32_t frame = 0;    // Leaving: its inputs end before this frame; Desync: the checksum's frame
};

using NetMessage = std::variant<Hello, Refusal, Welcome, Roster, Start, Inputs, Checksum, Bye>;

enum class DecodeError { None, Empty, Oversized, BadKind, Truncated, TrailingBytes, BadValue };
const char* decodeErrorName(DecodeError error);

struct Decoded {
    DecodeError error = DecodeError::None;
    NetMessage message;
};

std::vector<uint8_t> encodeMessage(const NetMessage& message);
Decoded decodeMessage(std::span<const uint8_t> packet);

// The seat mask of seats first..first+count-1, and whether a mask is one a machine owning
// ownedMask may send.
uint8_t seatMaskOf(int firstSeat, int count);
bool mayCarry(uint8_t seatMask, uint8_t ownedMask);
