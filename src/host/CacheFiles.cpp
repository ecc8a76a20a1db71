/*
 * Reads, writes, removes and walks cache files, turning file errors into empty results or false
 * unless a strict walk asks for them. A write is made either at once by writeNow or on the
 * player's loop by writeLater, which fills a temporary file and moves it over the target. The map
 * of writes in flight links each posted write to its player's lifetime, which is how
 * writesInFlight can count them.
 */
#include "host/CacheFiles.h"

#include <map>

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Player.h"
#include "flash/filesystem/DiskWrite.h"
#include "flash/filesystem/FileStream.h"

namespace host {

using flash::filesystem::DiskWrite;
using flash::filesystem::File;
using flash::filesystem::FileStream;
using flash::utils::ByteArray;

namespace {

// Writes waiting for their sync and move, with the player whose loop moves them on: a write
// whose player has gone never closes, its work went with it.
std::map<uint64_t, std::weak_ptr<void>>& inFlight() {
    static std::map<uint64_t, std::weak_ptr<void>> writes;
    return writes;
}
uint64_t nextWrite = 1;

}  // namespace

// A missing file, a folder and a failed read all give nullopt; an empty file gives empty bytes
// instead.
std::optional<flash::utils::Bytes> CacheFiles::read(const FilePtr& file) {
    try {
        if (!file->exists() || file->isDirectory()) return std::nullopt;
        auto stream = flash::create<FileStream>();
        stream->open(file, u"read");
        auto bytes = flash::create<ByteArray>();
        if (stream->bytesAvailable() > 0) stream->readBytes(*bytes, 0, stream->bytesAvailable());
        stream->close();
        return std::move(bytes->mutableBytes());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool CacheFiles::writeNow(const FilePtr& file, std::span<const uint8_t> bytes) {
    try {
        file->checkWritable();
        DiskWrite::replace(file->path(), bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Reports no result: the caller does not learn of a failure, and the target is replaced only after
// the temporary file is complete and synced.
void CacheFiles::writeLater(const FilePtr& target, flash::utils::Bytes bytes) {
    const uint64_t id = nextWrite++;
    try {
        auto parent = target->parent();
        if (!parent) return;
        target->checkWritable();
        // The id keeps two writes to one target apart: "a.png" with id 7 goes through
        // "a.png.7.tmp". Being in the target's own folder makes the move a plain rename.
        const FilePtr temp = parent->resolvePath(target->name() + u"." + flash::intToString(id) + u".tmp");
        auto& player = flash::Player::current();
        // Entered before posting, so the task's erase always finds its entry; if posting throws,
        // the outer catch takes the entry out again.
        inFlight().emplace(id, player.lifeToken());
        player.post([id, temp, target, parent, bytes = std::move(bytes)] {
            try {
                parent->createDirectory();
                DiskWrite::writeUnsynced(temp->path(), bytes);
                // Synced before the rename: otherwise a power cut could leave the name on a file
                // whose data never reached the disk.
                if (!DiskWrite::syncFile(temp->path())) throw flash::IOError(u"not synced");
                temp->moveTo(*target, true);
                // The rename is a change to the folder, so the folder is synced after it.
                DiskWrite::syncFolder(parent->path());
            } catch (const std::exception&) {
                CacheFiles::remove(temp);  // or it stays until the next prune
            }
            inFlight().erase(id);
        });
    } catch (const std::exception&) {
        inFlight().erase(id);
    }
}

size_t CacheFiles::writesInFlight() {
    // A write whose player has gone never reaches its own erase, so its entry is dropped here
    // before counting.
    std::erase_if(inFlight(), [](const auto& entry) { return entry.second.expired(); });
    return inFlight().size();
}

bool CacheFiles::remove(const FilePtr& file) {
    try {
        file->deleteFile();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Visits files only, going into subfolders but not passing them to visit. A folder that does not
// exist is no error, even when strict.
void CacheFiles::walk(const FilePtr& folder, const std::function<void(const FilePtr& file)>& visit, bool strict) {
    std::vector<FilePtr> entries;
    try {
        if (!folder->exists()) return;
        // The listing is taken whole before the first visit, so visit may delete the file it is
        // given.
        entries = folder->getDirectoryListing();
    } catch (const std::exception&) {
        if (strict) throw;
        return;
    }
    for (const FilePtr& entry : entries) {
        bool directory = false;
        try {
            directory = entry->isDirectory();
        } catch (const std::exception&) {
            if (strict) throw;
            continue;
        }
        if (directory) walk(entry, visit, strict);
        else visit(entry);
    }
}

}  // namespace host
