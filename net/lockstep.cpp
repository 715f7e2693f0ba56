// Lockstep on both sides: the host passes every machine's inputs to every other, a joiner talks
// to the host alone; the host is the one that says when a machine's inputs end.
#include "net/lockstep.h"
#include "platform/net.h"
#include <algorithm>

constexpr uint32_t MAX_FRAMES_AHEAD = 512;    // inputs further ahead than this are no honest machine's
constexpr int CLOSE_LINGER_MS = 200;
constexpr int LEAVE_SERVICE_MS = 5;

Lockstep::Lockstep(NetHost* transport, const Roster& roster, std::vector<int> peers)
    : transport_(transport), roster_(roster), origins_(roster.players.size()), links_(roster.players.size()) {
    for (size_t m = 0; m < links_.size(); ++m) {
        links_[m].peer = m < peers.size() ? peers[m] : -1;
    }
    for (int m = 0; m < machines(); ++m)
        for (uint32_t f = 0; f < uint32_t(inputDelay()); ++f) store(m, f, FrameInput{});
}

Lockstep::~Lockstep() { netClose(transport_, CLOSE_LINGER_MS); }

uint64_t Lockstep::bytesSent() const { return netBytesSent(transport_); }

int Lockstep::machineOfSeat(int seat) const {
    for (int m = 0; m < machines(); ++m)
        if (seat >= roster_.firstSeat(m) && seat < roster_.firstSeat(m + 1)) return m;
    return -1;
}

int Lockstep::originOfMask(uint8_t mask) const {
    for (int m = 0; m < machines(); ++m)
        if (mask == seatMaskOf(roster_.firstSeat(m), roster_.players[size_t(m)])) return m;
    return -1;
}

// Only the machine's own seats are kept: whatever else a packet says about other seats is not its to say.
void Lockstep::store(int origin, uint32_t frame, const FrameInput& input) {
    Origin& o = origins_[size_t(origin)];
    if (frame >= o.end || frame >= o.next + MAX_FRAMES_AHEAD) return;
    if (frame >= o.frames.size()) {
        o.frames.resize(size_t(frame) + 1);
        o.have.resize(size_t(frame) + 1, false);
    }
    FrameInput kept = input;
    const int first = roster_.firstSeat(origin), last = roster_.firstSeat(origin + 1);
    for (int s = 0; s <= MAX_SEATS; ++s)
        if (s < first || s >= last) kept.actions[size_t(s)] = 0;
    o.frames[frame] = kept;
    o.have[frame] = true;
    while (o.next < o.have.size() && o.have[o.next]) ++o.next;
}

void Lockstep::submit(uint32_t frame, const FrameInput& input) { store(you(), frame, input); }

bool Lockstep::ready(uint32_t frame) const {
    return std::all_of(origins_.begin(), origins_.end(),
                       [frame](const Origin& o) { return frame >= o.end || frame < o.next; });
}

bool Lockstep::playing(int machine, uint32_t frame) const { return frame < origins_[size_t(machine)].end; }

FrameInput Lockstep::input(int machine, uint32_t frame) const {
    const Origin& o = origins_[size_t(machine)];
    return frame < o.end && frame < o.next ? o.frames[frame] : FrameInput{};
}

// ---- sending

// The host passes on every machine's inputs but the receiver's own; a joiner sends only its own.
bool Lockstep::passesOn(size_t link, int origin) const {
    return isHost() ? size_t(origin) != link : origin == you() && link == 0;
}

void Lockstep::sendTo(size_t link, const NetMessage& message, bool reliable) {
    if (links_[link].peer < 0) return;
    netSend(transport_, links_[link].peer, reliable ? NET_CHANNEL_CONTROL : NET_CHANNEL_INPUT, encodeMessage(message),
            reliable);
}

void Lockstep::sendAll(const NetMessage& message) {
    for (size_t l = 0; l < links_.size(); ++l) sendTo(l, message, true);
}

// What the other side of a link passes to this machine: the mirror of passesOn.
bool Lockstep::passesHere(size_t link, int origin) const {
    return isHost() ? size_t(origin) == link : link == 0 && origin != you();
}

uint32_t Lockstep::available(int origin) const {
    const Origin& o = origins_[size_t(origin)];
    return std::min(o.next, o.end);
}

// The acknowledgement for a link: the first frame missing of anything it passes here. An input
// complete to where its machine left holds nothing back.
uint32_t Lockstep::arrivedFrom(size_t link) const {
    uint32_t arrived = UINT32_MAX;
    for (int o = 0; o < machines(); ++o) {
        const Origin& origin = origins_[size_t(o)];
        if (passesHere(link, o) && origin.next < origin.end) arrived = std::min(arrived, origin.next);
    }
    return arrived;
}

// One packet a link: every origin's frames from what the other side acknowledged, and the answer
// to what came from it.
void Lockstep::send() {
    for (size_t l = 0; l < links_.size(); ++l) {
        Link& link = links_[l];
        if (link.peer < 0) continue;
        Inputs inputs;
        inputs.firstFrame = link.acked;
        inputs.ack = arrivedFrom(l);
        for (int o = 0; o < machines(); ++o) {
            const uint32_t to = uint32_t(std::min<uint64_t>(available(o), uint64_t(link.acked) + MAX_INPUT_FRAMES));
            if (!passesOn(l, o) || link.acked >= to) continue;
            const std::vector<FrameInput>& frames = origins_[size_t(o)].frames;
            inputs.blocks.push_back({seatMaskOf(roster_.firstSeat(o), roster_.players[size_t(o)]),
                                     {frames.begin() + long(link.acked), frames.begin() + long(to)}});
        }
        if (inputs.blocks.empty() && !link.ackDue) continue;
        link.ackDue = false;
        sendTo(l, inputs, false);
    }
    netFlush(transport_);
}

// ---- receiving

size_t Lockstep::linkOfPeer(int peer) const {
    for (size_t l = 0; l < links_.size(); ++l)
        if (links_[l].peer == peer) return l;
    return links_.size();
}

void Lockstep::service(int timeoutMs) {
    for (NetEvent event = netService(transport_, timeoutMs); event.kind != NetEventKind::None;
         event = netService(transport_, 0)) {
        const size_t link = linkOfPeer(event.peer);
        if (event.kind == NetEventKind::Connected) {
            netDisconnect(transport_, event.peer);   // the match has begun: nobody more comes in
        } else if (event.kind == NetEventKind::Received) {
            handlePacket(event.peer, event.data);
        } else if (link < links_.size()) {
            links_[link].peer = -1;
            if (isHost()) machineLeft(int(link), origins_[link].next);
            else hostLeft();
        }
    }
}

void Lockstep::handlePacket(int peer, std::span<const uint8_t> data) {
    const size_t link = linkOfPeer(peer);
    const Decoded decoded = decodeMessage(data);
    if (link == links_.size() || decoded.error != DecodeError::None) {
        ++dropped_;
        return;
    }
    if (const Inputs* inputs = std::get_if<Inputs>(&decoded.message)) receiveInputs(link, *inputs);
    else if (const Bye* bye = std::get_if<Bye>(&decoded.message)) receiveBye(link, *bye);
    else if (const Checksum* sum = std::get_if<Checksum>(&decoded.message)) receiveChecksum(link, *sum);
    else ++dropped_;
}

// A joiner may carry its own seats only; the host may pass on anyone's but the receiver's.
bool Lockstep::allowedFrom(size_t link, int origin) const {
    if (origin < 0 || origin == you()) return false;
    return link == 0 || (isHost() && origin == int(link));
}

// A packet with one block not its sender's to send is dropped whole.
void Lockstep::receiveInputs(size_t link, const Inputs& inputs) {
    for (const InputBlock& block : inputs.blocks) {
        const int origin = originOfMask(block.seatMask);
        if (!allowedFrom(link, origin) ||
            !mayCarry(block.seatMask, seatMaskOf(roster_.firstSeat(origin), roster_.players[size_t(origin)])) ||
            inputs.firstFrame >= origins_[size_t(origin)].next + MAX_FRAMES_AHEAD) {
            ++dropped_;
            return;
        }
    }
    for (const InputBlock& block : inputs.blocks) {
        const int origin = originOfMask(block.seatMask);
        for (size_t i = 0; i < block.frames.size(); ++i) store(origin, inputs.firstFrame + uint32_t(i), block.frames[i]);
    }
    links_[link].acked = std::max(links_[link].acked, inputs.ack);
    links_[link].ackDue = links_[link].ackDue || !inputs.blocks.empty();
}

void Lockstep::receiveBye(size_t link, const Bye& bye) {
    if (bye.reason == ByeReason::Desync) {
        foundDesync(bye.frame);
        return;
    }
    if (isHost()) {   // a joiner says it goes: its inputs end where the host's end
        links_[link].peer = -1;
        machineLeft(int(link), origins_[link].next);
    } else if (bye.machine == 0 || bye.machine == you() || bye.machine >= machines()) {
        hostLeft();
    } else {
        machineLeft(bye.machine, bye.frame);
    }
}

// Everyone is told by the host where the inputs of a machine that left end, so they all play
// the same frames with it and the same without.
void Lockstep::machineLeft(int machine, uint32_t end) {
    Origin& o = origins_[size_t(machine)];
    if (o.end != UINT32_MAX) return;
    o.end = std::max(end, o.next);
    if (isHost()) sendAll(Bye{ByeReason::Leaving, uint8_t(machine), o.end});
}

// Without the host nothing more comes from anyone: every other machine's inputs end where they are.
void Lockstep::hostLeft() {
    hostGone_ = true;
    links_[0].peer = -1;
    for (int m = 0; m < machines(); ++m)
        if (m != you()) machineLeft(m, origins_[size_t(m)].next);
}

void Lockstep::dropLate(uint32_t frame) {
    if (!isHost()) return hostLeft();
    for (int m = 1; m < machines(); ++m) {
        if (ready(frame) || frame >= origins_[size_t(m)].end || frame < origins_[size_t(m)].next) continue;
        netDisconnect(transport_, links_[size_t(m)].peer);
        links_[size_t(m)].peer = -1;
        machineLeft(m, origins_[size_t(m)].next);
    }
}

// ---- checksums

void Lockstep::checksum(uint32_t frame, uint64_t value) {
    ownSums_[frame] = value;
    sendAll(Checksum{frame, value});
    compareChecksums();
}

void Lockstep::receiveChecksum(size_t link, const Checksum& sum) {
    // A checksum from far ahead of this machine is no honest one; keeping it would only take memory.
    if (sum.frame > origins_[size_t(you())].next + MAX_FRAMES_AHEAD) {
        ++dropped_;
        return;
    }
    std::vector<std::optional<uint64_t>>& sums = theirSums_[sum.frame];
    sums.resize(links_.size());
    sums[link] = sum.value;
    compareChecksums();
}

void Lockstep::compareChecksums() {
    for (auto it = theirSums_.begin(); it != theirSums_.end();) {
        const auto own = ownSums_.find(it->first);
        if (own == ownSums_.end()) {
            ++it;
            continue;
        }
        for (const std::optional<uint64_t>& theirs : it->second)
            if (theirs && *theirs != own->second) foundDesync(it->first);
        it = theirSums_.erase(it);
    }
}

void Lockstep::foundDesync(uint32_t frame) {
    if (desync_) return;
    desync_ = frame;
    sendAll(Bye{ByeReason::Desync, uint8_t(you()), frame});
}

// ---- leaving

bool Lockstep::allAcknowledged() const {
    for (size_t l = 0; l < links_.size(); ++l) {
        if (links_[l].peer < 0) continue;
        for (int o = 0; o < machines(); ++o)
            if (passesOn(l, o) && links_[l].acked < available(o)) return false;
    }
    return true;
}

void Lockstep::leave(ByeReason reason, int waitMs) {
    const uint32_t start = netTimeMs();
    while (!allAcknowledged() && netTimeMs() - start < uint32_t(waitMs)) {
        send();
        service(LEAVE_SERVICE_MS);
    }
    sendAll(Bye{reason, uint8_t(you()), origins_[size_t(you())].next});
    netFlush(transport_);
}
