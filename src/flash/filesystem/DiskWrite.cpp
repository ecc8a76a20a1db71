/*
 * Writes files through POSIX calls so that data can be forced to disk. The replace path fills a
 * temporary file, syncs it, renames it over the target and then syncs the folder, so readers find
 * either the old content or the new. The unsynced path writes in place and leaves syncing to the
 * caller. Write failures become one IOError, whereas the sync functions report by return value.
 */
#include "flash/filesystem/DiskWrite.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "flash/core/Error.h"

namespace flash::filesystem {
namespace fs = std::filesystem;
namespace {

IOError writeFailed() {
    return IOError(u"Error #2038: File I/O Error.", 2038);
}

// O_CLOEXEC keeps the descriptor from leaking into a program started meanwhile.
bool syncPath(const fs::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    // Close comes first in the expression, so the descriptor is released even when the sync
    // failed.
    return ::close(fd) == 0 && synced;
}

// One write may take only part of the data: of 10 bytes it may accept 4, and the loop goes on with
// the remaining 6. Empty input succeeds at once.
bool writeAll(int fd, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

// Unique within the process (the counter) and between processes (the process id).
fs::path temporaryBeside(const fs::path& target) {
    static std::atomic<uint64_t> counter{0};
    fs::path temporary = target;
    // Appends to the file name without a separator, so "save.dat" in process 412 first gives
    // "save.dat.412-0.tmp". Staying in the target's folder matters, as a rename can't cross file
    // systems.
    temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
    return temporary;
}

}  // namespace

bool DiskWrite::syncFile(const fs::path& file) {
    return syncPath(file, O_RDONLY);
}

bool DiskWrite::syncFolder(const fs::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    return syncPath(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY);
}

// Truncates the target on opening, so a failure midway leaves it shortened; replace avoids that.
void DiskWrite::writeUnsynced(const fs::path& file, std::span<const uint8_t> bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw writeFailed();
    const bool written = writeAll(fd, bytes);
    if (::close(fd) != 0 || !written) throw writeFailed();
}

void DiskWrite::replace(const fs::path& target, std::span<const uint8_t> bytes) {
    std::error_code ec;
    const fs::path folder = target.parent_path();
    // The error code is not examined: if the folder is still missing, the open below fails and
    // throws.
    if (!folder.empty()) fs::create_directories(folder, ec);
    const fs::path temporary = temporaryBeside(target);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw writeFailed();
    // The data must be on disk before the rename, or a crash could leave the new name on
    // incomplete content.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !written) {
        fs::remove(temporary, ec);
        throw writeFailed();
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        // This reuses ec, which is fine because the branch is already taken and throws whatever
        // the removal gives.
        fs::remove(temporary, ec);
        throw writeFailed();
    }
    // The rename itself is on disk only once the folder's entries are.
    syncFolder(folder);
}

}  // namespace flash::filesystem
