// Reads and writes one file. Synchronous streams work inside each call; an asynchronous one
// (write and append) works on later turns of the loop from private copies of what it was given,
// and reports "close" when the file is complete, or "ioError" (after which it stays silent).
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "flash/events/EventDispatcher.h"
#include "flash/filesystem/File.h"
#include "flash/utils/ByteArray.h"

namespace flash::filesystem {

class FileStream : public events::EventDispatcher {
public:
    FileStream() = default;
    ~FileStream() override;

    // "read", "write" (created or emptied), "append" or "update" (read and write, created when
    // missing). A file that cannot be opened is an IOError; writing below the install directory
    // a SecurityError. A stream that is open is closed first.
    void open(const std::shared_ptr<File>& file, std::u16string_view mode);
    // "write" or "append" only; failures to open or write arrive as "ioError".
    void openAsync(const std::shared_ptr<File>& file, std::u16string_view mode);
    // Synchronous: closes at once. Asynchronous: "close" follows once every queued write is done.
    void close();

    uint32_t bytesAvailable() const;
    uint32_t position() const { return static_cast<uint32_t>(position_); }
    void setPosition(uint32_t position);

    // Synchronous streams only; reading past the end is an EOFError.
    void readBytes(utils::ByteArray& target, uint32_t offset = 0, uint32_t length = 0);
    std::u16string readUTFBytes(uint32_t length);
    void writeBytes(const utils::ByteArray& source, uint32_t offset = 0, uint32_t length = 0);
    void writeUTFBytes(std::u16string_view text);

private:
    void write(const uint8_t* data, size_t size);
    void requireOpen(bool forWriting) const;
    void scheduleAsyncWork();
    void runAsyncWork();
    void failAsync();

    std::FILE* file_ = nullptr;
    std::shared_ptr<File> target_;
    bool readable_ = false;
    bool writable_ = false;
    uint64_t position_ = 0;
    uint64_t size_ = 0;

    // Asynchronous state: writes wait in `pending_` until the loop's next turn.
    bool async_ = false;
    bool asyncAppend_ = false;
    bool asyncOpened_ = false;
    bool asyncFailed_ = false;
    bool closeRequested_ = false;
    bool workScheduled_ = false;
    uint64_t generation_ = 0;  // each open starts a new one; queued work of an older one is dropped
    utils::Bytes pending_;
};

}  // namespace flash::filesystem
