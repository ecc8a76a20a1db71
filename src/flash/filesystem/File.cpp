/*
 * Names files and folders as one of two roots plus a normalised relative path, and runs the disk
 * operations on them. The roots live in the running player's state, and path() looks its base up
 * on each call. The constructor normalises whatever relative path it gets, so the other methods
 * can split and join on "/" without checking again. Operations that change the disk call
 * checkWritable first, then hand an error_code to the filesystem library and turn a failure into a
 * numbered error.
 */
#include "flash/filesystem/File.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>

#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"

namespace flash::filesystem {
namespace fs = std::filesystem;
namespace {

// The running player's roots: a new player starts with none set.
struct FileRoots {
    // An empty optional means "never set", which stays distinct from a root set to an empty path.
    std::optional<fs::path> application, storage;
};

// Returns the slot itself, because the setters assign through the reference.
std::optional<fs::path>& rootSlot(File::Root root) {
    auto& roots = Player::currentState<FileRoots>();
    return root == File::Root::Application ? roots.application : roots.storage;
}

// Null covers both a missing state and a root that was not set. The pointer leads into the
// player's state, so callers copy the path at once.
const fs::path* rootOf(File::Root root) {
    const auto* roots = Player::currentStateOrNull<FileRoots>();
    if (!roots) return nullptr;
    const auto& slot = root == File::Root::Application ? roots->application : roots->storage;
    return slot ? &*slot : nullptr;
}

IOError missing() {
    return IOError(u"Error #3003: File or directory does not exist.", 3003);
}
IOError cannotDelete() {
    return IOError(u"Error #3012: Cannot delete file or directory.", 3012);
}

// "a//./b/" -> "a/b"; refuses what could climb out of the root.
std::u16string normalise(std::u16string_view path) {
    // This must run before the split: the empty first piece of "/a" would be skipped below, and
    // the path would pass as the relative "a".
    if (!path.empty() && path.front() == u'/')
        throw SecurityError(u"Error #3001: File or directory access denied: an absolute path is refused.", 3001);
    std::u16string out;
    size_t start = 0;
    // For "a/" the passes see "a" and then, with start equal to the size, an empty piece that is
    // skipped. An empty path makes one such pass and yields "", the root itself.
    while (start <= path.size()) {
        size_t end = path.find(u'/', start);
        if (end == std::u16string_view::npos) end = path.size();
        const std::u16string_view piece = path.substr(start, end - start);
        start = end + 1;
        if (piece.empty() || piece == u".") continue;
        // Refused even where it would stay inside: "a/../b" throws and is not resolved to "b".
        if (piece == u"..")
            throw SecurityError(u"Error #3001: File or directory access denied: a path may not leave its root.", 3001);
        // A NUL would cut the path short wherever it is handed on as a C string, as FileStream
        // does with fopen.
        if (piece.find(u'\0') != std::u16string_view::npos)
            throw ArgumentError(u"Error #2004: One of the parameters is invalid.", 2004);
        // Separators go only between kept pieces, so the result has none at either end; parent()
        // and name() rely on that when they search for the last one.
        if (!out.empty()) out.push_back(u'/');
        out += piece;
    }
    return out;
}

// The epoch of file_clock depends on the platform, so the time moves to the system clock, which
// counts from 1970. A time 1.5 seconds after that epoch gives 1500.0.
double toMilliseconds(fs::file_time_type t) {
    const auto sys = std::chrono::file_clock::to_sys(t);
    return std::chrono::duration<double, std::milli>(sys.time_since_epoch()).count();
}

}  // namespace

void File::setApplicationRoot(const fs::path& folder) {
    rootSlot(Root::Application) = folder;
}

void File::setStorageRoot(const fs::path& folder) {
    rootSlot(Root::Storage) = folder;
}

// Throws when unset, since an empty base would make paths relative to the process's working
// directory.
fs::path File::applicationRoot() {
    const auto* r = rootOf(Root::Application);
    if (!r) throw IllegalOperationError(u"The application directory was not set.");
    return *r;
}

fs::path File::storageRoot() {
    const auto* r = rootOf(Root::Storage);
    if (!r) throw IllegalOperationError(u"The application storage directory was not set.");
    return *r;
}

// Does not look the root up: if it was never set, the error comes from the first call that needs
// path().
std::shared_ptr<File> File::applicationDirectory() {
    return create<File>(Root::Application, u"");
}

std::shared_ptr<File> File::applicationStorageDirectory() {
    return create<File>(Root::Storage, u"");
}

File::File(Root root, std::u16string_view relative) : root_(root), relative_(normalise(relative)) {}

// The argument is normalised before joining, because a leading "/" would look like a harmless
// doubled one afterwards. "img" with "./x//y" gives "img/x/y".
std::shared_ptr<File> File::resolvePath(std::u16string_view path) const {
    const std::u16string below = normalise(path);
    if (relative_.empty()) return create<File>(root_, below);
    if (below.empty()) return create<File>(root_, relative_);
    return create<File>(root_, relative_ + u"/" + below);
}

// "a/b" gives "a", "a" gives the root with an empty path, and the root gives null.
std::shared_ptr<File> File::parent() const {
    if (relative_.empty()) return nullptr;
    const size_t slash = relative_.rfind(u'/');
    return create<File>(root_, slash == std::u16string::npos ? std::u16string() : relative_.substr(0, slash));
}

std::u16string File::name() const {
    if (relative_.empty()) return fromUtf8(path().filename().string());
    const size_t slash = relative_.rfind(u'/');
    return slash == std::u16string::npos ? relative_ : relative_.substr(slash + 1);
}

// A root that is set again also moves the File objects that already exist. The root is returned as
// it is, because appending "" would add a trailing separator and leave name() with an empty
// filename.
fs::path File::path() const {
    const fs::path base = root_ == Root::Application ? applicationRoot() : storageRoot();
    return relative_.empty() ? base : base / toUtf8(relative_);
}

std::u16string File::nativePath() const {
    return fromUtf8(path().string());
}

// Looks at the root alone, not at permissions on disk, so the system can still refuse the write
// later.
void File::checkWritable() const {
    if (isReadOnly())
        throw SecurityError(u"Error #3001: File or directory access denied: the application directory is read-only.",
                            3001);
}

// Errors count as false. Links are followed, so a dangling link does not exist here, although
// deleteFile can still remove it.
bool File::exists() const {
    std::error_code ec;
    return fs::exists(path(), ec);
}

bool File::isDirectory() const {
    std::error_code ec;
    return fs::is_directory(path(), ec);
}

// Folders are answered before file_size, which is meant for files. A file that vanishes between
// the two calls still ends as error 3003.
double File::size() const {
    std::error_code ec;
    const fs::path p = path();
    const auto status = fs::status(p, ec);
    if (ec || !fs::exists(status)) throw missing();
    if (fs::is_directory(status)) return 0;
    const auto bytes = fs::file_size(p, ec);
    if (ec) throw missing();
    return static_cast<double>(bytes);
}

std::shared_ptr<Date> File::modificationDate() const {
    std::error_code ec;
    const auto t = fs::last_write_time(path(), ec);
    if (ec) throw missing();
    return create<Date>(toMilliseconds(t));
}

std::vector<std::shared_ptr<File>> File::getDirectoryListing() const {
    std::error_code ec;
    fs::directory_iterator it(path(), ec);
    if (ec) throw missing();
    std::vector<std::u16string> names;
    for (const auto& entry : it) names.push_back(fromUtf8(entry.path().filename().string()));
    // The iterator's order is unspecified. This one compares UTF-16 code units, so "B" comes
    // before "a".
    std::sort(names.begin(), names.end());
    std::vector<std::shared_ptr<File>> out;
    out.reserve(names.size());
    for (const auto& n : names) out.push_back(create<File>(root_, relative_.empty() ? n : relative_ + u"/" + n));
    return out;
}

void File::createDirectory() const {
    checkWritable();
    std::error_code ec;
    fs::create_directories(path(), ec);
    // An existing folder is a success. The second test makes sure that a folder, and not a file of
    // that name, is there.
    if (ec || !isDirectory()) throw IOError(u"Error #3001: File or directory access denied.", 3001);
}

void File::deleteFile() const {
    checkWritable();
    std::error_code ec;
    // The link itself is examined, not what it points to: a link to a folder is deleted like a
    // file, and a dangling one is found.
    const auto status = fs::symlink_status(path(), ec);
    if (ec || !fs::exists(status)) throw missing();
    if (fs::is_directory(status)) throw cannotDelete();
    // remove returns false without an error when the entry has already gone, hence both tests.
    if (!fs::remove(path(), ec) || ec) throw cannotDelete();
}

// The root is refused before the disk is touched. A link to a folder is not taken for a folder and
// gets error 3012. When remove_all fails midway, part of the contents may already be gone.
void File::deleteDirectory(bool deleteContents) const {
    checkWritable();
    if (relative_.empty()) throw cannotDelete();
    std::error_code ec;
    const auto status = fs::symlink_status(path(), ec);
    if (ec || !fs::exists(status)) throw missing();
    if (!fs::is_directory(status)) throw cannotDelete();
    if (deleteContents) {
        fs::remove_all(path(), ec);
    } else {
        fs::remove(path(), ec);  // fails on a folder that is not empty
    }
    if (ec) throw cannotDelete();
}

// Both ends must be below the storage root, and neither may be the root itself. Missing parent
// folders of the destination are not created; the rename then fails with error 3001.
void File::moveTo(const File& destination, bool overwrite) const {
    checkWritable();
    destination.checkWritable();
    if (relative_.empty() || destination.relative_.empty())
        throw IOError(u"Error #3001: File or directory access denied.", 3001);
    std::error_code ec;
    const fs::path from = path(), to = destination.path();
    if (!fs::exists(fs::symlink_status(from, ec))) throw missing();
    const auto target = fs::symlink_status(to, ec);
    if (fs::exists(target)) {
        if (!overwrite) throw IOError(u"Error #3002: File or directory exists.", 3002);
        // rename replaces a file in one step; anything else in the way goes first.
        if (fs::is_directory(target) || fs::is_directory(fs::symlink_status(from, ec))) fs::remove_all(to, ec);
    }
    fs::rename(from, to, ec);
    if (ec) throw IOError(u"Error #3001: File or directory access denied: the move failed.", 3001);
}

namespace {
// Scripts cannot construct a File; they start from the two static accessors and go on with
// resolvePath, parent or a listing.
const auto registration =
    Registration<File>(u"flash.filesystem.File", u"flash.events.EventDispatcher")
        .noConstructor()
        .staticAccessor(u"applicationDirectory", &File::applicationDirectory)
        .staticAccessor(u"applicationStorageDirectory", &File::applicationStorageDirectory)
        .method(u"resolvePath", &File::resolvePath)
        .getter(u"parent", &File::parent)
        .getter(u"name", &File::name)
        .getter(u"nativePath", &File::nativePath)
        .getter(u"exists", &File::exists)
        .getter(u"isDirectory", &File::isDirectory)
        .getter(u"size", &File::size)
        .getter(u"modificationDate", &File::modificationDate)
        .rawMethod(u"getDirectoryListing",
                   [](File& f, std::span<const Value>) {
                       std::vector<Value> items;
                       for (auto& entry : f.getDirectoryListing()) items.emplace_back(entry);
                       return Value(create<Array>(std::move(items)));
                   })
        .method(u"createDirectory", &File::createDirectory)
        .method(u"deleteFile", &File::deleteFile)
        .method(u"deleteDirectory", &File::deleteDirectory, false)
        .rawMethod(u"moveTo", [](File& f, std::span<const Value> args) {
            auto destination = args.empty() ? nullptr : args[0].as<File>();
            if (!destination) throw errors::nullParameter(u"destination");
            f.moveTo(*destination, args.size() > 1 && args[1].toBoolean());
            return Value();
        });
}  // namespace

}  // namespace flash::filesystem
