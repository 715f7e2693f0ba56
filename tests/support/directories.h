// Folders of the tests' own: a new empty one for a run, and a scratch working directory.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

// A new, empty folder under the system's temporary folder.
inline std::filesystem::path freshTestDirectory(const std::string& prefix) {
    static std::mt19937 generator(std::random_device{}());
    for (;;) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(generator()));
        if (std::filesystem::create_directory(candidate)) return candidate;
    }
}

// What a run of the program reads from its folder: the script, and a conf.dat if one is given.
inline void writeRunInputs(const std::filesystem::path& folder, const std::string& script,
                           const std::vector<uint8_t>* confDat) {
    std::ofstream(folder / "script.txt") << script;
    if (!confDat) return;
    std::ofstream out(folder / "conf.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(confDat->data()), std::streamsize(confDat->size()));
}

// A failed test keeps a run's folder, for a look at its dumps and log; a passed one removes it.
inline void removeUnlessFailed(const std::filesystem::path& folder, const char* what) {
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "the %s is kept in %s\n", what, folder.c_str());
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Runs a test in a fresh temporary working directory, so no conf.dat lands in the source tree.
struct ScratchDirectory {
    ScratchDirectory() : path(freshTestDirectory("tomuvaki-scratch-")), previous(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~ScratchDirectory() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path, previous;
};
