/*
 * Builds the surroundings the loading screen tests run in and takes them down again. The
 * constructor starts an edition, fills the settings that addresses are made from, prepares the
 * stage and installs the domain that modules are loaded into. Modules reach a screen in two ways:
 * held in the hooks until the screen asks for them, or loaded into the domain straight away. The
 * running edition, the cursor, the shared objects and the current domain outlast a fixture, so the
 * destructor puts them back.
 */
#include "preloader/loading/LoadingFixture.h"

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Utf8.h"
#include "flash/display/Loader.h"
#include "flash/filesystem/File.h"
#include "flash/net/SharedObject.h"
#include "flash/system/LoaderContext.h"
#include "flash/ui/Mouse.h"
#include "flash/utils/ByteArray.h"
#include "flash/display/MovieClip.h"
#include "flash/text/TextField.h"
#include "gameserver/LoadingArt.h"
#include "loading/LoadingArt.h"
#include "standin/loading/LoadingDomain.h"
#include "support/TestPaths.h"
#include "support/UncaughtErrors.h"

namespace loading_test {

using com::jostrel::ui::ComponentSetting;
using flash::Value;

LoadingFixture::LoadingFixture(edition::EditionId id, int32_t width, int32_t height) {
    // The storage folder is the first member, so it exists by now and is destroyed after the
    // others.
    flash::filesystem::File::setStorageRoot(storage.path());
    flash::net::SharedObject::forgetAll();
    testsupport::collectUncaught(player, uncaught);
    const auto& edition = edition::Editions::get(id);
    // A start puts registered statics back to their defaults, so the settings below are assigned
    // after it.
    edition::RunningPreloader::start(edition);
    player.setFrameRate(30);
    // The address functions below repeat this base literally. If the two differed, the hooks would
    // hold modules under addresses no screen asks for.
    ComponentSetting::CLIENT_BASE = Value(u"http://h/");
    ComponentSetting::LANGUAGE = Value(edition.language);

    stage = flash::display::Stage::current();
    stage->setScaleMode(u"noScale");
    stage->setSurfaceSize(width, height);
    stage->setFrameRate(30);
    domain = standin::loading::installLoadingDomain(stage);
    input_ = std::make_unique<flash::ui::InputDriver>(stage);
}

LoadingFixture::~LoadingFixture() {
    flash::ui::Mouse::show();
    flash::ui::Mouse::setCursor(u"auto");
    flash::net::SharedObject::forgetAll();
    // The members are destroyed after this body, so the player and the stage still exist while the
    // base edition starts.
    edition::RunningPreloader::start(edition::Editions::base());
    flash::system::ApplicationDomain::setCurrentDomain(nullptr);
}

// The path depends on the language setting, so call this only once a fixture has been constructed.
std::u16string LoadingFixture::mainloadingUrl() {
    return u"http://h/" + ComponentSetting::getUISourcePath(u"mainloading");
}

std::u16string LoadingFixture::mainloadingiiUrl() {
    return u"http://h/" + ComponentSetting::getUISourcePath(u"mainloadingii");
}

// This file sits at the resource root and not in a language's UI folder, hence the other path
// function.
std::u16string LoadingFixture::frames18Url() {
    return u"http://h/" + ComponentSetting::getProjectSourcePath(u"18.png");
}

void LoadingFixture::holdModules() {
    hooks.hold(mainloadingUrl(), gameserver::LoadingArt::module("mainloading.swf"));
    hooks.hold(mainloadingiiUrl(), gameserver::LoadingArt::module("mainloadingii.swf"));
    hooks.hold(frames18Url(), gameserver::LoadingArt::module("18.png"));
}

void LoadingFixture::loadBytes(const std::string& bytes, const std::u16string& probe) {
    standin::loading::loadInto(player, domain, bytes, probe);
}

void LoadingFixture::loadModule(const std::string& file) {
    // Each file is paired with a class it defines, which is handed on as the probe. The lookup
    // uses at, so a file name not listed here throws instead of loading without a probe.
    static const std::map<std::string, std::u16string> probes = {{"mainloading.swf", u"asset.loading.MainLoadingAsset"},
                                                                   {"mainloadingii.swf", u"asset.loading.MainLoadingAssetII"},
                                                                   {"18.png", u"doctor.DoctorStyle"}};
    loadBytes(gameserver::LoadingArt::module(file), probes.at(file));
}

void LoadingFixture::loadOwnArt() {
    loadBytes(testsupport::fileBytes(std::string(VANDREL_BINARY_DIR) + "/standin-movies/loadingviews.swf"), u"asset.loading.SmallLoadingAsset");
}

void LoadingFixture::shot(const std::string& name) {
    stage->screenshot((testsupport::outputDir("loading_screens") / (name + ".png")).string());
}

void LoadingFixture::tapOn(const std::shared_ptr<flash::display::DisplayObject>& display) {
    // The bounds are taken in stage coordinates because the input driver works in them: a box at x
    // 100 that is 40 wide is tapped at x 120.
    const auto box = display->getBounds(stage);
    input_->tap(box->x + box->width / 2, box->y + box->height / 2);
}

std::u16string textOf(const flash::display::DisplayObjectContainer* clip, const char16_t* field) {
    auto text = loading::LoadingArt::child<flash::text::TextField>(clip, field);
    // The marker keeps a missing field apart from a field whose text is empty.
    return text ? text->text() : u"<none>";
}

int32_t barFrame(const flash::display::DisplayObjectContainer* clip, const char16_t* bar) {
    auto holder = loading::LoadingArt::child<flash::display::DisplayObjectContainer>(clip, bar);
    auto pro = loading::LoadingArt::child<flash::display::MovieClip>(holder.get(), u"pro");
    // Frames of a clip count from 1, so 0 can only mean that the bar is not there.
    return pro ? pro->currentFrame() : 0;
}

std::shared_ptr<flash::Function> Calls::fn() {
    // The function captures this without owning it, so the Calls object must outlive every call
    // made through it.
    return flash::makeFunction(
        [this](std::span<const Value> args) -> Value {
            ++count;
            // A call without arguments stores an undefined value, so last does not keep the
            // argument of an earlier call.
            last = args.empty() ? Value() : args[0];
            return {};
        },
        1);
}

}  // namespace loading_test
