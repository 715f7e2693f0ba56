// The online report: two headless machines play a match through the test relay on 127.0.0.1 at
// a few lines, then four straight to the host, and the input delay, the stalls and the bytes
// each machine sent are read from the lines the program prints at the end.
//   netreport [SECONDS]     the match's length in seconds of play (default 60)
#include "frontend/frontend.h"
#include "platform/net.h"
#include "tests/support/directories.h"
#include "tests/support/udp_relay.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int SET_UP_FLIPS = 400;        // the gathering and the set-up, with room
constexpr int FLIPS_A_SECOND = 40;
constexpr int REPORT_MACHINES = 4;      // the last row: the most a match takes, on the plain line
constexpr int ESCAPE = 0x01, KEY_ONE = 0x02, ARROW_LEFT = 0xCB, ARROW_RIGHT = 0xCD;
// The lines measured: a round trip made of a delay each way, and the tests' poor line.
struct Line {
    const char* name;
    int dropPercent, delayMs, jitterMs;   // each way
};
constexpr Line LINES[] = {
    {"0 ms", 0, 0, 0},
    {"50 ms", 0, 25, 0},
    {"150 ms", 0, 75, 0},
    {"120 ± 40 ms, 10 % lost", 10, 60, 20},
};

struct Figures {
    bool found = false;
    int frames = 0;   // played online: the set-up, the match and the ceremony
    int delay = 0;
    double stallFramesAMinute = 0;
    long bytesASecond = 0;
};

std::string center(const Rect& r) {
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

// The character by key 1 (tapped: a key held over from one character screen into the next
// chooses only once let go), the player walking to and fro all match long; the host clicks the
// level, the joiner's Escape ends the match and the host's clicks the ceremony.
std::string script(bool host, int seconds) {
    std::string s;
    for (int f = 40; f < 300; f += 20)
        s += "at " + std::to_string(f) + " key " + std::to_string(KEY_ONE) + " down\nat " + std::to_string(f + 4) + " key " +
             std::to_string(KEY_ONE) + " up\n";
    const int end = SET_UP_FLIPS + seconds * FLIPS_A_SECOND;
    for (int f = SET_UP_FLIPS; f + 40 < end; f += 80) {
        const int key = (f / 80) % 2 ? ARROW_LEFT : ARROW_RIGHT;
        s += "at " + std::to_string(f) + " key " + std::to_string(key) + " down\n";
        s += "at " + std::to_string(f + 40) + " key " + std::to_string(key) + " up\n";
    }
    if (host) {
        for (int f = 300; f < 360; f += 20) s += "at " + std::to_string(f) + " mouse " + center(levelChoices[0].hotspot) + "\nat " + std::to_string(f) + " click\n";
        for (int f = end + 100; f < end + 700; f += 20) s += "at " + std::to_string(f) + " mouse " + center(RESULTS_CORNER) + "\nat " + std::to_string(f) + " click\n";
    } else {
        s += "at " + std::to_string(end) + " key " + std::to_string(ESCAPE) + " down\n";
        s += "at " + std::to_string(end + 40) + " key " + std::to_string(ESCAPE) + " up\n";
    }
    return s;
}

Figures run(const std::string& options, const std::string& scriptText) {
    const std::filesystem::path dir = freshTestDirectory("tomuvaki-netreport-");
    std::ofstream(dir / "script.txt") << scriptText;
    const std::string command = "cd '" + dir.string() + "' && SDL_AUDIODRIVER=dummy '" TOMUVAKI_BINARY
                                "' --headless --script script.txt --out out --data '" TOMUVAKI_DATA_DIR "' " + options +
                                " > run.log 2>&1";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "netreport: a machine failed, see %s\n", dir.c_str());
    std::ifstream in(dir / "run.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex line(R"(online play of (\d+) frames: input delay (\d+), stalls \d+ frames \d+ ms \(([\d.]+) stall frames a minute\), \d+ bytes sent \((\d+) a second\))");
    Figures f;
    std::smatch m;
    if (std::regex_search(log, m, line)) f = {true, std::stoi(m[1]), std::stoi(m[2]), std::stod(m[3]), std::stol(m[4])};
    else std::fprintf(stderr, "netreport: no figures in %s\n", dir.c_str());
    if (f.found) std::filesystem::remove_all(dir);
    return f;
}

uint16_t freePort() {
    std::string error;
    NetHost* probe = netListen(0, 1, 1000, error, "127.0.0.1");
    const uint16_t port = probe ? netBoundPort(probe) : 0;
    netClose(probe, 0);
    return port;
}

}   // namespace

// The host and joiners at once, the joiners at joinPort; figures by machine, the host's first.
std::vector<Figures> play(int machines, uint16_t hostPort, uint16_t joinPort, int seconds) {
    std::vector<Figures> figures(static_cast<size_t>(machines));
    std::vector<std::thread> runs;
    runs.emplace_back([&] {
        figures[0] = run("--host " + std::to_string(hostPort) + " --wait-for " + std::to_string(machines), script(true, seconds));
    });
    for (int m = 1; m < machines; ++m)
        runs.emplace_back([&, m] { figures[size_t(m)] = run("--join 127.0.0.1:" + std::to_string(joinPort), script(false, seconds)); });
    for (std::thread& t : runs) t.join();
    return figures;
}

std::string listed(const std::vector<Figures>& figures, bool stalls) {
    std::string s;
    for (const Figures& f : figures) {
        char one[32];
        if (stalls) std::snprintf(one, sizeof one, "%.1f", f.stallFramesAMinute);
        else std::snprintf(one, sizeof one, "%ld", f.bytesASecond);
        s += (s.empty() ? "" : ", ") + std::string(one);
    }
    return s;
}

void printRow(const std::string& name, const std::vector<Figures>& figures) {
    std::printf("| %s | %d | %d | %s | %s |\n", name.c_str(), figures[0].frames, figures[0].delay, listed(figures, true).c_str(),
                listed(figures, false).c_str());
    std::fflush(stdout);
}

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    if (seconds < 5 || seconds > 600) {
        std::fprintf(stderr, "usage: netreport [SECONDS from 5 to 600]\n");
        return 2;
    }
    std::printf("| round trip | frames played | input delay | stall frames a minute (host, joiners) | bytes a second (host, joiners) |\n");
    std::printf("|---|---|---|---|---|\n");
    for (const Line& line : LINES) {
        const uint16_t port = freePort();
        UdpRelay relay(port, RelayFaults{line.dropPercent, line.delayMs, line.jitterMs, 1, (seconds + 60) * 1000});
        printRow(line.name, play(2, port, relay.port(), seconds));
    }
    const uint16_t port = freePort();
    printRow("0 ms, " + std::to_string(REPORT_MACHINES) + " machines", play(REPORT_MACHINES, port, port, seconds));
    return 0;
}
