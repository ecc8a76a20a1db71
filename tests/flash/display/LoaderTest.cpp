// The movie loader: movies and pictures from bytes and addresses, code bound into domains, art on
// timelines, the pool hook, unloading and uncaught errors.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/display/AVM1Movie.h"
#include "flash/display/Bitmap.h"
#include "flash/display/Loader.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/events/ErrorEvent.h"
#include "flash/events/HTTPStatusEvent.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/render/PngCodec.h"
#include "flash/swf/ArtClass.h"
#include "flash/swf/MovieDefinition.h"
#include "flash/swf/MovieReader.h"
#include "flash/swf/MovieWriter.h"
#include "flash/text/TextField.h"
#include "support/LoopbackServer.h"

using namespace flash;
using namespace flash::display;
using flash::system::ApplicationDomain;
using flash::system::LoaderContext;
using flash::utils::ByteArray;

namespace {

// The native code of the test movie: its document class calls a loader operation by the name its
// constant pool holds, as compiled code of a movie does.
class TestMain : public MovieClip {
public:
    void callLoad(const std::shared_ptr<Loader>& target, const std::shared_ptr<ByteArray>& bytes) {
        // The operation is chosen by an index into the loaded movie's pool, not by a name written
        // here. Changing the movie's bytes therefore changes which function runs, while this class
        // stays the same.
        const Value args[] = {Value(bytes)};
        LoaderInfo::of(*this)->movie()->callByPool(*target, 1, args);
    }
    // Has nothing to do when called. What counts is that a member of the movie's own object is the
    // listener, which links a dispatcher to that movie.
    void onComplete(events::Event&) {}
};
class TestNative : public Object {};

// The names must equal the class names in the test movie, since binding goes by name.
// "test-loader" is the key under which NativeLibrary::find returns these classes.
const auto mainRegistration = Registration<TestMain>(u"loadertest.Main", u"flash.display.MovieClip", "test-loader");
const auto nativeRegistration = Registration<TestNative>(u"loadertest.Native", u"Object", "test-loader");

// A file that cannot be opened gives an empty vector rather than an error here, so a missing test
// movie first shows as a failed load in the test that uses it.
std::vector<uint8_t> movieBytes(const char* name) {
    std::ifstream in(std::string(VANDREL_BINARY_DIR) + "/test-movies/flash/display/movies/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<ByteArray> bytesOf(const char* name) {
    return ByteArray::fromBytes(movieBytes(name));
}

// What a host does to a movie before loading it: unpacked, "loadBytes" in the pool reads "loadByteZ".
std::shared_ptr<ByteArray> patched(const std::vector<uint8_t>& movie) {
    auto body = swf::MovieReader::unpack(movie);
    // The pool stores a string as its length followed by its letters, so the leading byte 9 makes
    // the search match the whole name and not the tail or the start of a longer one.
    const std::string pattern = "\x09loadBytes";
    auto it = std::search(body.bytes.begin(), body.bytes.end(), pattern.begin(), pattern.end());
    EXPECT_NE(it, body.bytes.end());
    // Offset 0 is the length byte and offsets 1 to 9 are the letters, so this replaces the final
    // "s". The name keeps its length, and nothing after it in the body has to move. The check is
    // needed because the expectation above does not leave the function.
    if (it != body.bytes.end()) it[9] = 'Z';
    std::vector<uint8_t> out = {'F', 'W', 'S', body.version};
    // The length field counts the whole file, including the 8 header bytes: three signature
    // letters, the version and the field itself. It is written lowest byte first, so a body of
    // 1000 bytes gives 1008, stored as F0 03 00 00.
    const auto length = static_cast<uint32_t>(body.bytes.size() + 8);
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(length >> (8 * i)));
    out.insert(out.end(), body.bytes.begin(), body.bytes.end());
    return ByteArray::fromBytes(std::move(out));
}

// Builds a context that permits code. Without that permission, a movie that carries code ends in
// securityError 3015 instead of loading, as the table of cases below shows.
std::shared_ptr<LoaderContext> codeContext(std::shared_ptr<ApplicationDomain> domain = nullptr) {
    auto c = create<LoaderContext>(false, std::move(domain));
    c->allowCodeImport = true;
    return c;
}

// The events of a loader's record, as short texts in arrival order.
struct Events {
    std::vector<std::string> log;
    std::u16string lastText;

    // The listeners keep the address of this object, so it must stay in place while the info can
    // still dispatch. The type is copied into a string of their own because the loop variable is
    // gone by the time an event arrives.
    explicit Events(LoaderInfo& info) {
        for (const char16_t* type : {u"open", u"progress", u"init", u"complete", u"unload"}) {
            const std::u16string t = type;
            info.addEventListener(t, [this, t](events::Event&) { log.push_back(toUtf8(t)); });
        }
        for (const char16_t* type : {u"ioError", u"securityError"}) {
            const std::u16string t = type;
            info.addEventListener(t, [this, t](events::Event& e) {
                lastText = static_cast<events::ErrorEvent&>(e).text();
                // Errors are logged with their number, for example "ioError 2124", so that a test
                // can tell failures of the same type apart.
                log.push_back(toUtf8(t) + " " + std::to_string(static_cast<events::ErrorEvent&>(e).errorID()));
            });
        }
        info.addEventListener(u"httpStatus", [this](events::Event& e) {
            log.push_back("httpStatus " + std::to_string(static_cast<events::HTTPStatusEvent&>(e).status()));
        });
    }
    // Only the newest entry counts: an "unload" logged after a "complete" makes this false again,
    // and an empty log is never finished.
    bool finished() const {
        return !log.empty() && (log.back() == "complete" || log.back().starts_with("ioError") ||
                                log.back().starts_with("securityError"));
    }
};

// Members are initialised in the order they are declared, and that order matters: the player
// exists before the current stage is asked for, and the loader exists before its record is
// listened to. At 24 frames a second, one frame of the virtual clock is 1000/24, about 41.7 ms.
class LoaderTest : public ::testing::Test {
protected:
    Player player{Player::Clock::Virtual, 24};
    std::shared_ptr<Stage> stage = Stage::current();
    std::shared_ptr<Loader> loader = create<Loader>();
    Events events{*loader->contentLoaderInfo()};

    // Runs the player until the load has ended either way, so a test must still check which way it
    // went. A failed assertion leaves only this helper, and the test body goes on after the call.
    void finish() { ASSERT_TRUE(player.runUntil([&] { return events.finished(); }, 5000)); }
};

}  // namespace

TEST_F(LoaderTest, AMovieFromBytesBindsItsCodeIntoAChildDomainAndShowsItsDocumentClass) {
    auto parent = std::make_shared<ApplicationDomain>();
    // Two domains, so that the test can tell classes defined in the movie's own domain from
    // classes leaked into its parent.
    auto domain = std::make_shared<ApplicationDomain>(parent);
    auto context = codeContext(domain);
    context->parameters = newObject({{u"user", Value(u"ana")}});
    loader->loadBytes(bytesOf("loader-app.swf"), context);
    EXPECT_TRUE(events.log.empty());  // never inside the call
    finish();
    EXPECT_EQ(events.log, (std::vector<std::string>{"open", "progress", "init", "complete"}));

    auto info = loader->contentLoaderInfo();
    auto main = std::dynamic_pointer_cast<TestMain>(loader->content());
    ASSERT_TRUE(main);
    EXPECT_EQ(info->content(), main);
    EXPECT_EQ(main->parent(), loader.get());
    EXPECT_EQ(main->loaderInfo(), info);
    // The content counts as its own root although the loader is its parent.
    EXPECT_EQ(main->root(), main);
    EXPECT_EQ(info->applicationDomain(), domain);
    EXPECT_EQ(info->contentType(), u"application/x-shockwave-flash");
    EXPECT_EQ(info->swfVersion(), 15);
    EXPECT_EQ(info->actionScriptVersion(), 3u);
    EXPECT_EQ(info->bytesTotal(), movieBytes("loader-app.swf").size());
    EXPECT_EQ(info->parameters()->getProperty(u"user").toString(), u"ana");

    // Classes by name in the movie's domain only; the native one is the library's.
    EXPECT_EQ(domain->getDefinition(u"loadertest.Native"), NativeLibrary::find("test-loader")->find(u"loadertest.Native"));
    // No native class is registered for this name, so its definition comes from the movie's art,
    // unlike loadertest.Native above.
    EXPECT_TRUE(std::dynamic_pointer_cast<const swf::ArtClass>(domain->getDefinition(u"loadertest.Badge")));
    EXPECT_FALSE(parent->hasDefinition(u"loadertest.Badge"));
    // A class leads back to the load that brought it in, just as the instance does through
    // loaderInfo().
    EXPECT_EQ(LoaderInfo::ofClass(*domain->getDefinition(u"loadertest.Native")), info);

    // The main timeline's first frame: the sprite as its class, with its own frames and named
    // children, also reachable as properties of the root.
    auto badge = std::dynamic_pointer_cast<MovieClip>(main->getChildByName(u"badge1"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->className(), u"loadertest.Badge");
    EXPECT_EQ(main->getProperty(u"badge1").toObject(), badge);
    EXPECT_EQ(badge->x(), 30);
    EXPECT_EQ(badge->totalFrames(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<Shape>(badge->getChildByName(u"light")));
    EXPECT_FALSE(std::dynamic_pointer_cast<Shape>(badge->getChildByName(u"light"))->graphicsIfAny()->empty());
    // The named child is a container, and the picture is the first child inside it. The pixel
    // checked below is ARGB: opaque, with red 40, green 50 and blue 60.
    auto icon = std::dynamic_pointer_cast<Bitmap>(badge->getChildByName(u"icon")->sharedAs<DisplayObjectContainer>()
                                                      ->getChildAt(0));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->bitmapData()->getPixel32(1, 0), 0xFF28323Cu);
    // Moving to the other frame must both remove what only the first frame had and place what is
    // new, so the missing light and the present caption are checked together.
    badge->gotoAndStop(Value(u"lit"));
    EXPECT_FALSE(badge->getChildByName(u"light"));
    auto caption = std::dynamic_pointer_cast<text::TextField>(badge->getChildByName(u"caption"));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), u"Olá");
    EXPECT_EQ(caption->y(), 12);

    // A bitmap class makes its pixels at the symbol's size.
    auto stripe = std::dynamic_pointer_cast<BitmapData>(domain->getDefinition(u"loadertest.Stripe")->construct());
    ASSERT_TRUE(stripe);
    EXPECT_EQ(stripe->width(), 3);
    EXPECT_EQ(stripe->getPixel32(0, 0), 0xFF0A141Eu);
    // The shift leaves just the alpha byte: the third pixel is fully transparent, whereas the
    // first is opaque 10, 20, 30.
    EXPECT_EQ(stripe->getPixel32(2, 0) >> 24, 0u);
}

TEST_F(LoaderTest, WhatLoadsFromBytesAndWhatDoesNot) {
    struct Case {
        const char* what;
        std::shared_ptr<ByteArray> bytes;
        std::shared_ptr<LoaderContext> context;
        std::string last;
    };
    // Width and height differ so that swapped dimensions would show in the height check further
    // down.
    auto picture = create<BitmapData>(2, 3, true, 0x80FF0000);
    auto cut = movieBytes("loader-art.swf");
    cut.resize(cut.size() / 2);
    auto unstated = movieBytes("loader-art.swf");
    unstated[4] = 7;  // a length smaller than the header itself: the data's own length holds
    unstated[5] = unstated[6] = unstated[7] = 0;
    auto broken = movieBytes("loader-art.swf");
    broken.resize(9);  // no frame header
    // The expected text is the last log entry of each load. Having no context and having a default
    // one both refuse code. Bytes recognised as neither movie nor picture give 2124, while a movie
    // that is recognised but cannot be read gives 2136.
    const std::vector<Case> cases = {
        {"code without code import", bytesOf("loader-app.swf"), nullptr, "securityError 3015"},
        {"code with code import off", bytesOf("loader-app.swf"), create<LoaderContext>(), "securityError 3015"},
        {"art without code", bytesOf("loader-art.swf"), nullptr, "complete"},
        {"older script format", bytesOf("loader-older.swf"), nullptr, "complete"},
        {"a picture", ByteArray::fromBytes(render::PngCodec::encode(*picture)), nullptr, "complete"},
        {"text", ByteArray::fromText("no movie here"), nullptr, "ioError 2124"},
        {"a movie cut short shows what came before the cut", ByteArray::fromBytes(cut), nullptr, "complete"},
        {"a length below the header", ByteArray::fromBytes(unstated), nullptr, "complete"},
        {"a broken movie", ByteArray::fromBytes(broken), nullptr, "ioError 2136"},
    };
    for (const auto& c : cases) {
        // All cases share one loader, so the log is emptied to keep the result of one case from
        // being taken for that of the next.
        events.log.clear();
        loader->loadBytes(c.bytes, c.context);
        finish();
        EXPECT_EQ(events.log.back(), c.last) << c.what << ": " << toUtf8(events.lastText);
    }
    // The last success was the picture: a bitmap of its pixels.
    loader->loadBytes(ByteArray::fromBytes(render::PngCodec::encode(*picture)));
    // Clearing after the call loses nothing of the new load, whose events arrive only once the
    // player runs. It drops whatever the call itself logged about the content it replaced.
    events.log.clear();
    finish();
    auto bitmap = std::dynamic_pointer_cast<Bitmap>(loader->content());
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->bitmapData()->height(), 3);
    EXPECT_EQ(loader->contentLoaderInfo()->contentType(), u"image/png");
    // A picture has no movie version, so asking for one throws rather than returning a made-up
    // number.
    EXPECT_THROW(loader->contentLoaderInfo()->swfVersion(), Error);

    loader->loadBytes(bytesOf("loader-older.swf"));
    finish();
    EXPECT_TRUE(std::dynamic_pointer_cast<AVM1Movie>(loader->content()));
    EXPECT_EQ(loader->contentLoaderInfo()->actionScriptVersion(), 2u);
}

// A tag that does not read before the movie's code block: passed by, and the code still binds.
TEST_F(LoaderTest, ADamagedTagBeforeTheCodeLeavesTheClassesBound) {
    swf::Movie movie = swf::MovieReader::read(movieBytes("loader-app.swf"));
    const auto code = std::find_if(movie.tags.begin(), movie.tags.end(),
                                   [](const swf::Tag& t) { return std::holds_alternative<swf::DoAbc>(t); });
    ASSERT_NE(code, movie.tags.end());
    // This tag starts with two flag bytes, here 06 and 00, followed by a 16-bit depth of which
    // only the byte 01 is present. It goes directly in front of the code block, so a reader that
    // stopped at it would never reach the classes.
    movie.tags.insert(code, swf::UnknownTag{70, {0x06, 0x00, 0x01}});  // a PlaceObject3 cut inside its depth
    auto domain = std::make_shared<ApplicationDomain>();
    loader->loadBytes(ByteArray::fromBytes(swf::MovieWriter::write(movie)), codeContext(domain));
    finish();
    EXPECT_EQ(events.log.back(), "complete") << toUtf8(events.lastText);
    EXPECT_TRUE(std::dynamic_pointer_cast<TestMain>(loader->content()));
    EXPECT_TRUE(domain->hasDefinition(u"loadertest.Native"));
    // The skipped tag is not lost silently: the movie's damage text names it.
    EXPECT_NE(loader->contentLoaderInfo()->movie()->movie().damage.find(u"PlaceObject3"), std::u16string::npos);
}

TEST_F(LoaderTest, APatchedPoolReachesTheHookInstalledOnTheLoaderClass) {
    // This is the class shared through the system domain, so a function put on it would also be
    // seen by later tests unless it is taken off again.
    auto loaderClass = ApplicationDomain::systemDomain()->getDefinition(u"flash.display.Loader");
    std::vector<Object*> hookCalls;
    loaderClass->setPrototypeFunction(u"loadByteZ", [&](Object& self, std::span<const Value> args) {
        hookCalls.push_back(&self);
        EXPECT_EQ(args.size(), 1u);
        return Value();
    });
    // Removes the hook on every way out, including a failed ASSERT. It is declared after hookCalls
    // and so destroyed before it, which keeps the hook from outliving the vector it writes to.
    struct Unhook {
        std::shared_ptr<ClassInfo> cls;
        ~Unhook() { cls->removePrototypeFunction(u"loadByteZ"); }
    } unhook{loaderClass};

    auto target = create<Loader>();
    Events targetEvents(*target->contentLoaderInfo());
    const auto original = movieBytes("loader-app.swf");
    // The untouched movie goes first, with the hook already installed, to show that the hook alone
    // changes nothing: the pool must hold the changed name as well.
    for (bool patch : {false, true}) {
        loader->loadBytes(patch ? patched(original) : ByteArray::fromBytes(original), codeContext());
        finish();
        auto main = std::dynamic_pointer_cast<TestMain>(loader->content());
        ASSERT_TRUE(main);
        targetEvents.log.clear();
        main->callLoad(target, bytesOf("loader-art.swf"));
        // The result is ignored on purpose. With the patched movie the hook takes the call and no
        // load starts, so the wait runs to its limit of 1000 and the log stays empty.
        player.runUntil([&] { return targetEvents.finished(); }, 1000);
        if (!patch) {
            // The runtime's own load ran, and the hook did not.
            EXPECT_TRUE(hookCalls.empty());
            EXPECT_EQ(targetEvents.log.back(), "complete");
        } else {
            // The hook receives the loader the movie called, not the one that loaded the movie.
            EXPECT_EQ(hookCalls, std::vector<Object*>{target.get()});
            EXPECT_TRUE(targetEvents.log.empty());
        }
    }
}

TEST_F(LoaderTest, UnloadingTakesTheContentAwayAndUnloadAndStopStopsIt) {
    // The loader goes on the stage so that the clips inside the content advance as the player's
    // clock does.
    stage->addChild(loader);
    loader->loadBytes(bytesOf("loader-art.swf"));
    finish();
    auto root = std::dynamic_pointer_cast<MovieClip>(loader->content());
    ASSERT_TRUE(root);
    auto blinker = std::dynamic_pointer_cast<MovieClip>(root->getChildByName(u"blinker"));
    ASSERT_TRUE(blinker);
    EXPECT_TRUE(blinker->getChildByName(u"lamp"));
    player.advance(2 * 1000.0 / 24);  // a new clip shows its first frame once, then advances
    EXPECT_EQ(blinker->currentFrame(), 2);
    EXPECT_FALSE(blinker->getChildByName(u"lamp"));
    // One more frame of about 41.7 ms brings the clip to its frame labelled "again", which places
    // a different lamp.
    player.advance(1000.0 / 24);
    EXPECT_EQ(blinker->currentLabel().toString(), u"again");
    EXPECT_EQ(blinker->getChildByName(u"lamp2")->x(), 5);

    int pings = 0;
    blinker->addEventListener(u"ping", [&](events::Event&) { ++pings; });
    // Unlike the later plain unload(), this also stops the clips in the content and removes their
    // listeners. The test still holds the clip, yet the ping dispatched below reaches nobody.
    loader->unloadAndStop();
    EXPECT_EQ(events.log.back(), "unload");
    EXPECT_EQ(loader->content(), nullptr);
    EXPECT_EQ(loader->numChildren(), 0);
    EXPECT_EQ(loader->contentLoaderInfo()->content(), nullptr);
    EXPECT_FALSE(blinker->isPlaying());
    events::Event ping(u"ping");
    blinker->dispatchEvent(ping);
    EXPECT_EQ(pings, 0);

    // A new load replaces what a load under way would have shown.
    events.log.clear();
    loader->loadBytes(bytesOf("loader-art.swf"));
    loader->loadBytes(bytesOf("loader-older.swf"));
    finish();
    // A single set of events for two calls: the load that was replaced reports nothing, not even
    // its "open".
    EXPECT_EQ(events.log, (std::vector<std::string>{"open", "progress", "init", "complete"}));
    EXPECT_TRUE(std::dynamic_pointer_cast<AVM1Movie>(loader->content()));
    loader->unload();
    // The unload event is dispatched inside the call, without the player having to run.
    EXPECT_EQ(events.log.back(), "unload");
}

TEST_F(LoaderTest, UncaughtErrorsGoToTheMovieThenToItsLoader) {
    loader->loadBytes(bytesOf("loader-app.swf"), codeContext());
    finish();
    auto content = loader->content();
    content->addEventListener(u"ping", [](events::Event&) { throw RangeError(u"boom"); });
    std::vector<std::string> seen;
    bool stopAtMovie = false;
    // The movie's record hears the error first. Calling preventDefault() here ends the matter,
    // otherwise the error goes on to the loader's own dispatcher.
    loader->contentLoaderInfo()->uncaughtErrorEvents()->addEventListener(u"uncaughtError", [&](events::Event& e) {
        seen.push_back("movie: " + toUtf8(static_cast<events::UncaughtErrorEvent&>(e).errorText()));
        if (stopAtMovie) e.preventDefault();
    });
    loader->uncaughtErrorEvents()->addEventListener(u"uncaughtError", [&](events::Event& e) {
        seen.push_back("loader");
        e.preventDefault();
    });
    // In the first round the movie lets the error pass, which logs two entries; in the second it
    // stops it, which logs one. That makes the three entries expected at the end.
    for (bool stop : {false, true}) {
        stopAtMovie = stop;
        // The task is posted together with the content as its origin. The pointer is weak, and the
        // task's own capture is what keeps the content alive until it runs.
        std::weak_ptr<Object> origin = content;
        player.post([content] {
            events::Event ping(u"ping");
            content->dispatchEvent(ping);
        }, origin);
        player.runIdle();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"movie: RangeError: boom", "loader", "movie: RangeError: boom"}));
}

TEST_F(LoaderTest, AnErrorEventThatNobodyHearsGoesToTheMovieWhoseCodeListensToItsDispatcher) {
    loader->loadBytes(bytesOf("loader-app.swf"), codeContext());
    finish();
    auto content = std::dynamic_pointer_cast<TestMain>(loader->content());
    ASSERT_TRUE(content);
    // As a request of the movie's code that has a completion handler and no failure handler.
    auto request = std::make_shared<events::EventDispatcher>();
    // Listener and owning object are passed separately, so the dispatcher knows that an object of
    // the movie listens to it. A plain lambda would carry no such link.
    request->addEventListener(events::Event::COMPLETE, content.get(), &TestMain::onComplete);
    std::vector<std::string> seen;
    loader->contentLoaderInfo()->uncaughtErrorEvents()->addEventListener(u"uncaughtError", [&](events::Event& e) {
        seen.push_back(toUtf8(static_cast<events::UncaughtErrorEvent&>(e).errorText()));
        e.preventDefault();
    });
    // No origin is given here, so the completion listener is the only tie between this request and
    // the movie. The capture keeps the request alive until the task runs.
    player.post([request] {
        events::IOErrorEvent failed(events::IOErrorEvent::IO_ERROR, false, false, u"Error #2032: Stream Error.", 2032);
        request->dispatchEvent(failed);
    });
    player.runIdle();
    // The text is built from the event's type and number followed by the event's own text, which
    // is why the number appears twice.
    EXPECT_EQ(seen, (std::vector<std::string>{"ioError #2032: Error #2032: Stream Error."}));
}

TEST_F(LoaderTest, AMovieFromAnAddress) {
    testsupport::LoopbackServer server;
    const auto movie = movieBytes("loader-art.swf");
    server.server().Get("/art.swf", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(movie.begin(), movie.end()), "application/x-shockwave-flash");
    });
    server.start();
    loader->load(create<net::URLRequest>(server.url16("/art.swf")));
    finish();
    EXPECT_EQ(events.log.front(), "open");
    EXPECT_EQ(events.log.back(), "complete");
    // The status is searched for anywhere in the log, so its place among the progress events is
    // left open.
    EXPECT_NE(std::find(events.log.begin(), events.log.end(), "httpStatus 200"), events.log.end());
    EXPECT_EQ(loader->contentLoaderInfo()->url(), server.url16("/art.swf"));
    EXPECT_TRUE(std::dynamic_pointer_cast<MovieClip>(loader->content()));

    events.log.clear();
    loader->load(create<net::URLRequest>(server.url16("/missing.swf")));
    finish();
    // rfind with position 0 matches only at the start, so this accepts an ioError with any number.
    EXPECT_EQ(events.log.back().rfind("ioError", 0), 0u) << events.log.back();
    EXPECT_NE(std::find(events.log.begin(), events.log.end(), "httpStatus 404"), events.log.end());
    // The failed load also leaves the earlier movie gone: the loader does not fall back to its
    // previous content.
    EXPECT_EQ(loader->content(), nullptr);
}

TEST_F(LoaderTest, ContentGoesToTheRequestedParent) {
    auto hidden = create<Sprite>();
    auto context = create<LoaderContext>();
    context->requestedContentParent = hidden;
    loader->loadBytes(bytesOf("loader-art.swf"), context);
    finish();
    ASSERT_TRUE(loader->content());
    // The loader still hands out the content though it is not its parent, and unload() has to take
    // it out of the requested parent instead.
    EXPECT_EQ(loader->content()->parent(), hidden.get());
    EXPECT_EQ(loader->numChildren(), 0);
    loader->unload();
    EXPECT_EQ(hidden->numChildren(), 0);
}
