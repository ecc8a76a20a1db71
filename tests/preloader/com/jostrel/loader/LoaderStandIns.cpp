/*
 * Prepares bytes for loader tests, records queue callbacks as text, and runs loads against a
 * preloader started for a chosen edition. The free functions give movies, zlib data and pictures
 * as plain byte strings, which bytesOf wraps for a loader. Recorder hands out callbacks that
 * append to one ordered event list, and its completions also keep their content and record for
 * later lookup. LoaderFixture restarts process-wide state in its constructor, its destructor and
 * start(), so a test begins with a known client base and a new module domain.
 */
#include "preloader/com/jostrel/loader/LoaderStandIns.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/LoaderSavingManager.h"
#include "com/jostrel/loaderii/LoaderEventII.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/display/BitmapData.h"
#include "flash/filesystem/File.h"
#include "flash/net/SharedObject.h"
#include "flash/render/PngCodec.h"
#include "support/UncaughtErrors.h"

namespace loader_standins {

using flash::Value;

namespace {

// The registrations run during static initialisation, before a test body can load a movie.
// ModuleLoaderTest looks up test.loader.Widget by exactly this string.
const auto rootClass = flash::Registration<ModuleRoot>(u"test.loader.ModuleRoot", u"flash.display.Sprite", "test-loader");
const auto widgetClass = flash::Registration<Widget>(u"test.loader.Widget", u"flash.display.Sprite", "test-loader");

// Null and undefined both read "none". Whatever is neither a ByteArray nor a string falls through
// to "object", numbers and booleans included.
std::string shown(const Value& content) {
    if (content.isNullish()) return "none";
    if (auto bytes = content.as<flash::utils::ByteArray>()) return "bytes:" + flash::toUtf8(bytes->toString());
    if (content.isString()) return "text:" + flash::toUtf8(content.asString());
    return "object";
}

}  // namespace

std::string builtMovie(const std::string& name) {
    const std::string path = std::string(VANDREL_BINARY_DIR) + "/test-movies/preloader/com/jostrel/loader/movies/" + name + ".swf";
    std::ifstream in(path, std::ios::binary);
    // Throwing here names the missing path; an empty string would only show up later as a load
    // that gives null.
    if (!in) throw std::runtime_error("no movie " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::shared_ptr<flash::utils::ByteArray> bytesOf(const std::string& bytes) {
    return flash::utils::ByteArray::fromText(bytes);
}

std::string zlibOf(const std::string& text) {
    auto bytes = bytesOf(text);
    // compress() works in place, so the copy must be taken after it.
    bytes->compress();
    return {bytes->bytes().begin(), bytes->bytes().end()};
}

std::string picture(int width, int height) {
    flash::display::BitmapData pixels(width, height, false, 0xFF3366CC);
    const auto png = flash::render::PngCodec::encode(pixels);
    return {png.begin(), png.end()};
}

std::shared_ptr<flash::Function> Recorder::complete(const std::string& name) {
    // The callback keeps this, so the Recorder must outlive the queue that holds it; the name is
    // copied. Argument 0 is the record and argument 1 the content, and a call with fewer arguments
    // is still noted.
    return flash::makeFunction(
        [this, name](std::span<const Value> a) -> Value {
            const Value content = a.size() > 1 ? a[1] : Value();
            events.push_back(name + " " + shown(content));
            last_.push_back({name, content, a.empty() ? nullptr : a[0].as<com::jostrel::loader::data::LoaderInfo>()});
            return {};
        },
        2);
}

std::shared_ptr<flash::Function> Recorder::error(const std::string& name) {
    // Only the event list changes. After an error, contentOf and infoOf still give an earlier
    // completion of the same name.
    return flash::makeFunction(
        [this, name](std::span<const Value>) -> Value {
            events.push_back(name + " error");
            return {};
        },
        2);
}

std::shared_ptr<flash::Function> Recorder::progress(const std::string& name) {
    return flash::makeFunction(
        [this, name](std::span<const Value>) -> Value {
            events.push_back(name + " progress");
            return {};
        },
        1);
}

Value Recorder::contentOf(const std::string& name) const {
    // Searching from the back lets the newest completion win when a name was loaded twice. An
    // empty Value comes back for a name that never completed and for a completion without content;
    // events tells the two apart.
    for (auto it = last_.rbegin(); it != last_.rend(); ++it)
        if (it->name == name) return it->content;
    return {};
}

std::shared_ptr<com::jostrel::loader::data::LoaderInfo> Recorder::infoOf(const std::string& name) const {
    for (auto it = last_.rbegin(); it != last_.rend(); ++it)
        if (it->name == name) return it->info;
    return nullptr;
}

LoaderFixture::LoaderFixture(edition::EditionId id) {
    // Storage is redirected and old shared objects are dropped before start(), so the preloader
    // begins on this test's own directory. The uncaught-error collector is also in place by then.
    flash::filesystem::File::setStorageRoot(storage.path());
    flash::net::SharedObject::forgetAll();
    testsupport::collectUncaught(player, uncaught);
    start(id);
}

LoaderFixture::~LoaderFixture() {
    flash::net::SharedObject::forgetAll();
    // This runs before the members are destroyed, so the player, hooks and storage still exist
    // while the base edition starts for the next test.
    edition::RunningPreloader::start(edition::Editions::base());
}

void LoaderFixture::start(edition::EditionId id) {
    edition::RunningPreloader::start(edition::Editions::get(id));
    com::jostrel::ui::ComponentSetting::CLIENT_BASE = Value(u"http://h/");
    // Must follow RunningPreloader::start, which clears the static Context. The new domain keeps
    // classes loaded before an earlier start out of sight.
    com::jostrel::loader::DisplayLoader::setContext(
        flash::create<flash::system::LoaderContext>(false, std::make_shared<flash::system::ApplicationDomain>()));
}

LoaderFixture::Ending LoaderFixture::runLoad(flash::events::EventDispatcher& loader, const std::function<void()>& start) {
    Ending ending;
    // The listener writes to a local by reference, so it has to be removed before this function
    // returns.
    const auto listener = loader.addEventListener(com::jostrel::loaderii::LoaderEventII::COMPLETE, [&](flash::events::Event& e) {
        ending.data = dynamic_cast<com::jostrel::loaderii::LoaderEventII&>(e).data();
        ++ending.completes;
    });
    start();
    // Read before the loop runs, which separates a completion sent from within start from a later
    // one. The extra 50 ms afterwards give a wrongly repeated "complete" time to be counted.
    ending.inside = ending.completes > 0;
    player.runUntil([&] { return ending.completes > 0; }, 1000);
    player.advance(50);
    loader.removeEventListener(com::jostrel::loaderii::LoaderEventII::COMPLETE, listener);
    return ending;
}

void LoaderFixture::openStore() {
    using Store = com::jostrel::loader::LoaderSavingManager;
    // Read before the loop so that both runs use the edition the test is on. Each start() also
    // replaces the context and client base, so changes a test made to them are lost.
    const auto id = edition::RunningPreloader::edition().id;
    // The first run writes the index, the second finds it and caches.
    for (int run = 0; run < 2; ++run) {
        flash::net::SharedObject::forgetAll();
        start(id);
        Store::setup();
    }
}

}  // namespace loader_standins
