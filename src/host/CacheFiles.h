// The host cache's file work: whole reads, synchronous and asynchronous writes, walks and deletion.
// Every operation swallows file errors (a failed read is none), except where a caller must know.
// Writes reach the disk before they replace a file, so a kill never leaves a file cut short.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "flash/filesystem/File.h"
#include "flash/utils/ByteArray.h"

namespace host {

class CacheFiles {
public:
    using FilePtr = std::shared_ptr<flash::filesystem::File>;

    // The whole file, or none when it is missing, a folder or unreadable.
    static std::optional<flash::utils::Bytes> read(const FilePtr& file);
    // Replaces the file at once through a synced temporary file and a rename (DiskWrite), the
    // folder created with its parents; false when it failed, the file then as it was.
    static bool writeNow(const FilePtr& file, std::span<const uint8_t> bytes);
    // Keeps the bytes and, on a later turn of the loop, writes them to a private file under a
    // temporary name of its own beside the target, syncs it and moves it onto the target, so that
    // the caller never waits for the disk, two writes to one target never mix and a reader, even
    // after a kill or a power cut, finds the earlier file or none. A write that fails leaves the
    // target as it was.
    static void writeLater(const FilePtr& target, flash::utils::Bytes bytes);
    // Asynchronous writes not yet closed (tests pump the loop until none are left); one whose
    // player has gone (an earlier test's) is dropped, since it can never close.
    static size_t writesInFlight();

    // Deletes a file; false when it could not.
    static bool remove(const FilePtr& file);
    // Every file below a folder, depth first. A folder that cannot be listed ends that part of the
    // walk quietly, or throws when `strict`.
    static void walk(const FilePtr& folder, const std::function<void(const FilePtr& file)>& visit, bool strict = false);
};

}  // namespace host
