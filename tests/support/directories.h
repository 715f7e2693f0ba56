// Folders of the tests' own: a new empty one for a run, and a scratch working directory.
#pragma once
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

// A new, empty folder under the system's temporary folder.
inline std::filesystem::path freshTestDirectory(const std::string& prefix) {
    static std::mt19937 generator(std::random_device{}());
    for (;;) {
        std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(generator()));
        if (std::filesystem::create_directory(candidate)) return candidate;
    }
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
