#include "helpers.h"
#include "platform/backend.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

static fs::path freshDirectory() {
    static std::mt19937 generator(std::random_device{}());
    fs::path base = fs::temp_directory_path();
    for (;;) {
        fs::path candidate = base / ("tomuvaki-frontend-" + std::to_string(generator()));
        if (fs::create_directory(candidate)) return candidate;
    }
}

ScratchDirectory::ScratchDirectory() : path(freshDirectory()), previous(fs::current_path()) {
    fs::current_path(path);
}

ScratchDirectory::~ScratchDirectory() {
    fs::current_path(previous);
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

StandInSurfaces::StandInSurfaces()
    : savedBack(backBuffer), savedMenu(menuPicture), savedSprites(spriteSheet), savedPrimary(primarySurface) {
    backBuffer = createSurface(640, 480);
    menuPicture = createSurface(640, 800);
    spriteSheet = createSurface(220, 1000);
    primarySurface = nullptr;
}

StandInSurfaces::~StandInSurfaces() {
    releaseSurface(backBuffer);
    releaseSurface(menuPicture);
    releaseSurface(spriteSheet);
    backBuffer = savedBack;
    menuPicture = savedMenu;
    spriteSheet = savedSprites;
    primarySurface = savedPrimary;
}

uint8_t pixelAt(const Surface* s, int x, int y) { return s->pixels[y * s->pitch + x]; }

void fillRect(Surface* s, const Rect& r, uint8_t index) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) s->pixels[y * s->pitch + x] = index;
}

void advanceClock(uint32_t milliseconds) {
    setTickStep(int(milliseconds));
    flipScreen();
}

GameRun::GameRun(const std::string& script, const std::vector<uint8_t>* conf) : directory(freshDirectory()) {
    std::ofstream(directory / "script.txt") << script;
    if (conf) {
        std::ofstream out(directory / "conf.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(conf->data()), std::streamsize(conf->size()));
    }
    const std::string command = "cd '" + directory.string() + "' && '" TOMUVAKI_BINARY
                                "' --headless --script script.txt --out out --data '" TOMUVAKI_DATA_DIR
                                "' > run.log 2>&1";
    const int status = std::system(command.c_str());
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

GameRun::~GameRun() {
    if (::testing::Test::HasFailure()) {
        std::fprintf(stderr, "the run is kept in %s\n", directory.c_str());
        return;
    }
    std::error_code ignored;
    fs::remove_all(directory, ignored);
}

bool GameRun::hasDump(const std::string& name) const { return fs::exists(directory / "out" / (name + ".json")); }

nlohmann::json GameRun::dump(const std::string& name) const {
    std::ifstream in(directory / "out" / (name + ".json"));
    if (!in) {
        ADD_FAILURE() << "no dump " << name << " in " << directory;
        return nlohmann::json::object();
    }
    return nlohmann::json::parse(in);
}

std::vector<uint8_t> GameRun::confDat() const {
    std::ifstream in(directory / "conf.dat", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
