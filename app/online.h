// Online play as the program sees it: what the command line asked, the gathering of the
// machines on the waiting screen, and how it ended.
#pragma once
#include <cstdint>
#include <string>

struct OnlineOptions {
    enum Role { None, Host, Join } role = None;
    std::string address;      // joining: the host's
    uint16_t port = 0;        // 0: the default port
    int players = 1;          // at this machine
    int waitFor = 0;          // host: machines in all before the start, 0 = the host starts it
};
constexpr int ONLINE_FAILED_EXIT = 5;   // the gathering failed: refused, no host, the host left

void setOnlineOptions(const OnlineOptions& options);
bool onlineRequested();
// Opens the host or the connection and runs the waiting screen until the match may start or
// the gathering failed. False when it failed; the reason is on stderr.
bool gatherOnlineMatch();
bool onlineFailed();
// Splits ADDRESS[:PORT]; false (with why) for a port that is no number from 1 to 65535.
bool parseHostAddress(const std::string& text, std::string& address, uint16_t& port, std::string& why);
