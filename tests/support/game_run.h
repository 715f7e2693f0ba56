// The whole program on the headless runner, for tests of every area: a script (and, if wanted,
// a conf.dat) in a fresh folder of its own, the run's exit code and its dumps.
#pragma once
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include <sys/wait.h>

// A new, empty folder under the system's temporary folder.
inline std::filesystem::path freshTestDirectory(const std::string& prefix) {
    static std::mt19937 generator(std::random_device{}());
    for (;;) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(generator()));
        if (std::filesystem::create_directory(candidate)) return candidate;
    }
}

struct GameRun {
    // arguments go after the usual ones, e.g. "--host 27500 --wait-for 2".
    explicit GameRun(const std::string& script, const std::vector<uint8_t>* confDat = nullptr,
                     const std::string& arguments = "")
        : directory(freshTestDirectory("tomuvaki-run-")) {
        std::ofstream(directory / "script.txt") << script;
        if (confDat) {
            std::ofstream out(directory / "conf.dat", std::ios::binary);
            out.write(reinterpret_cast<const char*>(confDat->data()), std::streamsize(confDat->size()));
        }
        const std::string command = "cd '" + directory.string() + "' && '" TOMUVAKI_BINARY
                                    "' --headless --script script.txt --out out --data '" TOMUVAKI_DATA_DIR
                                    "' " + arguments + " > run.log 2>&1";
        const int status = std::system(command.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A failed test keeps the run's folder, for a look at its dumps and log.
    ~GameRun() {
        if (::testing::Test::HasFailure()) {
            std::fprintf(stderr, "the run is kept in %s\n", directory.c_str());
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(directory, ignored);
    }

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

    std::string log() const {   // what the run printed
        std::ifstream in(directory / "run.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::vector<uint8_t> confDat() const {   // empty when there is none
        std::ifstream in(directory / "conf.dat", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::filesystem::path directory;
    int exitCode = -1;
};
