// Writes that survive a kill or a power cut: data synced to disk before a rename puts it in place,
// so that a reader finds the earlier file or the new one, never a part of it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>

namespace flash::filesystem {

struct DiskWrite {
    // Writes the bytes to a temporary file of its own beside the target (its name ends in ".tmp"),
    // syncs it, renames it onto the target and syncs the folder; the folder is created when
    // missing. Any failure is an IOError (#2038) that leaves the target as it was.
    static void replace(const std::filesystem::path& target, std::span<const uint8_t> bytes);
    // Writes the bytes to a new file (replacing one of that name) without syncing them: the first
    // half of a replace whose sync and rename come later. Any failure is an IOError (#2038).
    static void writeUnsynced(const std::filesystem::path& file, std::span<const uint8_t> bytes);
    // Syncs what was written to a file, or the entries of a folder; false when it could not.
    static bool syncFile(const std::filesystem::path& file);
    static bool syncFolder(const std::filesystem::path& folder);
};

}  // namespace flash::filesystem
