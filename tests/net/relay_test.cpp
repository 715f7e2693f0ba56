// The test relay itself: it must really drop and delay, or the poor-line tests prove nothing.
#include "tests/support/udp_relay.h"
#include <gtest/gtest.h>

namespace {

int openLoopback() {
    const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return s;
}

uint16_t portOf(int s) {
    sockaddr_in a{};
    socklen_t size = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size);
    return ntohs(a.sin_port);
}

}   // namespace

TEST(UdpRelay, DropsItsShareAndDelaysTheRestBothWays) {
    const int server = openLoopback(), client = openLoopback();
    constexpr int PACKETS = 400;
    UdpRelay relay(portOf(server), RelayFaults{10, 30, 10, 11, 20000});
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(relay.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> sentAt(PACKETS);
    for (int i = 0; i < PACKETS; ++i) {
        sentAt[size_t(i)] = Clock::now();
        ::sendto(client, &i, sizeof i, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        // A few at a time, as a game sends: a socket's buffer holds only so many datagrams.
        if (i % 20 == 19) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int received = 0, early = 0;
    sockaddr_in relayBack{};
    for (;;) {
        pollfd fd{server, POLLIN, 0};
        if (::poll(&fd, 1, 500) <= 0) break;   // the last packet is long due
        int number = -1;
        socklen_t size = sizeof relayBack;
        if (::recvfrom(server, &number, sizeof number, 0, reinterpret_cast<sockaddr*>(&relayBack), &size) != sizeof number) continue;
        ASSERT_GE(number, 0);
        ASSERT_LT(number, PACKETS);
        if (Clock::now() - sentAt[size_t(number)] < std::chrono::milliseconds(20)) ++early;
        ++received;
    }
    EXPECT_EQ(early, 0);                 // none faster than the delay less the jitter
    EXPECT_EQ(uint64_t(received), relay.forwarded());
    EXPECT_EQ(relay.dropped() + relay.forwarded(), uint64_t(PACKETS));
    EXPECT_GT(received, PACKETS * 80 / 100);
    EXPECT_LT(received, PACKETS * 97 / 100);
    // And the way back reaches the client that sent.
    const int answer = 12345;
    for (int i = 0; i < 20; ++i) ::sendto(server, &answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&relayBack), sizeof relayBack);
    pollfd fd{client, POLLIN, 0};
    int back = 0;
    ASSERT_GT(::poll(&fd, 1, 2000), 0);
    ASSERT_EQ(::recv(client, &back, sizeof back, 0), ssize_t(sizeof back));
    EXPECT_EQ(back, answer);
    ::close(server);
    ::close(client);
}
