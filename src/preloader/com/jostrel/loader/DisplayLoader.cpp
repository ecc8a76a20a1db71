/*
 * Turns bytes into a display object through a Flash Loader and reports the outcome in one COMPLETE
 * event. initialize attaches the listeners, loadFromBytes chooses the domain and starts the load,
 * and success and failure both end in announce. A failure is also a COMPLETE event, with a null
 * object, so a receiver must test the object. The framework context, the flags and the shared load
 * context are static and serve all loaders together.
 */
#include "com/jostrel/loader/DisplayLoader.h"

#include "com/jostrel/loaderii/HostHooks.h"
#include "com/jostrel/loaderii/LoaderEventII.h"
#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/AVM1Movie.h"
#include "flash/display/Bitmap.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Sprite.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/SecurityErrorEvent.h"

namespace com::jostrel::loader {
namespace {

using flash::Value;
using flash::events::Event;

const char16_t* const kClassName = u"com.jostrel.loader.DisplayLoader";

edition::PreloaderStatic<std::shared_ptr<flash::system::LoaderContext>> context;
edition::PreloaderStatic<bool> debug(false);
edition::PreloaderStatic<bool> oldres(false);
edition::PreloaderStatic<std::shared_ptr<flash::system::LoaderContext>> sharedDisplayContext;

void requireOldres() {
    edition::requireMember(edition::loader().displayLoaderHasIsOldres, kClassName, u"isOldres");
}

// A context with code import on a new child of the framework's domain.
std::shared_ptr<flash::system::LoaderContext> childContext() {
    // A child domain sees the framework's classes, while the classes that the loaded movie defines
    // stay out of the framework's own domain.
    auto made = flash::create<flash::system::LoaderContext>(
        false, std::make_shared<flash::system::ApplicationDomain>(DisplayLoader::frameworkDomain()));
    made->allowCodeImport = true;
    return made;
}

}  // namespace

std::shared_ptr<flash::system::LoaderContext> DisplayLoader::Context() {
    return *context;
}

void DisplayLoader::setContext(std::shared_ptr<flash::system::LoaderContext> value) {
    context = std::move(value);
}

bool DisplayLoader::isDebug() {
    return *debug;
}

void DisplayLoader::setIsDebug(bool value) {
    debug = value;
}

bool DisplayLoader::isOldres() {
    return *oldres;
}

void DisplayLoader::setIsOldres(bool value) {
    oldres = value;
}

// Made at the first call and then kept, so movies loaded with it put their classes into one
// domain. Its parent domain is fixed at that moment: a later setContext does not change it.
std::shared_ptr<flash::system::LoaderContext> DisplayLoader::tempContext() {
    if (!*sharedDisplayContext) {
        auto made = childContext();
        // Never shown: loaded objects wait here until a caller places them.
        made->requestedContentParent = flash::create<flash::display::Sprite>();
        sharedDisplayContext = made;
    }
    return *sharedDisplayContext;
}

// Falls back to the current domain while no context is set, or when the context names no domain.
std::shared_ptr<flash::system::ApplicationDomain> DisplayLoader::frameworkDomain() {
    const auto& modules = *context;
    if (modules && modules->applicationDomain) return modules->applicationDomain;
    return flash::system::ApplicationDomain::currentDomain();
}

// The host may supply a __lofix hook that returns other bytes to load. Without a hook, or when its
// result is not a ByteArray, the bytes go on unchanged.
DisplayLoader::Bytes DisplayLoader::lofix(flash::display::Loader& loader, const Bytes& bytes) {
    if (const auto fixed = loaderii::HostHooks::call(loader, u"__lofix", {Value(bytes)}))
        if (auto patched = fixed->as<flash::utils::ByteArray>()) return patched;
    return bytes;
}

void DisplayLoader::initialize() {
    EventDispatcher::initialize();
    _displayLoader = flash::create<flash::display::Loader>();
    // Flash sends load events from contentLoaderInfo and not from the Loader itself, so the
    // listeners belong there.
    auto loaded = _displayLoader->contentLoaderInfo();
    loaded->addEventListener(Event::COMPLETE, this, &DisplayLoader::__onContentLoadComplete);
    loaded->addEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &DisplayLoader::__onLoadError);
    loaded->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &DisplayLoader::__onLoadError);
}

// The info plays no part in the load; it is kept for the COMPLETE event and for marking the
// content.
void DisplayLoader::loadFromBytes(const Bytes& bytes, const Info& info) {
    _info = info;
    // Earlier reads may have moved the position, so it goes back to the first byte before the hook
    // and the loader get the array.
    if (bytes) bytes->setPosition(0);
    // With one shared domain _currDomain is not set. Otherwise each load gets a domain of its own,
    // so that classes of the same name in two movies stay apart.
    if (edition::loader().displayLoadsShareOneDomain) return loadPatched(bytes, tempContext());
    auto made = childContext();
    _currDomain = made->applicationDomain;
    loadPatched(bytes, made);
}

void DisplayLoader::loadPatched(const Bytes& bytes, const std::shared_ptr<flash::system::LoaderContext>& with) {
    // Null bytes, or a load after dispose, are announced at once inside this call, so listeners
    // must be attached before loadFromBytes is called.
    if (!_displayLoader || !bytes) return announce(flash::null);
    try {
        _displayLoader->loadBytes(lofix(*_displayLoader, bytes), with);
    } catch (const flash::Error&) {
        // loadBytes can throw before any load event comes. Announcing null here keeps the receiver
        // from waiting forever, and also covers a flash::Error from the hook.
        announce(flash::null);
    }
}

void DisplayLoader::__onContentLoadComplete(Event&) {
    const auto root = _displayLoader ? _displayLoader->content() : nullptr;
    Value result = root ? Value(root) : Value(flash::null);
    if (std::dynamic_pointer_cast<flash::display::AVM1Movie>(root) && edition::loader().displayWrapsOlderMovies) {
        // The older movie offers nothing to hold on to: its loader goes inside a clip instead.
        result = flash::null;
        // What moves into the clip is the movie's parent, with the movie still inside it. Without
        // a parent the result stays null and is announced like a failure.
        if (auto* shownIn = root->parent()) {
            auto clip = flash::create<flash::display::MovieClip>();
            clip->addChild(shownIn->sharedAs<flash::display::DisplayObject>());
            result = Value(clip);
        }
    }
    announce(result);
}

void DisplayLoader::__onLoadError(Event&) {
    announce(flash::null);
}

void DisplayLoader::announce(const Value& object) {
    // Set before the dispatch, so an event that arrives meanwhile cannot announce again. None of
    // these methods clears it, so one DisplayLoader reports one load only.
    if (_announced) return;
    _announced = true;
    // The queue releases this loader from inside the event.
    const auto keep = sharedAs<DisplayLoader>();
    loaderii::LoaderEventII event(loaderii::LoaderEventII::COMPLETE, _info, object);
    dispatchEvent(event);
}

// Gives less than the event does: a clip as it is, a bitmap as its bitmap data, and null for any
// other root, even one that the event carried. Reading a clip also writes the info's URL value, or
// null without an info, into its biaoji property.
Value DisplayLoader::content() const {
    const auto root = _displayLoader ? _displayLoader->content() : nullptr;
    if (const auto clip = std::dynamic_pointer_cast<flash::display::MovieClip>(root)) {
        clip->setDynamic(u"biaoji", _info ? _info->urlValue() : Value(flash::null));
        return Value(clip);
    }
    if (const auto bitmap = std::dynamic_pointer_cast<flash::display::Bitmap>(root)) return Value(bitmap->bitmapData());
    return flash::null;
}

// The counterpart of initialize: it removes the same three listeners with the same handlers, so a
// change in one needs the same change in the other.
void DisplayLoader::stopListening() {
    if (!_displayLoader) return;
    auto loaded = _displayLoader->contentLoaderInfo();
    loaded->removeEventListener(Event::COMPLETE, this, &DisplayLoader::__onContentLoadComplete);
    loaded->removeEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &DisplayLoader::__onLoadError);
    loaded->removeEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &DisplayLoader::__onLoadError);
}

void DisplayLoader::dispose() {
    // Must come before the reset, because the listeners are reached through the loader. Nothing is
    // announced from here, so a load under way ends without an event.
    stopListening();
    _displayLoader.reset();
    _currDomain.reset();
    _info.reset();
}

namespace {

// Guards only the script property; loadFromBytes tests the same edition flag itself before it
// calls tempContext.
void requireSharedDisplayContext() {
    edition::requireMember(edition::loader().displayLoadsShareOneDomain, kClassName, u"tempContext");
}

// The unary plus turns each lambda into a plain function pointer, the same kind of argument as the
// named static functions.
const auto registration =
    flash::Registration<DisplayLoader>(kClassName, u"flash.events.EventDispatcher", "preloader")
        .constructor<>()
        .getter(u"info", &DisplayLoader::info)
        .method(u"loadFromBytes", &DisplayLoader::loadFromBytes)
        .getter(u"content", &DisplayLoader::content)
        .method(u"dispose", &DisplayLoader::dispose)
        .staticAccessor(u"Context", &DisplayLoader::Context, &DisplayLoader::setContext)
        .staticAccessor(u"isDebug", &DisplayLoader::isDebug, &DisplayLoader::setIsDebug)
        .staticAccessor(
            u"isOldres",
            +[]() {
                // The edition check sits in the script accessors only. C++ callers of isOldres and
                // setIsOldres reach the flag without it.
                requireOldres();
                return DisplayLoader::isOldres();
            },
            +[](bool v) {
                requireOldres();
                DisplayLoader::setIsOldres(v);
            })
        .staticAccessor(u"tempContext", +[]() {
            requireSharedDisplayContext();
            return DisplayLoader::tempContext();
        });
}  // namespace

}  // namespace com::jostrel::loader
