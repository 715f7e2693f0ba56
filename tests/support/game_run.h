// The whole program on the headless runner, for tests of every area: a script (and, if wanted,
// a conf.dat) in a fresh folder of its own, or the program with command-line options alone; the
// run's exit code, its log and its dumps.
#pragma once
#include "directories.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include <sys/wait.h>

// Options for a run without the test's script: the program reads only its command line.
struct CommandLine {
    std::string options;
};

struct GameRun {
    explicit GameRun(const std::string& script, const std::vector<uint8_t>* confDat = nullptr,
                     const std::string& moreOptions = "")
        : directory(freshTestDirectory("tomuvaki-run-")) {
        writeRunInputs(directory, script, confDat);
        run("--headless --script script.txt --out out --data '" TOMUVAKI_DATA_DIR "' " + moreOptions);
    }

    explicit GameRun(const CommandLine& commandLine) : directory(freshTestDirectory("tomuvaki-run-")) {
        run(commandLine.options);
    }

    ~GameRun() { removeUnlessFailed(directory, "run"); }

    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool hasDump(const std::string& name) const {
        return std::filesystem::exists(directory / "out" / (name + ".json"));
    }

    nlohmann::json dump(const std::string& name) const {
        std::ifstream in(directory / "out" / (name + ".json"));
        if (!in) {
            ADD_FAILURE() << "no dump " << name << " in " << directory;
            return nlohmann::json::object();
        }
        return nlohmann::json::parse(in);
    }

    std::vector<uint8_t> confDat() const {   // empty when there is none
        return bytes("conf.dat");
    }

    std::vector<uint8_t> bytes(const std::filesystem::path& file) const {   // empty when there is none
        std::ifstream in(directory / file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string log() const {   // what the program wrote on its standard output and error
        const std::vector<uint8_t> text = bytes("run.log");
        return std::string(text.begin(), text.end());
    }

    std::filesystem::path directory;
    int exitCode = -1;

private:
    void run(const std::string& options) {
        const std::string command = "cd '" + directory.string() + "' && SDL_AUDIODRIVER=dummy '" TOMUVAKI_BINARY "' " +
                                    options + " > run.log 2>&1";
        const int status = std::system(command.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};
