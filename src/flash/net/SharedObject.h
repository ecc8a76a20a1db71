// A named local store of values that persists per app as "<name>.sol" in the storage directory:
// a data record, flush (which may wait for the user's consent, answered by a "netStatus"), clear.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "flash/events/EventDispatcher.h"
#include "flash/filesystem/File.h"

namespace flash::net {

class SharedObject : public events::EventDispatcher {
public:
    // How a flush is answered. The app has no consent dialog and leaves the default (Flushed);
    // tests script the others.
    enum class FlushAnswer {
        Flushed,             // written at once
        PendingThenGranted,  // "pending"; written and "SharedObject.Flush.Success" on a later turn
        PendingThenRefused,  // "pending"; "SharedObject.Flush.Failed" on a later turn, nothing written
        Refused,             // flush throws
    };
    using FlushPolicy = std::function<FlushAnswer(const SharedObject& store, int32_t minDiskSpace)>;
    // The running player's policy; a new player has none (every flush is granted).
    static void setFlushPolicy(FlushPolicy policy);

    // The store of that name and path, the same object for every call while someone holds it; a store
    // that nobody holds any more is let go with its data, and the next call reads the disk again (a
    // damaged file is moved aside to "<name>.sol.bad"). A name or path with a character the runtime
    // refuses (blanks and ~ % & \ ; : " ' , < > ? #) or a "." or ".." piece is an Error. Path null
    // or "/" is the root.
    static std::shared_ptr<SharedObject> getLocal(std::u16string_view name, const Value& localPath = Value(null),
                                                  bool secure = false);
    // The folder of every store file, below the storage directory.
    static std::shared_ptr<filesystem::File> folder();
    // Forgets the open stores, so that the next getLocal reads the disk again even for a store that
    // is still held (a new run).
    static void forgetAll();

    explicit SharedObject(std::filesystem::path file) : file_(std::move(file)) {}

    const std::shared_ptr<Object>& data() const { return data_; }
    // "flushed" or "pending" (see FlushAnswer); a refusal or a failed write is an Error. The
    // file is replaced in one step, synced to disk (DiskWrite): a kill leaves the old data or the new.
    // A store whose write waits for consent keeps itself until it is written.
    std::u16string flush(int32_t minDiskSpace = 0);
    // Empties the data and deletes the file.
    void clear();
    const std::filesystem::path& file() const { return file_; }

protected:
    void initialize() override;

private:
    void write();
    void postStatus(std::u16string code, std::u16string level);

    std::filesystem::path file_;
    std::shared_ptr<Object> data_;
};

}  // namespace flash::net
