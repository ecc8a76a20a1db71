// A file or folder below one of the app's two roots: the install directory (read-only) and the
// storage directory. Paths are relative to their root and can never leave it.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flash/core/Date.h"
#include "flash/events/EventDispatcher.h"

namespace flash::filesystem {

class File : public events::EventDispatcher {
public:
    enum class Root { Application, Storage };

    // Where the two roots are on disk, for the running player (a new player has none); the app
    // sets them at start and tests use temporary folders. Setting one with no player running, or
    // using one that was never set, is an IllegalOperationError.
    static void setApplicationRoot(const std::filesystem::path& folder);
    static void setStorageRoot(const std::filesystem::path& folder);
    static std::filesystem::path applicationRoot();
    static std::filesystem::path storageRoot();

    static std::shared_ptr<File> applicationDirectory();
    static std::shared_ptr<File> applicationStorageDirectory();

    // `relative` is checked as resolvePath checks it.
    File(Root root, std::u16string_view relative);

    // A path below this one, its pieces separated by "/"; "." pieces and empty ones are
    // skipped. A ".." piece or an absolute path is a SecurityError.
    std::shared_ptr<File> resolvePath(std::u16string_view path) const;
    // The folder that holds this one; none for a root.
    std::shared_ptr<File> parent() const;

    Root root() const { return root_; }
    // The path below the root, "" for the root itself.
    const std::u16string& relativePath() const { return relative_; }
    std::u16string name() const;
    std::u16string nativePath() const;
    std::filesystem::path path() const;
    bool isReadOnly() const { return root_ == Root::Application; }

    bool exists() const;
    bool isDirectory() const;
    // Bytes of a file, 0 for a folder; IOError when it does not exist.
    double size() const;
    // IOError when it does not exist.
    std::shared_ptr<Date> modificationDate() const;
    // The entries of a folder, sorted by name; IOError when this is no folder.
    std::vector<std::shared_ptr<File>> getDirectoryListing() const;

    // Writes need the storage root: in the install directory they are a SecurityError.
    // The folder and any missing parents.
    void createDirectory() const;
    void deleteFile() const;
    // A folder that is not empty goes only with deleteContents. A root cannot be deleted.
    void deleteDirectory(bool deleteContents = false) const;
    // Renames onto destination; an existing destination is an IOError unless overwrite, in
    // which case a file is replaced in one step.
    void moveTo(const File& destination, bool overwrite = false) const;

    std::u16string toString() const override { return nativePath(); }

    // For callers that open the file themselves (FileStream): SecurityError unless writable.
    void checkWritable() const;

private:
    Root root_;
    std::u16string relative_;
};

}  // namespace flash::filesystem
