/*
 * Defines an avatar's classes in one domain shared by all avatars and answers each request with a
 * single "complete" that carries the record and no object. loadFromBytes splits the file into
 * header values and a movie, then starts a runtime load that is noted by url, so a request that
 * comes meanwhile listens to the same runtime loader. Success and failure both pass through
 * leaveLoad, which drops the movie and the note, and end in announce. Context and table are shared
 * by all instances, so clearDomainResource has to end the waiting requests itself.
 */
#include "com/jostrel/loader/DomainResourceLoad.h"

#include <unordered_map>
#include <vector>

#include "com/jostrel/loader/AvatarResourceFile.h"
#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/LoaderHeaderList.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loaderii/LoaderEventII.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/utils/StringUtils.h"
#include "edition/ResetRegistry.h"
#include "flash/core/CaseMapping.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/SecurityErrorEvent.h"

namespace com::jostrel::loader {
namespace {

using flash::Value;
using flash::events::Event;

// One runtime load of an avatar movie and the avatar loaders that wait for it.
struct LoadUnderWay {
    std::shared_ptr<flash::display::Loader> loader;
    // Weak, so the table keeps no waiting object alive; clearDomainResource skips those that are
    // gone.
    std::vector<std::weak_ptr<DomainResourceLoad>> loads;
};

edition::PreloaderStatic<std::shared_ptr<flash::system::LoaderContext>> avatarContext;
edition::PreloaderStatic<std::unordered_map<std::u16string, LoadUnderWay>> loaderList;

// As a child, the domain sees the framework's classes, while replacing it drops the avatar classes
// alone.
std::shared_ptr<flash::system::LoaderContext> newAvatarContext() {
    return flash::create<flash::system::LoaderContext>(
        false, std::make_shared<flash::system::ApplicationDomain>(DisplayLoader::frameworkDomain()));
}

}  // namespace

bool DomainResourceLoad::hasDomainResource(std::u16string_view address) {
    const auto domain = loaderContext()->applicationDomain;
    return domain && domain->hasDefinition(getPackageName(address) + u"S_0_0");
}

std::u16string DomainResourceLoad::getPackageName(std::u16string_view address) {
    // "res/Hat/Show.bswf" gives "asset.hat_show.", and hasDomainResource then looks for
    // "asset.hat_show.S_0_0".
    const std::u16string lower = flash::toLowerCase(address);
    return u"asset." + utils::StringUtils::substrLastFolder(lower) + u"_" + utils::StringUtils::substrBswfName(lower) +
           u".";
}

void DomainResourceLoad::clearDomainResource() {
    // The table is emptied and the context replaced before the first request is told: a listener
    // that asks again at once then starts a new load in the new domain and does not disturb the
    // loops below.
    const auto stopped = std::move(*loaderList);
    loaderList->clear();
    avatarContext = newAvatarContext();
    for (const auto& [url, load] : stopped)
        if (load.loader) load.loader->unloadAndStop(false);
    // A stopped load sends nothing: its requests end here, without content.
    for (const auto& [url, load] : stopped) {
        for (const auto& waiting : load.loads) {
            const auto avatar = waiting.lock();
            if (!avatar) continue;
            // Needs _tempLoad to find the dispatcher, so it comes before the reset.
            avatar->stopListening();
            avatar->_tempLoad.reset();
            avatar->announce();
        }
    }
}

std::shared_ptr<flash::system::LoaderContext> DomainResourceLoad::loaderContext() {
    if (!*avatarContext) avatarContext = newAvatarContext();
    return *avatarContext;
}

void DomainResourceLoad::setLoaderContext(std::shared_ptr<flash::system::LoaderContext> context) {
    avatarContext = std::move(context);
}

void DomainResourceLoad::loadFromBytes(const Bytes& bytes, const Info& record) {
    _data = bytes;
    info = record;
    _url = record ? record->url() : std::u16string();
    // A joined request never reads its own bytes: the first one has already recorded the header
    // and started the movie.
    if (const auto joined = loaderList->find(_url); joined != loaderList->end()) {
        _tempLoad = joined->second.loader;
        joined->second.loads.push_back(weakAs<DomainResourceLoad>());
        listen(_tempLoad);
        return;
    }
    // Missing or unreadable bytes end the request without marking the url as failed, unlike a
    // failed runtime load.
    const auto file = bytes ? AvatarResourceFile::read(bytes->view()) : std::nullopt;
    if (!file) return announce();
    // Recorded before the movie is looked at, so a file with an empty movie still gives its header
    // values.
    LoaderHeaderList::avatarShowNamePos()->set(Value(_url), Value(file->header));
    if (file->movie->length() == 0) return announce();
    swfBytes = file->movie;

    const auto context = loaderContext();
    // Set on each load, because setLoaderContext may have put another context in place.
    context->allowCodeImport = true;
    _tempLoad = flash::create<flash::display::Loader>();
    // Listeners and table entry are in place before loadBytes, so an end reported during that call
    // would find both.
    listen(_tempLoad);
    (*loaderList)[_url] = LoadUnderWay{_tempLoad, {weakAs<DomainResourceLoad>()}};
    try {
        _tempLoad->loadBytes(DisplayLoader::lofix(*_tempLoad, swfBytes), context);
    } catch (const flash::Error&) {
        // The handler ignores the event's content; a throw simply takes the same way out as a
        // reported error.
        Event failed(flash::events::IOErrorEvent::IO_ERROR);
        __onLoadError(failed);
    }
}

void DomainResourceLoad::listen(const std::shared_ptr<flash::display::Loader>& loader) {
    auto loaded = loader->contentLoaderInfo();
    loaded->addEventListener(Event::COMPLETE, this, &DomainResourceLoad::__onContentLoadComplete);
    loaded->addEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &DomainResourceLoad::__onLoadError);
    loaded->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &DomainResourceLoad::__onLoadError);
}

void DomainResourceLoad::stopListening() {
    if (!_tempLoad) return;
    auto loaded = _tempLoad->contentLoaderInfo();
    loaded->removeEventListener(Event::COMPLETE, this, &DomainResourceLoad::__onContentLoadComplete);
    loaded->removeEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &DomainResourceLoad::__onLoadError);
    loaded->removeEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &DomainResourceLoad::__onLoadError);
}

// The movie is unloaded and stopped once loaded; its classes stay defined in the avatar domain.
void DomainResourceLoad::leaveLoad() {
    const auto loader = _tempLoad;
    stopListening();
    if (loader) loader->unloadAndStop(false);
    // When several requests share a loader, the first to finish removes the entry, and its
    // listener may already have started a new load of this url. The comparison keeps that newer
    // entry.
    if (const auto entry = loaderList->find(_url); entry != loaderList->end() && entry->second.loader == loader)
        loaderList->erase(entry);
    _tempLoad.reset();
}

void DomainResourceLoad::__onContentLoadComplete(Event&) {
    // Whoever hears "complete" may drop the last other reference to this object while announce is
    // still running.
    const auto keep = sharedAs<DomainResourceLoad>();
    leaveLoad();
    announce();
}

void DomainResourceLoad::__onLoadError(Event&) {
    const auto keep = sharedAs<DomainResourceLoad>();
    leaveLoad();
    // Marked before announce, under the key form the queue uses, so a listener that asks again is
    // answered at once without content.
    LoaderManagerII::instance()->markFailed(ui::ComponentSetting::getMD5FilePathByUrl(_url));
    announce();
}

void DomainResourceLoad::announce() {
    if (_announced) return;
    _announced = true;
    const auto keep = sharedAs<DomainResourceLoad>();
    loaderii::LoaderEventII event(loaderii::LoaderEventII::COMPLETE, info, flash::null);
    dispatchEvent(event);
}

void DomainResourceLoad::dispose() {
    if (swfBytes) swfBytes->clear();
    swfBytes.reset();
    if (_tempLoad) {
        stopListening();
        _tempLoad->unloadAndStop(false);
    }
    _tempLoad.reset();
    _data.reset();
    info.reset();
}

namespace {
const auto registration =
    flash::Registration<DomainResourceLoad>(u"com.jostrel.loader.DomainResourceLoad", u"flash.events.EventDispatcher",
                                            "preloader")
        .constructor<>()
        .constant(u"B_SWF", Value(DomainResourceLoad::B_SWF))
        .staticMethod(u"hasDomainResource", &DomainResourceLoad::hasDomainResource)
        .staticMethod(u"getPackageName", &DomainResourceLoad::getPackageName)
        .staticMethod(u"clearDomainResource", &DomainResourceLoad::clearDomainResource)
        .staticAccessor(u"loaderContext", &DomainResourceLoad::loaderContext, &DomainResourceLoad::setLoaderContext)
        .method(u"loadFromBytes", &DomainResourceLoad::loadFromBytes)
        .method(u"dispose", &DomainResourceLoad::dispose)
        .field(u"info", &DomainResourceLoad::info);
}  // namespace

}  // namespace com::jostrel::loader
