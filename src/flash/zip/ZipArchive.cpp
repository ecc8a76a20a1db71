/*
 * Unpacks a whole ZIP archive from memory through libzip, entry by entry. Each entry's record is
 * checked against the limits before its buffer is allocated, then its data is read and its length
 * compared with the stated one. The first failure throws an IOError, so a caller gets every entry
 * or none. On an object, loadBytes keeps the result and posts the "complete" event to the player's
 * loop.
 */
#include "flash/zip/ZipArchive.h"

#include <zip.h>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/events/Event.h"

namespace flash::zip {
namespace {

[[noreturn]] void damaged(const std::u16string& why) {
    throw IOError(u"Error #2124: The archive cannot be read: " + why, 2124);
}

// Releases the handle on every way out of read, exceptions included. zip_discard closes it without
// writing anything.
struct Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip) zip_discard(zip);
    }
};

struct EntryFile {
    zip_file_t* file = nullptr;
    ~EntryFile() {
        if (file) zip_fclose(file);
    }
};

}  // namespace

std::vector<ZipEntry> ZipArchive::read(std::span<const uint8_t> bytes, const Limits& limits) {
    // Shorter than the end record: libzip would take it for a new, empty archive.
    constexpr size_t kEndRecordBytes = 22;
    if (bytes.size() < kEndRecordBytes) damaged(u"too short");
    zip_error_t error;
    zip_error_init(&error);
    // The source only reads the caller's buffer, which outlives the archive handle below.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        damaged(u"no memory");
    }
    Archive archive;
    archive.zip = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive.zip) {
        // A successful open takes over the source, but a failed one leaves it with the caller, so
        // it is freed only on this path.
        zip_source_free(source);
        // The message belongs to the error object, so it is copied before zip_error_fini releases
        // it.
        const std::u16string why = fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        damaged(why);
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive.zip, 0);
    if (count < 0) damaged(u"no directory");
    if (static_cast<uint64_t>(count) > limits.maxEntries) damaged(u"too many entries");

    std::vector<ZipEntry> entries;
    entries.reserve(static_cast<size_t>(count));
    size_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.zip, i, ZIP_FL_ENC_GUESS, &st) != 0) damaged(u"unreadable entry");
        const zip_uint64_t wanted = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        if ((st.valid & wanted) != wanted) damaged(u"incomplete entry record");
        if (st.encryption_method != ZIP_EM_NONE) damaged(u"encrypted entry");
        if (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE) damaged(u"unsupported compression");
        // total never exceeds maxTotalBytes, so the subtraction cannot wrap, whereas adding
        // st.size to total could. With a total limit of 100 and 90 already read, an entry of 11 is
        // refused.
        if (st.size > limits.maxEntryBytes || st.size > limits.maxTotalBytes - total) damaged(u"entry too large");

        ZipEntry entry;
        entry.name = fromUtf8(st.name);
        entry.isDirectory = !entry.name.empty() && entry.name.back() == u'/';
        utils::Bytes data(static_cast<size_t>(st.size));
        // Declared inside the loop, so each entry is closed before the next is opened and before
        // the archive itself is discarded.
        EntryFile file;
        file.file = zip_fopen_index(archive.zip, i, 0);
        if (!file.file) damaged(u"unreadable entry");
        // Read the size the archive states and one byte more: a stream that holds more lies.
        size_t got = 0;
        for (;;) {
            uint8_t probe;
            // Once the buffer is full, reads go to the probe byte. With 3 bytes stated and 5 in
            // the stream, the first 3 fill data and the next read returns 1, which is refused. An
            // entry of size 0 starts with the probe at once.
            uint8_t* into = got < data.size() ? data.data() + got : &probe;
            const size_t room = got < data.size() ? data.size() - got : 1;
            const zip_int64_t n = zip_fread(file.file, into, room);
            if (n < 0) damaged(u"damaged entry data");
            if (n == 0) break;
            if (got >= data.size()) damaged(u"entry larger than stated");
            got += static_cast<size_t>(n);
        }
        if (got != data.size()) damaged(u"entry smaller than stated");
        total += data.size();
        entry.data = utils::ByteArray::fromBytes(std::move(data));
        entries.push_back(std::move(entry));
    }
    return entries;
}

void ZipArchive::loadBytes(const utils::ByteArray& archive) {
    // When read throws, entries_ keeps its earlier contents and no event is posted.
    entries_ = read(archive.view(), limits_);
    // The queued task holds only a weak reference, so a pending event does not keep the archive
    // alive; if it has gone by then, nothing is dispatched.
    std::weak_ptr<ZipArchive> self = weakAs<ZipArchive>();
    Player::current().post(
        [self] {
            if (auto archive = self.lock()) {
                events::Event complete(events::Event::COMPLETE);
                archive->dispatchEvent(complete);
            }
        },
        self);
}

}  // namespace flash::zip
