// A UDP relay on 127.0.0.1 between one client and one server, for tests and measurements of
// online play over a poor line: it drops a share of the packets and delays the others by a
// time with jitter, from a seeded generator, and stops by itself after its lifetime.
#pragma once
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <queue>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// One set of faults serves both directions, and all draws come from one generator, so the seed
// fixes the sequence of draws while the order in which packets arrive decides which packet gets
// which.
struct RelayFaults {
    // Compared with a draw of 0 to 99: 0 drops nothing and 100 drops everything.
    int dropPercent = 0;
    int delayMs = 0;
    int jitterMs = 0;                    // the delay varies by up to this either way
    uint32_t seed = 1;
    // Counted from the start of the relay thread. Past it nothing more is forwarded, though the
    // sockets stay open until the relay is destroyed.
    int lifetimeMs = 120000;
};

class UdpRelay {
public:
    // Clients send to port(); the relay forwards to serverPort and the answers back.
    UdpRelay(uint16_t serverPort, const RelayFaults& faults)
        : faults_(faults), random_(faults.seed), front_(openSocket()), back_(openSocket()) {
        // Set before the thread starts, because the thread reads it without a lock.
        server_ = loopback(serverPort);
        thread_ = std::thread([this] { run(); });
    }
    // The thread is joined before the sockets close, so run() does not poll a descriptor that is
    // already gone.
    ~UdpRelay() {
        stop_ = true;
        thread_.join();
        ::close(front_);
        ::close(back_);
    }
    uint16_t port() const { return boundPort(front_); }
    uint64_t forwarded() const { return forwarded_; }
    uint64_t dropped() const { return dropped_; }

private:
    using Clock = std::chrono::steady_clock;
    struct Pending {
        Clock::time_point due;
        bool toServer;
        std::vector<uint8_t> bytes;
        // Together with std::greater this turns the queue round: the packet due first is on top.
        // Jitter can therefore make a later packet overtake an earlier one.
        bool operator>(const Pending& other) const { return due > other.due; }
    };

    static sockaddr_in loopback(uint16_t port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    // Binding to port 0 lets the system choose a free port, which boundPort() reads back
    // afterwards.
    static int openSocket() {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a = loopback(0);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return s;
    }
    static uint16_t boundPort(int s) {
        sockaddr_in a{};
        socklen_t size = sizeof a;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
        return ntohs(a.sin_port);
    }

    void take(int socket, bool toServer) {
        uint8_t buffer[65536];
        sockaddr_in from{};
        socklen_t size = sizeof from;
        const ssize_t n = ::recvfrom(socket, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &size);
        if (n < 0) return;
        // Answers go to whoever sent last on the front socket, so the relay serves one client at a
        // time.
        if (toServer) client_ = from, haveClient_ = true;
        if (int(random_() % 100) < faults_.dropPercent) {
            ++dropped_;
            return;
        }
        // With jitterMs 5 the draw is taken modulo 11 and lowered by 5, giving -5 to 5. Without
        // jitter no number is drawn.
        const int jitter = faults_.jitterMs ? int(random_() % uint32_t(2 * faults_.jitterMs + 1)) - faults_.jitterMs : 0;
        // A jitter larger than the delay would put the due time in the past, so the sum is held at
        // 0.
        const auto due = Clock::now() + std::chrono::milliseconds(std::max(0, faults_.delayMs + jitter));
        pending_.push({due, toServer, std::vector<uint8_t>(buffer, buffer + n)});
    }

    void deliverDue() {
        while (!pending_.empty() && pending_.top().due <= Clock::now()) {
            const Pending& p = pending_.top();
            // Packets for the server leave through the back socket, so the server's answers return
            // there and are told apart from the client's packets.
            const int socket = p.toServer ? back_ : front_;
            const sockaddr_in& to = p.toServer ? server_ : client_;
            if (p.toServer || haveClient_)
                ::sendto(socket, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
            ++forwarded_;
            pending_.pop();
        }
    }

    void run() {
        const auto end = Clock::now() + std::chrono::milliseconds(faults_.lifetimeMs);
        // The 1 ms limit on poll keeps the loop turning on a quiet line, so that delayed packets
        // leave on time and stop_ is soon noticed.
        while (!stop_ && Clock::now() < end) {
            pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
            ::poll(fds, 2, 1);
            if (fds[0].revents & POLLIN) take(front_, true);
            if (fds[1].revents & POLLIN) take(back_, false);
            deliverDue();
        }
    }

    RelayFaults faults_;
    std::mt19937 random_;
    int front_, back_;
    sockaddr_in server_{}, client_{};
    bool haveClient_ = false;
    std::priority_queue<Pending, std::vector<Pending>, std::greater<Pending>> pending_;
    // Atomic because the test's thread sets or reads these while the relay thread runs.
    std::atomic<bool> stop_{false};
    std::atomic<uint64_t> forwarded_{0}, dropped_{0};
    std::thread thread_;
};
