// Online play as the program sees it: what the command line asked, the gathering of the
// machines on the waiting screen, and how it ended.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class Lockstep;

struct OnlineOptions {
    enum Role { None, Host, Join } role = None;
    std::string address;      // joining: the host's
    uint16_t port = 0;        // 0: the default port
    int players = 1;          // at this machine
    int waitFor = 0;          // host: machines in all before the start, 0 = the host starts it
};
constexpr int ONLINE_FAILED_EXIT = 5;   // the gathering failed: refused, no host, the host left
constexpr int ONLINE_DESYNC_EXIT = 4;   // the machines' states went apart

void setOnlineOptions(const OnlineOptions& options);
bool onlineRequested();
bool onlineFailed();
// Opens the host or the connection and runs the waiting screen until the match may start or the
// gathering failed (the reason on stderr: false). Then every machine plays the set-up, the match
// and its ceremony on the frames made from every machine's inputs. Tried once: false after.
bool startOnlineMatch();
bool onlineMatchPlaying();
int onlineSeats();                 // the seats joined: the match's player count
void endOnlineMatch();             // the ceremony is over: the goodbyes, the figures on stdout
bool onlineDesynced();
// Splits ADDRESS[:PORT]; false (with why) for a port that is no number from 1 to 65535.
bool parseHostAddress(const std::string& text, std::string& address, uint16_t& port, std::string& why);

// ---- between the gathering and the lockstep (online.cpp, online_match.cpp)
void keepOwnKeyTables();   // before the host's are put in force: this machine's players read by them
void playOnline(std::unique_ptr<Lockstep> lockstep, uint32_t seed);
