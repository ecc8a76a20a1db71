/*
 * Turns bytes, from an HTTP request or a caller's buffer, into a displayed object and reports
 * progress and outcome as events on the LoaderInfo. Both ways meet in deliver, which picks
 * deliverMovie or deliverPicture by looking at the bytes, and a success ends in show. Listeners
 * and movie code run in the middle of this work and may start another load, so the steps compare
 * generation_ with the value they began with and stop when it has moved on. Errors that escape a
 * loaded movie are passed outward from here too, through the chain of loaders.
 */
#include "flash/display/Loader.h"

#include <cstdio>

#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/display/AVM1Movie.h"
#include "flash/display/Bitmap.h"
#include "flash/display/MovieClip.h"
#include "flash/events/ErrorEvent.h"
#include "flash/events/HTTPStatusEvent.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/ProgressEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/render/JpegCodec.h"
#include "flash/render/PngCodec.h"
#include "flash/swf/ArtBuilder.h"
#include "flash/swf/CodeBinder.h"
#include "flash/swf/FormatError.h"
#include "flash/swf/MovieDefinition.h"
#include "flash/swf/MovieReader.h"

namespace flash::display {
namespace {

// An uncaught error goes to the record of the movie whose code let it escape, then to that
// movie's loader, and so on up the loading movies; then to the player's own dispatcher.
bool dispatchUncaught(const std::shared_ptr<events::UncaughtErrorEvents>& target, std::exception_ptr error) {
    // Without a listener the target counts as not having handled the error, so the caller moves on
    // to the next one.
    if (!target || !target->hasEventListener(events::UncaughtErrorEvent::UNCAUGHT_ERROR)) return false;
    events::UncaughtErrorEvent event(events::UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, error);
    target->dispatchEvent(event);
    // Either call by a listener ends the error's journey; a listener that does neither has only
    // watched it pass.
    return event.isDefaultPrevented() || event.isPropagationStopped();
}

// Each hop asks two dispatchers, the record's and its loader's, then moves to the record of the
// movie that the loader itself sits in. A null info skips the walk and goes straight to the
// player. An error that nobody claims is printed to stderr.
void routeUncaught(std::exception_ptr error, std::shared_ptr<LoaderInfo> info) {
    // The hop limit ends the walk even if the chain of records leads back to itself.
    for (int hops = 0; info && hops < 64; ++hops) {
        if (dispatchUncaught(info->uncaughtErrorEvents(), error)) return;
        auto loader = info->loader();
        if (!loader) break;
        if (dispatchUncaught(loader->uncaughtErrorEvents(), error)) return;
        info = std::dynamic_pointer_cast<LoaderInfo>(loader->loaderInfo());
    }
    if (auto* player = Player::currentOrNull()) {
        auto& global = player->uncaughtErrorEvents();
        if (global.hasEventListener(events::UncaughtErrorEvent::UNCAUGHT_ERROR)) {
            events::UncaughtErrorEvent event(events::UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, error);
            global.dispatchEvent(event);
            // Only preventDefault keeps the error from being printed here; stopping propagation,
            // which is enough at the dispatchers below, does not count.
            if (event.isDefaultPrevented()) return;
        }
    }
    // This event is never dispatched; it is built only to get the error's text.
    events::UncaughtErrorEvent text(events::UncaughtErrorEvent::UNCAUGHT_ERROR, true, true, error);
    std::fprintf(stderr, "uncaught error: %s\n", toUtf8(text.errorText()).c_str());
}

void installRouting(Player& player) {
    // The origin is held weakly, so an object that is gone by now yields no record and its error
    // goes directly to the player's dispatcher. Each new Loader installs this handler again, which
    // changes nothing because the lambda captures nothing.
    player.setUncaughtHandler([](std::exception_ptr error, std::weak_ptr<Object> origin) {
        auto object = origin.lock();
        routeUncaught(error, object ? LoaderInfo::of(*object) : nullptr);
    });
}

const std::u16string kMovieType = u"application/x-shockwave-flash";

// Works from the parent down through the whole subtree, so nested clips stop as well as the
// outermost one.
void stopTree(DisplayObject& object) {
    if (auto* clip = dynamic_cast<MovieClip*>(&object)) clip->stop();
    object.removeAllEventListeners();
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&object)) {
        const auto children = container->children();
        for (const auto& c : children) stopTree(*c);
    }
}

}  // namespace

Loader::~Loader() {
    // The request's listeners were registered with this loader as their target, so it is closed
    // before the loader goes away.
    if (http_) http_->close();
}

// The back link needs a shared pointer to this object, which a constructor cannot supply, hence
// this separate step. LoaderInfo keeps the link weakly, so the two do not keep each other alive.
void Loader::initialize() {
    DisplayObjectContainer::initialize();
    info_ = create<LoaderInfo>();
    info_->loader_ = sharedAs<Loader>();
    if (auto* player = Player::currentOrNull()) installRouting(*player);
}

// Raising generation_ makes every task and delivery begun earlier stale. The number only grows, so
// an old value does not match again later. Content already on show and the LoaderInfo are left as
// they are.
void Loader::cancel() {
    ++generation_;
    if (http_) http_->close();
    http_.reset();
    httpContext_.reset();
}

void Loader::unload() {
    cancel();
    auto old = content_;
    // Must be read before reset clears movie_. A movie counts even without content, as when its
    // root could not be made, so "unload" is sent in that case too.
    const bool hadMovie = old || info_->movie_;
    // The content leaves the container the load put it in; elsewhere a caller placed it itself.
    if (auto parent = contentParent_.lock(); old && parent && old->parent() == parent.get()) parent->removeChild(old);
    contentParent_.reset();
    content_.reset();
    info_->reset();
    if (hadMovie) {
        // Sent last, when the fields are already empty, so a listener sees an unloaded loader and
        // can begin a new load that nothing here overwrites.
        events::Event e(events::Event::UNLOAD);
        info_->dispatchEvent(e);
    }
}

void Loader::unloadAndStop(bool) {
    // Has to come before unload, which clears content_.
    if (auto c = content_) stopTree(*c);
    unload();
}

// Unlike unload, this keeps content that is already shown and sends no "unload".
void Loader::close() {
    cancel();
}

// The reset comes first, so that "open" listeners find zero counts and no content type.
void Loader::begin() {
    info_->reset();
    events::Event open(events::Event::OPEN);
    info_->dispatchEvent(open);
}

void Loader::loadBytes(const std::shared_ptr<utils::ByteArray>& bytes,
                       const std::shared_ptr<system::LoaderContext>& context) {
    if (!bytes) throw errors::nullParameter(u"bytes");
    unload();
    // Read after unload, which raises it. From 0, a first call captures 1; a second call before
    // the task has run raises it to 2, and the first task then finds 1 against 2 and returns.
    const uint64_t generation = generation_;
    // The bytes are taken now: the caller may change its buffer at once.
    auto copy = bytes->bytes();
    // Weak, so that a waiting task does not keep an abandoned loader alive.
    std::weak_ptr<Loader> self = sharedAs<Loader>();
    Player::current().post(
        [self, generation, copy = std::move(copy), context]() mutable {
            auto loader = self.lock();
            if (!loader || loader->generation_ != generation) return;
            auto keep = loader->info_;
            loader->begin();
            // An "open" listener may have called load, unload or close; going on would write old
            // results into the record of the newer load.
            if (loader->generation_ != generation) return;
            // All the bytes are at hand, so a single event reports the whole: 500 bytes give 500
            // of 500.
            keep->bytesTotal_ = keep->bytesLoaded_ = static_cast<uint32_t>(copy.size());
            events::ProgressEvent progress(events::ProgressEvent::PROGRESS, false, false, copy.size(), copy.size());
            keep->dispatchEvent(progress);
            if (loader->generation_ != generation) return;
            loader->deliver(std::move(copy), context, true);
        },
        self);
}

void Loader::load(const std::shared_ptr<net::URLRequest>& request, const std::shared_ptr<system::LoaderContext>& context) {
    // Checked before unload, so a null request throws and leaves the present content in place.
    if (!request) throw errors::nullParameter(u"request");
    unload();
    const uint64_t generation = generation_;
    info_->url_ = request->url();
    http_ = create<net::URLLoader>();
    httpContext_ = context;
    http_->setDataFormat(u"binary");
    http_->addEventListener(events::ProgressEvent::PROGRESS, this, &Loader::onHttpProgress);
    http_->addEventListener(events::HTTPStatusEvent::HTTP_STATUS, this, &Loader::onHttpStatus);
    http_->addEventListener(events::Event::COMPLETE, this, &Loader::onHttpComplete);
    http_->addEventListener(events::IOErrorEvent::IO_ERROR, this, &Loader::onHttpError);
    http_->addEventListener(events::SecurityErrorEvent::SECURITY_ERROR, this, &Loader::onHttpError);
    std::weak_ptr<Loader> self = sharedAs<Loader>();
    // Posted instead of run here, so that "open" also reaches listeners added just after load
    // returns.
    Player::current().post(
        [self, generation] {
            auto loader = self.lock();
            if (!loader || loader->generation_ != generation) return;
            const auto url = loader->info_->url_;
            loader->begin();
            loader->info_->url_ = url;
        },
        self);
    http_->load(request);
}

// The counts are stored before the event is passed on, so a listener reads the same progress from
// the LoaderInfo as from the event, cut to 32 bits.
void Loader::onHttpProgress(events::ProgressEvent& e) {
    info_->bytesLoaded_ = static_cast<uint32_t>(e.bytesLoaded());
    info_->bytesTotal_ = static_cast<uint32_t>(e.bytesTotal());
    info_->dispatchEvent(e);
}

void Loader::onHttpStatus(events::HTTPStatusEvent& e) {
    info_->dispatchEvent(e);
}

void Loader::onHttpComplete(events::Event&) {
    // The members are emptied before deliver runs, because a listener reached from there may start
    // a new load that fills them again. The local pointer also keeps the request alive while its
    // own event is being handled.
    auto http = std::move(http_);
    auto context = std::move(httpContext_);
    // Null when cancel has already dropped the request; a late completion is then ignored.
    if (!http) return;
    auto bytes = http->bytes();
    std::vector<uint8_t> data = bytes ? bytes->bytes() : std::vector<uint8_t>{};
    info_->bytesLoaded_ = info_->bytesTotal_ = static_cast<uint32_t>(data.size());
    deliver(std::move(data), context, false);
}

// Serves both I/O and security errors. The finished request is dropped before the event goes out,
// so a listener may call load again at once.
void Loader::onHttpError(events::ErrorEvent& e) {
    http_.reset();
    httpContext_.reset();
    info_->dispatchEvent(e);
}

void Loader::failIo(const std::u16string& text, int32_t id) {
    events::IOErrorEvent e(events::IOErrorEvent::IO_ERROR, false, false, text, id);
    info_->dispatchEvent(e);
}

std::shared_ptr<system::ApplicationDomain> Loader::domainFor(const std::shared_ptr<system::LoaderContext>& context) const {
    // The given domain itself is used, not a child of it.
    if (context && context->applicationDomain) return context->applicationDomain;
    // Without one: a new child of the loading movie's domain.
    auto owner = std::dynamic_pointer_cast<LoaderInfo>(loaderInfo());
    auto parent = owner && owner->applicationDomain() ? owner->applicationDomain() : system::ApplicationDomain::currentDomain();
    return std::make_shared<system::ApplicationDomain>(parent);
}

// Copies the pairs into a fresh object, so names that the caller adds to its own object later do
// not appear here.
void Loader::takeParameters(const std::shared_ptr<system::LoaderContext>& context) {
    info_->parameters_ = newObject();
    if (context && context->parameters)
        for (const auto& [name, value] : context->parameters->dynamicProperties()) info_->parameters_->setDynamic(name, value);
}

// The bytes alone decide the type; the address and the reported HTTP type play no part.
void Loader::deliver(std::vector<uint8_t> bytes, std::shared_ptr<system::LoaderContext> context, bool fromBytes) {
    if (swf::MovieReader::looksLikeMovie(bytes)) {
        deliverMovie(std::move(bytes), context, fromBytes);
    } else if (render::PngCodec::looksLikePng(bytes.data(), bytes.size()) ||
               render::JpegCodec::looksLikeJpeg(bytes.data(), bytes.size())) {
        deliverPicture(bytes, context);
    } else {
        failIo(u"Error #2124: Loaded file is an unknown type.", 2124);
    }
}

void Loader::deliverPicture(const std::vector<uint8_t>& bytes, const std::shared_ptr<system::LoaderContext>& context) {
    // Tested again only to choose the decoder: deliver lets nothing but PNG and JPEG data through
    // to here.
    const bool png = render::PngCodec::looksLikePng(bytes.data(), bytes.size());
    auto pixels = png ? render::PngCodec::decode(bytes.data(), bytes.size())
                      : render::JpegCodec::decode(bytes.data(), bytes.size());
    // The data can look like a picture and still fail to decode. The type is set after this point,
    // so a failed picture leaves contentType empty.
    if (!pixels) {
        failIo(u"Error #2124: Loaded file is an unknown type.", 2124);
        return;
    }
    info_->contentType_ = png ? u"image/png" : u"image/jpeg";
    info_->domain_ = domainFor(context);
    takeParameters(context);
    show(create<Bitmap>(pixels), context);
}

// Goes in order: parse, check permission, fill the record, bind the code, make the root, show it.
// A failure at any of these up to the root ends in an event and shows nothing.
void Loader::deliverMovie(std::vector<uint8_t> bytes, const std::shared_ptr<system::LoaderContext>& context,
                          bool fromBytes) {
    const uint64_t generation = generation_;
    std::shared_ptr<const swf::MovieDefinition> movie;
    try {
        movie = swf::MovieDefinition::read(bytes);
    } catch (const Error& e) {
        failIo(u"Error #2136: The movie " + info_->url_ + u" contains invalid data: " + e.message(), 2136);
        return;
    }
    // Stands before binding, so a refused movie has none of its code bound or run. Movies that
    // came by request do not pass through this check.
    if (fromBytes && movie->hasCode() && !(context && context->allowCodeImport)) {
        events::SecurityErrorEvent e(events::SecurityErrorEvent::SECURITY_ERROR, false, false,
                                     u"Error #3015: Loader.loadBytes() is not permitted to load content with executable code.",
                                     3015);
        info_->dispatchEvent(e);
        return;
    }
    // Bytes have no address of their own, so the movie takes that of the movie containing the
    // loader.
    if (fromBytes) {
        auto owner = std::dynamic_pointer_cast<LoaderInfo>(loaderInfo());
        if (owner) info_->url_ = owner->url();
    }
    info_->contentType_ = kMovieType;
    // The record is filled before the root is made, since the art builder and the movie's
    // constructors work with it.
    info_->movie_ = movie;
    info_->domain_ = domainFor(context);
    takeParameters(context);
    auto art = std::make_shared<swf::ArtBuilder>(movie, info_->domain_, info_);
    info_->art_ = art;

    std::shared_ptr<DisplayObject> root;
    try {
        const auto bound = swf::CodeBinder::bind(*movie, *info_->domain_, art);
        // Must precede makeRoot: an object whose constructor is still running may have no
        // loaderInfo yet, and its class is then the way to find this movie.
        LoaderInfo::noteBound(info_, bound.defined);
        // The movie's code runs in its own domain while its root is made.
        auto previous = system::ApplicationDomain::currentDomain();
        system::ApplicationDomain::setCurrentDomain(info_->domain_);
        try {
            if (movie->actionScriptVersion() == 3) {
                root = art->makeRoot();
            } else {
                auto frames = create<MovieClip>();
                art->attachArt(*frames, 0);
                auto older = create<AVM1Movie>();
                older->setMovieRoot(info_);
                older->setFrames(frames);
                root = older;
            }
        } catch (...) {
            // Catches every exception type, so the current domain is put back before the outer
            // handler calls any listener.
            system::ApplicationDomain::setCurrentDomain(previous);
            throw;
        }
        system::ApplicationDomain::setCurrentDomain(previous);
    } catch (const Error& e) {
        // Code that cannot be bound, or a root whose constructor fails: the movie's own error,
        // then the load fails.
        if (generation != generation_) return;
        // The uncaught error listeners come first and may themselves start a load, so generation_
        // is compared once more before the load is reported as failed.
        routeUncaught(std::current_exception(), info_);
        if (generation == generation_) failIo(e.toString(), e.errorID());
        return;
    }
    // The root's constructor may have started, unloaded or closed a load; its result is then
    // dropped unshown.
    if (generation != generation_) return;
    show(root, context);
}

// The loader owns the content while the LoaderInfo refers to it weakly. The parent is remembered
// so that unload can tell whether the content still sits where it was put.
void Loader::show(const std::shared_ptr<DisplayObject>& content, const std::shared_ptr<system::LoaderContext>& context) {
    const uint64_t generation = generation_;
    content_ = content;
    info_->content_ = content;
    std::shared_ptr<DisplayObjectContainer> parent = context ? context->requestedContentParent : nullptr;
    if (!parent) parent = sharedAs<DisplayObjectContainer>();
    contentParent_ = parent;
    parent->addChild(content);
    // The first frame's scripts run before "init".
    if (auto clip = std::dynamic_pointer_cast<MovieClip>(content)) clip->runPendingScript();
    // If the first frame's script calls unload, neither "init" nor "complete" follows; if an
    // "init" listener does, only "complete" is left out.
    if (generation != generation_) return;
    events::Event init(events::Event::INIT);
    info_->dispatchEvent(init);
    if (generation != generation_) return;
    events::Event complete(events::Event::COMPLETE);
    info_->dispatchEvent(complete);
}

namespace {
const auto registration =
    Registration<Loader>(u"flash.display.Loader", u"flash.display.DisplayObjectContainer")
        .getter(u"content", &Loader::content)
        .getter(u"contentLoaderInfo", &Loader::contentLoaderInfo)
        .getter(u"uncaughtErrorEvents", &Loader::uncaughtErrorEvents)
        .method(u"load", &Loader::load, std::shared_ptr<system::LoaderContext>())
        .method(u"loadBytes", &Loader::loadBytes, std::shared_ptr<system::LoaderContext>())
        .method(u"unload", &Loader::unload)
        .method(u"unloadAndStop", &Loader::unloadAndStop, true)
        .method(u"close", &Loader::close);
}  // namespace

}  // namespace flash::display
