#include "standin/edition/EditionMovie.h"

#include "flash/core/Registration.h"
#include "flash/display/LoaderInfo.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/URLRequest.h"
#include "flash/swf/MovieDefinition.h"
#include "flash/system/LoaderContext.h"
#include "standin/edition/EditionRecord.h"

namespace standin {

using flash::events::Event;

void EditionMovie::initialize() {
    Sprite::initialize();
    // The movie's record is complete once its first frame runs.
    addEventListener(Event::ENTER_FRAME, this, &EditionMovie::onFirstFrame);
}

void EditionMovie::onFirstFrame(Event&) {
    removeEventListener(Event::ENTER_FRAME, this, &EditionMovie::onFirstFrame);
    EditionRecord& record = EditionRecord::last();
    record = EditionRecord();
    const auto info = flash::display::LoaderInfo::of(*this);
    if (!info) {
        record.problems.push_back(u"no movie record");
        return;
    }
    if (const auto movie = info->movie())
        if (const auto* name = movie->poolString(1)) record.edition = *name;
    std::u16string base;
    if (const auto params = info->parameters()) {
        for (const auto& [name, value] : params->dynamicProperties()) {
            record.parameters.emplace_back(name, value.toString());
            if (name == u"base") base = value.toString();
        }
    }
    download_ = flash::create<flash::net::URLLoader>();
    download_->setDataFormat(u"binary");
    download_->addEventListener(Event::COMPLETE, this, &EditionMovie::onModule);
    download_->addEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &EditionMovie::onModuleFailed);
    download_->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &EditionMovie::onModuleFailed);
    download_->load(flash::create<flash::net::URLRequest>(base + u"module.swf"));
}

void EditionMovie::onModuleFailed(Event& event) {
    EditionRecord::last().problems.push_back(u"module.swf: " + event.type());
}

void EditionMovie::onModule(Event&) {
    const auto bytes = download_->bytes();
    if (!bytes) return onModuleFailed(*flash::create<Event>(u"empty"));
    loadModule(bytes);
}

void EditionMovie::loadModule(const std::shared_ptr<flash::utils::ByteArray>& bytes) {
    const auto own = flash::display::LoaderInfo::of(*this);
    const auto context = [&] {
        auto c = flash::create<flash::system::LoaderContext>(
            false, std::make_shared<flash::system::ApplicationDomain>(own ? own->applicationDomain() : nullptr));
        c->allowCodeImport = true;
        return c;
    };
    // As the game's queue does: the host's patch hook when the loader class has one, else as it came.
    patched_ = flash::create<flash::display::Loader>();
    std::shared_ptr<flash::utils::ByteArray> fixed = bytes;
    if (patched_->hasProperty(u"__lofix")) {
        const flash::Value arg[] = {flash::Value(bytes->clone())};
        if (auto out = patched_->callProperty(u"__lofix", arg).as<flash::utils::ByteArray>()) fixed = out;
    } else {
        EditionRecord::last().problems.push_back(u"no __lofix hook");
    }
    addChild(patched_);
    patched_->loadBytes(fixed, context());

    unpatched_ = flash::create<flash::display::Loader>();
    addChild(unpatched_);
    unpatched_->loadBytes(bytes->clone(), context());
}

const auto registration =
    flash::Registration<EditionMovie>(u"standin.edition.EditionMovie", u"flash.display.Sprite", EditionMovie::LIBRARY);

}  // namespace standin
