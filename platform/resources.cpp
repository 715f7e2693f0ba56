// The program's own resources by type and name, and the data files looked for in the game's folders.
#include "platform/bitmap.h"
#include <filesystem>
#include <fstream>
#include <iterator>

#ifndef TOMUVAKI_DATA_INSTALL_DIR
#define TOMUVAKI_DATA_INSTALL_DIR ""
#endif

namespace fs = std::filesystem;

static const Resource* resourceTable;
static int resourceCount;
static std::string dataDirectory;

void installResources(const Resource* table, int count) {
    resourceTable = table;
    resourceCount = count;
}

// Resource names are matched without regard to ASCII case, as the system's resource lookup does.
static bool sameName(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
        if (x != y) return false;
    }
    return i == a.size() && !b[i];
}

const Resource* findResource(const std::string& type, const std::string& name) {
    for (int i = 0; i < resourceCount; ++i)
        if (sameName(type, resourceTable[i].type) && sameName(name, resourceTable[i].name)) return &resourceTable[i];
    return nullptr;
}

void setDataDirectory(const std::string& directory) { dataDirectory = directory; }

static fs::path executableDirectory() {
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path();
}

static bool readWholeFile(const fs::path& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.clear();
    char chunk[1 << 16];   // in large reads: a character at a time, a level picture took milliseconds
    while (in) {
        in.read(chunk, sizeof chunk);
        out.insert(out.end(), chunk, chunk + in.gcount());
    }
    return !in.bad();
}

// The working directory first, so a player's own pictures there win; then the game's folders.
bool readDataFile(const std::string& name, std::vector<uint8_t>& out) {
    std::vector<fs::path> places{fs::path(".")};
    if (!dataDirectory.empty()) places.push_back(dataDirectory);
    fs::path exeDir = executableDirectory();
    if (!exeDir.empty()) {
        places.push_back(exeDir / "data");
        places.push_back(exeDir / ".." / "share" / "tomuvaki");   // an installed copy moved elsewhere
    }
    if (*TOMUVAKI_DATA_INSTALL_DIR) places.push_back(TOMUVAKI_DATA_INSTALL_DIR);
    for (const fs::path& place : places) {
        std::error_code error;
        fs::path path = place / name;
        if (fs::is_regular_file(path, error) && readWholeFile(path, out)) return true;
    }
    return false;
}
