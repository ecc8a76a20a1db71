/*
 * On its first frame the movie writes its own data into the shared record, then downloads two
 * modules from its base address. The first module is loaded twice, once through the patch hook and
 * once as it came, into separate domains. The client module goes into the movie's own domain, and
 * when it has initialized, its start-up loader is found by name and started. The failures handled
 * here are added to the record's problems, so the record shows how far the run got.
 */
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

namespace {
// Where the edition's code keeps the name of the loader operation of its code-module load.
constexpr uint32_t kModuleLoadOperation = 2;
}  // namespace

void EditionMovie::initialize() {
    Sprite::initialize();
    // The movie's record is complete once its first frame runs.
    addEventListener(Event::ENTER_FRAME, this, &EditionMovie::onFirstFrame);
}

void EditionMovie::onFirstFrame(Event&) {
    // Without this the handler would run again on the next frame, wipe the record and start the
    // downloads anew.
    removeEventListener(Event::ENTER_FRAME, this, &EditionMovie::onFirstFrame);
    EditionRecord& record = EditionRecord::last();
    // Cleared before the downloads start, since their handlers append to this same record.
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
    // The address is joined as it stands, so a base must bring its own closing slash: "app/" gives
    // "app/module.swf". Without a base parameter the bare file name is used.
    download_ = download(base + u"module.swf", &EditionMovie::onModule, &EditionMovie::onModuleFailed);
    clientDownload_ = download(base + CLIENT_MODULE, &EditionMovie::onClientModule, &EditionMovie::onClientFailed);
}

// The listeners are added before load(), so that no event is missed. The caller keeps the returned
// loader in a member, where the completion handler reads the bytes from.
std::shared_ptr<flash::net::URLLoader> EditionMovie::download(const std::u16string& address, void (EditionMovie::*done)(Event&),
                                                              void (EditionMovie::*failed)(Event&)) {
    auto loader = flash::create<flash::net::URLLoader>();
    loader->setDataFormat(u"binary");
    loader->addEventListener(Event::COMPLETE, this, done);
    loader->addEventListener(flash::events::IOErrorEvent::IO_ERROR, this, failed);
    loader->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, failed);
    loader->load(flash::create<flash::net::URLRequest>(address));
    return loader;
}

std::shared_ptr<flash::utils::ByteArray> EditionMovie::throughPatchHook(flash::display::Loader& loader,
                                                                        const std::shared_ptr<flash::utils::ByteArray>& bytes) {
    if (!loader.hasProperty(u"__lofix")) {
        EditionRecord::last().problems.push_back(u"no __lofix hook");
        return bytes;
    }
    // The hook gets a clone, so it may change the bytes in place without touching the caller's,
    // which loadModule() loads a second time unpatched. A result that is not a byte array is
    // passed over for the original bytes.
    const flash::Value arg[] = {flash::Value(bytes->clone())};
    if (auto out = loader.callProperty(u"__lofix", arg).as<flash::utils::ByteArray>()) return out;
    return bytes;
}

void EditionMovie::onModuleFailed(Event& event) {
    EditionRecord::last().problems.push_back(u"module.swf: " + event.type());
}

void EditionMovie::onModule(Event&) {
    const auto bytes = download_->bytes();
    // An empty download takes the same path as a failed one, through a made-up event whose type
    // becomes the message: "module.swf: empty".
    if (!bytes) return onModuleFailed(*flash::create<Event>(u"empty"));
    loadModule(bytes);
}

void EditionMovie::loadModule(const std::shared_ptr<flash::utils::ByteArray>& bytes) {
    const auto own = flash::display::LoaderInfo::of(*this);
    // Makes a new context and a new child domain per call, so the two loads of the same module
    // define their classes apart from each other.
    const auto context = [&] {
        auto c = flash::create<flash::system::LoaderContext>(
            false, std::make_shared<flash::system::ApplicationDomain>(own ? own->applicationDomain() : nullptr));
        c->allowCodeImport = true;
        return c;
    };
    // As the game's queue does: the host's patch hook when the loader class has one, else as it came.
    patched_ = flash::create<flash::display::Loader>();
    const auto fixed = throughPatchHook(*patched_, bytes);
    addChild(patched_);
    patched_->loadBytes(fixed, context());

    unpatched_ = flash::create<flash::display::Loader>();
    addChild(unpatched_);
    // Without a hook the first load was given this very array, so the second gets a copy of its
    // own.
    unpatched_->loadBytes(bytes->clone(), context());
}

void EditionMovie::onClientFailed(Event& event) {
    EditionRecord::last().problems.push_back(std::u16string(CLIENT_MODULE) + u": " + event.type());
}

void EditionMovie::onClientModule(Event&) {
    const auto bytes = clientDownload_->bytes();
    const auto own = flash::display::LoaderInfo::of(*this);
    const auto movie = own ? own->movie() : nullptr;
    // The movie record is needed as well as the bytes, because the load below is called through
    // its pool.
    if (!bytes || !movie) return onClientFailed(*flash::create<Event>(u"empty"));
    // The code-module load: the patch hook, then the load by the name the edition's pool holds
    // ("loadByteZ" in an edition stored ready to run) into the preloader's own domain, so that
    // the client's classes are found by name there.
    client_ = flash::create<flash::display::Loader>();
    const auto info = client_->contentLoaderInfo();
    // Subscribed before the load begins; the client is started from the init event.
    info->addEventListener(Event::INIT, this, &EditionMovie::onClientInit);
    info->addEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &EditionMovie::onClientFailed);
    info->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &EditionMovie::onClientFailed);
    auto context = flash::create<flash::system::LoaderContext>(false, own->applicationDomain());
    context->allowCodeImport = true;
    // A load that throws outright raises no error event, so its message is recorded here.
    try {
        const flash::Value args[] = {flash::Value(throughPatchHook(*client_, bytes)), flash::Value(context)};
        movie->callByPool(*client_, kModuleLoadOperation, args);
    } catch (const flash::Error& e) {
        EditionRecord::last().problems.push_back(std::u16string(CLIENT_MODULE) + u": " + e.message());
    }
}

void EditionMovie::onClientInit(Event&) {
    EditionRecord& record = EditionRecord::last();
    const auto domain = client_->contentLoaderInfo()->applicationDomain();
    // Stored before the checks, so that the record has the domain even if the start fails.
    record.clientDomain = domain;
    // As the launcher starts the client: the start-up loader's instance, found by name, with its
    // events subscribed before it starts.
    try {
        if (!domain || !domain->hasDefinition(STARTUP_LOADER_CLASS)) {
            record.problems.push_back(std::u16string(u"no ") + STARTUP_LOADER_CLASS);
            return;
        }
        const auto loader = domain->getDefinition(STARTUP_LOADER_CLASS)->getProperty(u"instance").as<flash::events::EventDispatcher>();
        if (!loader) {
            record.problems.push_back(u"no start-up loader instance");
            return;
        }
        loader->addEventListener(CORE_UI_READY, this, &EditionMovie::onClientEvent);
        loader->addEventListener(CORE_READY, this, &EditionMovie::onClientEvent);
        const auto own = flash::display::LoaderInfo::of(*this);
        // The movie's own parameters are passed on to the client, or null when the movie has no
        // loader record.
        const flash::Value args[] = {own ? flash::Value(own->parameters()) : flash::Value(flash::null), flash::Value(flash::null),
                                     flash::Value(true)};
        loader->callProperty(u"start", args);
        // Added after start() returns, so an event raised during that call stands before "started"
        // in the list.
        record.client.push_back(u"started");
    } catch (const flash::Error& e) {
        record.problems.push_back(u"client start: " + e.message());
    }
}

void EditionMovie::onClientEvent(Event& event) {
    // Types are appended as they arrive, so the list also shows the order of the client's events.
    EditionRecord::last().client.push_back(event.type());
}

const auto registration =
    flash::Registration<EditionMovie>(u"standin.edition.EditionMovie", u"flash.display.Sprite", EditionMovie::LIBRARY);

}  // namespace standin
