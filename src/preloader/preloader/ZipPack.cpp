/*
 * Reads a ZIP archive held in memory into a list of XML documents and reports once through the
 * done or the failed callback. unpack starts the archive reader, whose COMPLETE event leads to the
 * handler that parses the entries. Both ends call drop first, then move their callback into a
 * local, as it may destroy the pack.
 */
#include "preloader/ZipPack.h"

#include "flash/core/Error.h"
#include "flash/events/Event.h"

namespace preloader {

ZipPack::~ZipPack() {
    // The listener captures a bare this, so it has to go before the pack does.
    drop();
}

void ZipPack::unpack(const std::shared_ptr<flash::utils::ByteArray>& body, Done done, Failed failed) {
    drop();
    done_ = std::move(done);
    failed_ = std::move(failed);
    if (!body) return fail(u"The UI pack came without content.");
    zip_ = flash::create<flash::zip::ZipArchive>();
    onComplete_ = zip_->addEventListener(flash::events::Event::COMPLETE, [this](flash::events::Event&) { __onZipParaComplete(); });
    try {
        zip_->loadBytes(*body);
    } catch (const flash::Error& e) {
        fail(e.message());
    }
}

void ZipPack::__onZipParaComplete() {
    Documents documents;
    try {
        for (const auto& entry : zip_->entries()) {
            if (entry.isDirectory) continue;
            // Rewinds the entry, so that length() bytes cover it from its start.
            entry.data->setPosition(0);
            if (auto xml = document(entry.data->readUTFBytes(entry.data->length()))) documents.push_back(std::move(xml));
        }
    } catch (const flash::Error& e) {
        return fail(e.message());
    }
    drop();
    // The caller may let the pack go in its callback.
    const Done done = std::move(done_);
    done(std::move(documents));
}

void ZipPack::fail(const std::u16string& why) {
    drop();
    const Failed failed = std::move(failed_);
    failed(why);
}

void ZipPack::drop() {
    if (zip_ && onComplete_) zip_->removeEventListener(flash::events::Event::COMPLETE, onComplete_);
    zip_.reset();
    onComplete_ = 0;
}

}  // namespace preloader
