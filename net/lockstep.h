// Lockstep between the machines of an online match: each machine's inputs for the frames ahead
// sent (again and again until acknowledged) on the unreliable channel, joiners' inputs passed on
// by the host, a frame let run only when every machine's input for it is in, machines that leave,
// and the state checksums compared.
#pragma once
#include "net/protocol.h"
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct NetHost;

class Lockstep {
public:
    // Takes over the transport of a started lobby; peers as Lobby::releaseTransport gives them.
    // Frames before the input delay are idle for everyone: nobody's input can be there in time.
    Lockstep(NetHost* transport, const Roster& roster, std::vector<int> peers);
    ~Lockstep();
    Lockstep(const Lockstep&) = delete;
    Lockstep& operator=(const Lockstep&) = delete;

    int machines() const { return int(roster_.players.size()); }
    int you() const { return roster_.you; }
    bool isHost() const { return roster_.you == 0; }
    int inputDelay() const { return roster_.inputDelay; }
    int machineOfSeat(int seat) const;   // -1 for no seat in play
    int firstSeat(int machine) const { return roster_.firstSeat(machine); }
    int playersAt(int machine) const { return roster_.players[size_t(machine)]; }

    // This machine's input for a frame (only its own seats count), sent at the next send().
    void submit(uint32_t frame, const FrameInput& input);
    // Handles what arrived, waiting up to timeoutMs for the first of it.
    void service(int timeoutMs);
    // Every unacknowledged frame of every input this machine passes on, and the acknowledgements.
    void send();

    // True when every machine's input for frame is in or the machine left before it.
    bool ready(uint32_t frame) const;
    // A machine's input for a ready frame; idle once it has left.
    FrameInput input(int machine, uint32_t frame) const;
    bool playing(int machine, uint32_t frame) const;

    // This machine's state checksum at frame (a multiple of CHECKSUM_INTERVAL), sent to the host
    // or by the host to everyone, and compared with theirs as they come.
    void checksum(uint32_t frame, uint64_t value);
    std::optional<uint32_t> desyncFrame() const { return desync_; }
    bool hostGone() const { return hostGone_; }
    // A frame waited for too long: the host lets go of the machines whose input is missing, a
    // joiner of the host.
    void dropLate(uint32_t frame);

    // Says goodbye, first waiting (at most waitMs) until every input this machine passes on is
    // acknowledged, so the others can play the frames it played.
    void leave(ByeReason reason, int waitMs);

    uint32_t droppedPackets() const { return dropped_; }
    uint64_t bytesSent() const;

private:
    struct Origin {                   // one machine's inputs as this machine knows them
        std::vector<FrameInput> frames;
        std::vector<bool> have;
        uint32_t next = 0;            // every frame before it is in
        uint32_t end = UINT32_MAX;    // the machine left: idle from this frame
    };
    struct Link {                     // a connection and what the other side has acknowledged
        int peer = -1;
        uint32_t acked = 0;           // every frame before it of every input passed on here arrived there
        bool ackDue = false;          // something came from it that wants an answer
    };

    void store(int origin, uint32_t frame, const FrameInput& input);
    void handlePacket(int peer, std::span<const uint8_t> data);
    void receiveInputs(size_t link, const Inputs& inputs);
    void receiveBye(size_t link, const Bye& bye);
    void receiveChecksum(size_t link, const Checksum& sum);
    void machineLeft(int machine, uint32_t end);
    void hostLeft();
    void compareChecksums();
    void foundDesync(uint32_t frame);
    bool passesOn(size_t link, int origin) const;
    bool passesHere(size_t link, int origin) const;
    uint32_t arrivedFrom(size_t link) const;
    uint32_t available(int origin) const;
    bool allowedFrom(size_t link, int origin) const;
    bool allAcknowledged() const;
    void sendTo(size_t link, const NetMessage& message, bool reliable);
    void sendAll(const NetMessage& message);
    size_t linkOfPeer(int peer) const;
    int originOfMask(uint8_t mask) const;

    NetHost* transport_;
    Roster roster_;
    std::vector<Origin> origins_;     // by machine
    std::vector<Link> links_;         // by machine; peer -1 where there is no connection
    std::map<uint32_t, uint64_t> ownSums_;
    std::map<uint32_t, std::vector<std::optional<uint64_t>>> theirSums_;   // by frame, by machine
    std::optional<uint32_t> desync_;
    bool hostGone_ = false;
    uint32_t dropped_ = 0;
};
