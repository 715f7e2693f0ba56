// Replacing a file whole: exclusive creation of a fresh name, fsync, rename, fsync of the folder.
#include "platform/files.h"
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

constexpr int FRESH_NAME_TRIES = 100;   // names someone else holds are passed over, not taken

// O_EXCL fails on any existing name, a link included; O_NOFOLLOW says so once more.
static int createFresh(const std::string& name, std::string& temporary) {
    for (int attempt = 0; attempt < FRESH_NAME_TRIES; ++attempt) {
        temporary = name + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

static bool writeAll(int fd, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, at, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        at += written;
        size -= size_t(written);
    }
    return true;
}

// Makes the rename itself last: without it a power loss may bring back the old directory entry.
static void syncFolderOf(const std::string& name) {
    const std::filesystem::path parent = std::filesystem::path(name).parent_path();
    const int fd = ::open(parent.empty() ? "." : parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool replaceFile(const std::string& name, const void* data, size_t size) {
    std::string temporary;
    const int fd = createFresh(name, temporary);
    if (fd < 0) return false;
    bool stored = writeAll(fd, data, size) && ::fsync(fd) == 0;
    stored = ::close(fd) == 0 && stored;
    if (!stored || std::rename(temporary.c_str(), name.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolderOf(name);
    return true;
}
