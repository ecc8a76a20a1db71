/*
 * Waits for its first frame, then writes an empty movie and hands it to an inner loader through
 * the operation named in this movie's own pool. The call is logged in EditionRecord, and the INIT
 * event of the inner load later adds the domain to that same entry.
 */
#include "standin/edition/ModuleMovie.h"

#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/LoaderInfo.h"
#include "flash/swf/MovieDefinition.h"
#include "flash/swf/MovieWriter.h"
#include "standin/edition/EditionMovie.h"
#include "standin/edition/EditionRecord.h"

namespace standin {

using flash::events::Event;

namespace {
// Where the module's code keeps the name of the loader operation it calls.
constexpr uint32_t kLoadOperation = 1;
}  // namespace

void ModuleMovie::initialize() {
    Sprite::initialize();
    addEventListener(Event::ENTER_FRAME, this, &ModuleMovie::onFirstFrame);
}

void ModuleMovie::onFirstFrame(Event&) {
    // One load per movie: left in place, the listener would start another on the next frame.
    removeEventListener(Event::ENTER_FRAME, this, &ModuleMovie::onFirstFrame);
    EditionRecord& record = EditionRecord::last();
    const auto info = flash::display::LoaderInfo::of(*this);
    const auto movie = info ? info->movie() : nullptr;
    const std::u16string* name = movie ? movie->poolString(kLoadOperation) : nullptr;
    if (!name) {
        record.problems.push_back(u"module without its pool");
        return;
    }
    flash::swf::Movie art;
    art.header.version = 10;
    const auto bytes = flash::utils::ByteArray::fromBytes(flash::swf::MovieWriter::write(art));
    inner_ = flash::create<flash::display::Loader>();
    inner_->contentLoaderInfo()->addEventListener(Event::INIT, this, &ModuleMovie::onInnerInit);
    addChild(inner_);
    // Kept as an index, since a reference could dangle once the vector grows. The entry is made
    // before the call, so an operation that throws still leaves its name there, with a null
    // domain.
    call_ = record.moduleCalls.size();
    record.moduleCalls.push_back({*name, nullptr});
    try {
        const flash::Value args[] = {flash::Value(bytes)};
        movie->callByPool(*inner_, kLoadOperation, args);
    } catch (const flash::Error& e) {
        record.problems.push_back(*name + u": " + e.message());
    }
}

void ModuleMovie::onInnerInit(Event&) {
    EditionRecord& record = EditionRecord::last();
    // The record may have been reset between the call and INIT, which leaves the index past the
    // end.
    if (call_ < record.moduleCalls.size()) record.moduleCalls[call_].domain = inner_->contentLoaderInfo()->applicationDomain();
}

const auto registration =
    flash::Registration<ModuleMovie>(u"standin.edition.ModuleMovie", u"flash.display.Sprite", EditionMovie::LIBRARY);

}  // namespace standin
