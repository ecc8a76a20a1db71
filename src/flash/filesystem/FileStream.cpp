/*
 * Reads and writes one file through a C stream, in one of two ways. After open, each call works on
 * the file at once, at a position the object tracks itself. After openAsync, writes only collect
 * in a buffer, and a task posted to the player opens the file, writes the buffer and, once close
 * was requested, closes it and dispatches the event. Each open raises a generation number, so that
 * tasks posted for an earlier one do nothing.
 */
#include "flash/filesystem/FileStream.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/events/Event.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/filesystem/FileMode.h"

namespace flash::filesystem {
namespace {

IOError notOpen() {
    return IOError(u"Error #2029: This FileStream object does not have a stream opened.", 2029);
}

IOError ioFailed() {
    return IOError(u"Error #2038: File I/O Error.", 2038);
}

// fseek takes a long, which has 32 bits on some platforms; a position it cannot hold is refused
// before the cast could wrap it.
bool seekTo(std::FILE* f, uint64_t position) {
    return position <= uint64_t(std::numeric_limits<long>::max()) && std::fseek(f, static_cast<long>(position), SEEK_SET) == 0;
}

}  // namespace

FileStream::~FileStream() {
    if (file_) std::fclose(file_);
}

// Arguments are checked before the current stream is touched, so a null file or a bad mode leaves
// it open. When fopen fails, the earlier stream is already closed and this object has none.
void FileStream::open(const std::shared_ptr<File>& file, std::u16string_view mode) {
    if (!file) throw errors::nullParameter(u"file");
    const bool read = mode == FileMode::READ, write = mode == FileMode::WRITE, append = mode == FileMode::APPEND,
               update = mode == FileMode::UPDATE;
    if (!read && !write && !append && !update)
        throw errors::notAcceptedValue(u"fileMode");
    if (!read) file->checkWritable();
    if (file_) std::fclose(file_);
    file_ = nullptr;
    async_ = false;
    ++generation_;

    const std::string path = file->path().string();
    std::FILE* f = nullptr;
    if (read) {
        f = std::fopen(path.c_str(), "rb");
    } else if (write) {
        f = std::fopen(path.c_str(), "wb");
    } else if (append) {
        f = std::fopen(path.c_str(), "ab");
    } else {
        // "r+b" keeps the contents but needs an existing file; "w+b" creates one but would empty
        // it, so it comes second.
        f = std::fopen(path.c_str(), "r+b");
        if (!f) f = std::fopen(path.c_str(), "w+b");
    }
    if (!f) {
        if (read && !file->exists()) throw IOError(u"Error #3003: File or directory does not exist.", 3003);
        throw IOError(u"Error #3001: File or directory access denied.", 3001);
    }
    uint64_t size = 0;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        // ftell gives a negative value on failure, which leaves the size at 0.
        const long end = std::ftell(f);
        if (end > 0) size = static_cast<uint64_t>(end);
    }
    file_ = f;
    target_ = file;
    readable_ = read || update;
    writable_ = !read;
    size_ = size;
    // Appending to a file of 120 bytes starts at position 120; the other modes start at 0.
    position_ = append ? size : 0;
}

void FileStream::openAsync(const std::shared_ptr<File>& file, std::u16string_view mode) {
    if (!file) throw errors::nullParameter(u"file");
    if (mode != FileMode::WRITE && mode != FileMode::APPEND)
        throw errors::notAcceptedValue(u"fileMode");
    file->checkWritable();
    if (file_) std::fclose(file_);
    file_ = nullptr;
    ++generation_;  // work still queued for an earlier stream is dropped
    async_ = true;
    asyncAppend_ = mode == FileMode::APPEND;
    // Clearing workScheduled_ matters when a task of the earlier stream is still queued: that task
    // will do nothing, so this stream must be able to post its own.
    asyncOpened_ = asyncFailed_ = closeRequested_ = workScheduled_ = false;
    utils::Bytes().swap(pending_);
    target_ = file;
    readable_ = false;
    writable_ = true;
    position_ = size_ = 0;
    // Posted even before there is data, so that the file is created or emptied, and a failure to
    // open is reported, without a single write.
    scheduleAsyncWork();
}

void FileStream::close() {
    if (async_) {
        // A second close, or one after a failure, does nothing, so no further event follows.
        if (closeRequested_ || asyncFailed_) return;
        closeRequested_ = true;
        scheduleAsyncWork();
        return;
    }
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    readable_ = writable_ = false;
}

// The comparison comes first because the unsigned subtraction would wrap for a position past the
// end. With 5368709120 bytes left, the result is capped at 4294967295.
uint32_t FileStream::bytesAvailable() const {
    if (!file_ || !readable_ || position_ >= size_) return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(size_ - position_, std::numeric_limits<uint32_t>::max()));
}

// Ignored for asynchronous streams, whose position only counts the bytes given to them. The value
// is not checked against the size.
void FileStream::setPosition(uint32_t position) {
    if (!async_) position_ = position;
}

// An asynchronous stream accepts writes before its file is open, so its flags decide and not
// file_. Reading from one always fails here, as readable_ is false.
void FileStream::requireOpen(bool forWriting) const {
    if (async_ && forWriting) {
        if (closeRequested_ || asyncFailed_) throw notOpen();
        return;
    }
    if (!file_ || (forWriting ? !writable_ : !readable_)) throw notOpen();
}

void FileStream::readBytes(utils::ByteArray& target, uint32_t offset, uint32_t length) {
    requireOpen(false);
    // Zero means all that is left; at the end of the file the call returns without touching the
    // target.
    if (length == 0) length = bytesAvailable();
    if (length > bytesAvailable()) throw errors::endOfFile();
    if (length == 0) return;
    // Added in 64 bits: offset 4294967290 plus length 10 is 4294967300, which is refused, where 32
    // bits would wrap to 4.
    const uint64_t end = uint64_t(offset) + length;
    if (end > std::numeric_limits<uint32_t>::max()) throw errors::indexOutOfBounds();
    if (end > target.length()) target.setLength(static_cast<uint32_t>(end));
    // C requires a reposition between writing and reading on an update stream, which this seek
    // provides. On failure position_ stays put, though the target may already have grown.
    if (!seekTo(file_, position_) || std::fread(target.mutableBytes().data() + offset, 1, length, file_) != length)
        throw ioFailed();
    position_ += length;
}

std::u16string FileStream::readUTFBytes(uint32_t length) {
    auto buffer = create<utils::ByteArray>();
    readBytes(*buffer, 0, length);
    return buffer->readUTFBytes(buffer->length());
}

// With 10 bytes in the source, offset 4 and length 0 write the last 6, offset 10 writes nothing,
// and offset 4 with length 7 is out of bounds.
void FileStream::writeBytes(const utils::ByteArray& source, uint32_t offset, uint32_t length) {
    const size_t size = source.length();
    if (offset > size) throw errors::indexOutOfBounds();
    if (length == 0) length = static_cast<uint32_t>(size - offset);
    if (uint64_t(offset) + length > size) throw errors::indexOutOfBounds();
    write(source.bytes().data() + offset, length);
}

void FileStream::writeUTFBytes(std::u16string_view text) {
    const std::string utf8 = toUtf8(text);
    write(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size());
}

void FileStream::write(const uint8_t* data, size_t size) {
    requireOpen(true);
    if (size == 0) return;
    if (async_) {
        // A private copy: the caller may change or drop its bytes at once.
        pending_.insert(pending_.end(), data, data + size);
        position_ += size;
        scheduleAsyncWork();
        return;
    }
    const bool append = !readable_ && position_ == size_;
    if ((!append && !seekTo(file_, position_)) || std::fwrite(data, 1, size, file_) != size) throw ioFailed();
    position_ += size;
    size_ = std::max(size_, position_);
}

// Posts at most one task at a time, so several writes in one turn share it. The task holds a weak
// reference and does nothing if the stream is gone or was opened again.
void FileStream::scheduleAsyncWork() {
    if (workScheduled_ || asyncFailed_) return;
    workScheduled_ = true;
    std::weak_ptr<FileStream> self = weakAs<FileStream>();
    const uint64_t generation = generation_;
    Player::current().post(
        [self, generation] {
            if (auto stream = self.lock(); stream && stream->generation_ == generation) stream->runAsyncWork();
        },
        self);
}

void FileStream::runAsyncWork() {
    auto keep = shared_from_this();
    // Cleared before any event is dispatched, so that a listener which opens the stream again can
    // post new work.
    workScheduled_ = false;
    if (asyncFailed_) return;
    if (!asyncOpened_) {
        file_ = std::fopen(target_->path().string().c_str(), asyncAppend_ ? "ab" : "wb");
        if (!file_) return failAsync();
        asyncOpened_ = true;
    }
    if (!pending_.empty()) {
        const bool ok = std::fwrite(pending_.data(), 1, pending_.size(), file_) == pending_.size();
        utils::Bytes().swap(pending_);
        if (!ok) return failAsync();
    }
    if (!closeRequested_) return;
    const bool closed = std::fclose(file_) == 0;
    // State is settled before the event, so a "close" listener may open this object again. file_
    // is cleared at once because fclose ends the stream even when it fails, and failAsync would
    // close it a second time.
    file_ = nullptr;
    async_ = false;
    writable_ = false;
    if (!closed) {
        async_ = true;  // stays an asynchronous stream that failed
        return failAsync();
    }
    events::Event e(events::Event::CLOSE);
    dispatchEvent(e);
}

// async_ stays true, so later writes throw and close() stays silent until the next open. The flags
// and the buffer are settled before dispatching, as a listener may open the stream again.
void FileStream::failAsync() {
    asyncFailed_ = true;
    if (file_) std::fclose(file_);
    file_ = nullptr;
    utils::Bytes().swap(pending_);
    events::IOErrorEvent e(events::IOErrorEvent::IO_ERROR, false, false, u"Error #2038: File I/O Error.", 2038);
    dispatchEvent(e);
}

namespace {

utils::ByteArray& bytesArg(std::span<const Value> args) {
    auto b = args.empty() ? nullptr : args[0].as<utils::ByteArray>();
    if (!b) throw errors::nullParameter(u"bytes");
    return *b;
}

// A missing argument becomes 0, which readBytes and writeBytes take as offset 0 or "all the rest".
uint32_t uintArg(std::span<const Value> args, size_t i) {
    return i < args.size() ? args[i].toUint32() : 0;
}

const auto registration =
    Registration<FileStream>(u"flash.filesystem.FileStream", u"flash.events.EventDispatcher")
        .method(u"open", &FileStream::open)
        .method(u"openAsync", &FileStream::openAsync)
        .method(u"close", &FileStream::close)
        .getter(u"bytesAvailable", &FileStream::bytesAvailable)
        .accessor(u"position", &FileStream::position, &FileStream::setPosition)
        .rawMethod(u"readBytes",
                   [](FileStream& s, std::span<const Value> args) {
                       s.readBytes(bytesArg(args), uintArg(args, 1), uintArg(args, 2));
                       return Value();
                   })
        .method(u"readUTFBytes", &FileStream::readUTFBytes)
        .rawMethod(u"writeBytes",
                   [](FileStream& s, std::span<const Value> args) {
                       s.writeBytes(bytesArg(args), uintArg(args, 1), uintArg(args, 2));
                       return Value();
                   })
        .method(u"writeUTFBytes", &FileStream::writeUTFBytes);

}  // namespace

}  // namespace flash::filesystem
