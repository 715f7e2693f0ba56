// Headless machines of an online match for the tests: each a child process of the program in a
// folder of its own, with its script (and, if given, a conf.dat), that the test may wait for
// (never beyond a limit) or kill.
#pragma once
#include "directories.h"
#include "platform/net.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

// A port nobody holds at the moment of asking, below the range the system hands out to sockets
// bound to port 0 (32768 and up on Linux): a port taken from that range could go at once to a
// client socket of another test running beside this one. Each test process starts at a place of
// its own, so tests running together seldom try the same ports.
inline uint16_t freePort() {
    constexpr int FIRST = 20000, COUNT = 12000;
    static int next = int((uint32_t(::getpid()) * 7919u) % uint32_t(COUNT));
    for (int tries = 0; tries < 100; ++tries) {
        const uint16_t port = uint16_t(FIRST + next);
        next = (next + 1) % COUNT;
        std::string error;
        if (NetHost* probe = netListen(port, 1, 1000, error, "127.0.0.1")) {
            netClose(probe, 0);
            return port;
        }
    }
    ADD_FAILURE() << "no free port from " << FIRST << " to " << FIRST + COUNT - 1;
    return 0;
}

class Peer {
public:
    Peer(const std::string& onlineOptions, const std::string& script, const std::vector<uint8_t>* confDat = nullptr)
        : directory_(freshTestDirectory("tomuvaki-peer-")) {
        writeRunInputs(directory_, script, confDat);
        const std::string command = "cd '" + directory_.string() + "' && SDL_AUDIODRIVER=dummy exec '" TOMUVAKI_BINARY
                                    "' --headless --script script.txt --out out --data '" TOMUVAKI_DATA_DIR "' " +
                                    onlineOptions + " > run.log 2>&1";
        pid_ = ::fork();
        if (pid_ == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }

    ~Peer() {
        kill();
        removeUnlessFailed(directory_, "peer");
    }

    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Waits for the program to end, at most limitMs; false (and the program killed) past it.
    bool finish(int limitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!running()) return true;
        kill();
        return false;
    }

    // Waits (at most limitMs) until the program has written the named dump.
    // The dump whole: the file is there from its first byte while the machine still writes it.
    bool waitForDump(const std::string& name, int limitMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!dumpComplete(name) && running() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return dumpComplete(name);
    }
    bool dumpComplete(const std::string& name) const {
        std::ifstream in(directory_ / "out" / (name + ".json"));
        return in && nlohmann::json::accept(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }

    void kill() {
        if (!running()) return;
        ::kill(pid_, SIGKILL);
        reap(0);
    }

    int exitCode() const { return exitCode_; }

    nlohmann::json dump(const std::string& name) const {
        std::ifstream in(directory_ / "out" / (name + ".json"));
        if (!in) {
            ADD_FAILURE() << "no dump " << name << " in " << directory_;
            return nlohmann::json::object();
        }
        return nlohmann::json::parse(in);
    }

    // Every dump of the match by its matchFrame, with the machine's own flip count left out
    // (machines gather for different numbers of flips).
    std::map<uint32_t, nlohmann::json> matchDumps() const {
        std::map<uint32_t, nlohmann::json> byFrame;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(directory_ / "out", ignored)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            nlohmann::json state = nlohmann::json::parse(in);
            const uint32_t frame = state["matchFrame"];
            if (frame == 0) continue;
            state.erase("flip");
            byFrame[frame] = state;
        }
        return byFrame;
    }

    std::filesystem::path path(const std::string& file) const { return directory_ / file; }

    std::vector<uint8_t> bytes(const std::string& file) const {   // empty when there is none
        std::ifstream in(directory_ / file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string log() const {
        const std::vector<uint8_t> text = bytes("run.log");
        return std::string(text.begin(), text.end());
    }

private:
    bool running() {
        if (pid_ <= 0) return false;
        reap(WNOHANG);
        return pid_ > 0;
    }
    void reap(int flags) {
        int status = 0;
        if (::waitpid(pid_, &status, flags) != pid_) return;
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }

    std::filesystem::path directory_;
    pid_t pid_ = -1;
    int exitCode_ = -1;
};
