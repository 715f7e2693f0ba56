// Replacing a file through a fresh temporary file and a rename.
#include "platform/savefile.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace {

constexpr int TEMPORARY_NAME_TRIES = 100;

// Reads errno, so call it straight after the failing call, before anything else can overwrite it.
std::string reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A name no one else uses, created here and now: an existing file or link of that name is refused.
int createTemporary(const std::string& path, std::string& temporary) {
    // The process id keeps processes apart and the atomic counter keeps threads apart: a.sav may
    // become a.sav.tmp-812-0, then a.sav.tmp-812-1.
    static std::atomic<unsigned> counter;
    for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a name already taken is worth another try; other failures return at once with errno
        // intact.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A write may take fewer bytes than asked, so the next one resumes after them.
        done += size_t(n);
    }
    return true;
}

// Makes the rename itself last through a power cut; failure here is ignored, as the new file is
// already in place.
void syncFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

bool replaceFileSafely(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::string temporary;
    const int fd = createTemporary(path, temporary);
    if (fd < 0) {
        error = reason("no temporary file");
        return false;
    }
    bool ok = writeAll(fd, bytes);
    if (!ok) error = reason("writing");
    // Must precede the rename, or a crash could leave path naming incomplete data.
    if (ok && fsync(fd) != 0) {
        ok = false;
        error = reason("flushing");
    }
    // Closes even after a failure, but keeps the first error.
    if (close(fd) != 0 && ok) {
        ok = false;
        error = reason("closing");
    }
    // The temporary file shares path's folder, so the rename swaps it in atomically.
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = reason("renaming");
    }
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    syncFolder(path);
    return true;
}
