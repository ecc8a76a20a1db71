/*
 * Puts one edition's preloader, a game server and the static state around them in place, so that
 * creation screens can be driven as after an accepted login. The constructor goes in order:
 * storage and log, the edition, the server whose address and account feed ComponentSetting and the
 * user record, the stage with its module domain, and the text managers last. Art and styles are
 * separate steps, taken before a real screen is made. The screens share the record, and their
 * callbacks raise one counter. The destructor stops the server and resets static state for the
 * next test.
 */
#include "preloader/register/CreationFixture.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "RegisterUIConfig.h"
#include "com/jostrel/loader/FilterWordAnalyzer.h"
#include "com/jostrel/loader/LanguageAnalyzer.h"
#include "com/jostrel/loader/NamesLibAnalyzer.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Trace.h"
#include "flash/core/Utf8.h"
#include "flash/events/UncaughtErrorEvent.h"
#include "flash/external/ExternalInterface.h"
#include "flash/filesystem/File.h"
#include "flash/net/SharedObject.h"
#include "flash/ui/Mouse.h"
#include "gameserver/LoadingArt.h"
#include "gameserver/ResourceSite.h"
#include "gameserver/TextResources.h"
#include "manager/AgentFilterManager.h"
#include "manager/FilterWordManager.h"
#include "manager/LanguageMgr.h"
#include "manager/NamesLibManager.h"
#include "register/CreationScreen.h"
#include "register/MainFigureView.h"
#include "register/TwoStepFigureView.h"
#include "standin/loading/LoadingDomain.h"
#include "support/RegisterFieldsOf.h"
#include "support/TestPaths.h"

namespace creation_test {

using com::jostrel::ui::ComponentSetting;
using flash::Value;

CreationFixture::CreationFixture(edition::EditionId id, const std::string& site, Texts texts) {
    flash::filesystem::File::setStorageRoot(storage_.path());
    // Shared objects still held from an earlier test would otherwise carry its data into this
    // one's fresh storage folder.
    flash::net::SharedObject::forgetAll();
    flash::setTraceSink([this](const std::u16string& line) { traces_.push_back(line); });
    player.uncaughtErrorEvents().addEventListener(flash::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                  [this](flash::events::Event& e) {
                                                      auto& error = dynamic_cast<flash::events::UncaughtErrorEvent&>(e);
                                                      uncaught.push_back(flash::toUtf8(error.errorText()));
                                                      // Marks the error as handled, so a test can let one
                                                      // happen and then count it in uncaught.
                                                      e.preventDefault();
                                                  });
    const auto& edition = edition::Editions::get(id);
    edition::RunningPreloader::start(edition);
    player.setFrameRate(30);

    gameserver::ServerConfig config;
    const std::string language = flash::toUtf8(edition.language);
    config.platforms = {{"br", site, "1", "0", "0", gameserver::kBasePreloaderSize, language, testsupport::registerFieldsOf(id)}};
    server = std::make_unique<gameserver::GameServer>(config);
    // Runs before its directory address is read for REQUEST_PATH below.
    server->start();
    // As after an accepted login: the record's key is the session's.
    const std::string session = gameserver::ResourceSite::md5Of("4711");
    gameserver::GameAccount ana;
    ana.user = "ana";
    ana.userId = 10001;
    ana.sessionKey = session;
    server->accounts().put(ana);
    ComponentSetting::REQUEST_PATH = Value(flash::fromUtf8(server->gameDirectoryAddress("br") + "service/"));
    ComponentSetting::LANGUAGE = Value(edition.language);
    // User, id and key repeat the account's values. The create request takes its userid, username,
    // site and key from this record, so a difference here would reach the service.
    record = flash::newObject({{u"userId", Value(10001)},
                               {u"user", Value(u"ana")},
                               {u"site", Value(flash::fromUtf8(site))},
                               {u"key", Value(flash::fromUtf8(session))}});

    stage = flash::display::Stage::current();
    stage->setScaleMode(u"noScale");
    stage->setSurfaceSize(1400, 800);
    stage->setFrameRate(30);
    domain = standin::loading::installLoadingDomain(stage);
    input = std::make_unique<flash::ui::InputDriver>(stage);

    // The text resources as the road sets them up.
    using gameserver::TextResources;
    // The order is the same for filter, language and names: the analyzer reads the file's text
    // first, and then the manager is set up with the filled analyzer.
    const auto filter = flash::create<com::jostrel::loader::FilterWordAnalyzer>();
    filter->analyze(Value(flash::fromUtf8(TextResources::file(texts.filter))));
    manager::FilterWordManager::setup(filter);
    const auto languageFile = flash::create<com::jostrel::loader::LanguageAnalyzer>();
    languageFile->analyze(Value(flash::fromUtf8(TextResources::file(texts.language.empty() ? language + "/language.txt" : texts.language))));
    manager::LanguageMgr::setup(languageFile);
    // This manager takes the file's text directly, with no analyzer between.
    manager::AgentFilterManager::Instance()->setup(flash::fromUtf8(TextResources::file("proxy_dirty.txt")));
    const auto names = flash::create<com::jostrel::loader::NamesLibAnalyzer>();
    names->analyze(Value(flash::fromUtf8(TextResources::file(texts.names.empty() ? language + "/nameslib.txt" : texts.names))));
    manager::NamesLibManager::setup(names);
}

CreationFixture::~CreationFixture() {
    server->stop();
    flash::external::ExternalInterface::setPage(nullptr);
    flash::ui::Mouse::show();
    flash::ui::Mouse::setCursor(u"auto");
    flash::net::SharedObject::forgetAll();
    // The sink holds a pointer to this fixture and must not outlive it.
    flash::setTraceSink(nullptr);
    // Whatever edition the fixture ran, the next test starts from the base one.
    edition::RunningPreloader::start(edition::Editions::base());
    flash::system::ApplicationDomain::setCurrentDomain(nullptr);
}

// Without a name the art module comes from the server's content; with one, a test movie is read
// from the build folder.
void CreationFixture::loadArt(const std::string& movie) {
    const std::string bytes = movie.empty() ? gameserver::LoadingArt::module("mainloadingii.swf")
                                            : testsupport::fileBytes(std::string(VANDREL_BINARY_DIR) + "/test-movies/preloader/register/movies/" + movie);
    standin::loading::loadInto(player, domain, bytes, u"asset.mainloadingii.register.Back");
}

void CreationFixture::registerStyles() {
    com::jostrel::ui::ComponentFactory::Instance()->setup(RegisterUIConfig().getXML());
}

// Null stands for a screen without a callback. The function made otherwise points at this fixture,
// so it must not be called after the fixture is gone.
std::shared_ptr<flash::Function> CreationFixture::countingCallback(bool withCallback) {
    if (!withCallback) return nullptr;
    return flash::makeFunction([this](std::span<const Value>) {
        ++completions;
        return Value();
    });
}

std::shared_ptr<register_::MainFigureView> CreationFixture::makeView(bool withCallback) {
    auto view = flash::create<register_::MainFigureView>(record, countingCallback(withCallback));
    stage->addChild(view);
    return view;
}

std::shared_ptr<register_::TwoStepFigureView> CreationFixture::makeTwoStepView(bool withCallback) {
    auto view = std::dynamic_pointer_cast<register_::TwoStepFigureView>(
        register_::CreationScreen::make(record, countingCallback(withCallback)));
    // CreationScreen::make chooses by the running edition, so under an edition with another screen
    // the cast gives null. Throwing names the cause here, before a test uses the null view.
    if (!view) throw std::runtime_error("the running edition shows no two-step screen");
    stage->addChild(view);
    return view;
}

// Attach before the steps whose calls are to be recorded; the destructor detaches the page again.
std::shared_ptr<flash::external::RecordingPage> CreationFixture::attachPage() {
    auto page = std::make_shared<flash::external::RecordingPage>();
    flash::external::ExternalInterface::setPage(page);
    return page;
}

void CreationFixture::shot(const std::string& name) {
    // At 30 frames a second a frame lasts about 33 ms, so 50 ms lets at least one pass and the
    // picture shows the latest changes.
    player.advance(50);
    stage->screenshot((testsupport::outputDir("creation") / (name + ".png")).string());
}

void CreationFixture::tapOn(const std::shared_ptr<flash::display::DisplayObject>& display) {
    // Bounds in stage coordinates, as the tap needs them: a box at x 100 and 60 wide is tapped at
    // 130.
    const auto box = display->getBounds(stage);
    input->tap(box->x + box->width / 2, box->y + box->height / 2);
}

// Reads the language file that the latest fixture set up, so a fixture must exist first, and the
// same key gives other words under another edition.
std::u16string text(const char16_t* key) {
    return manager::LanguageMgr::GetTranslation(key);
}

}  // namespace creation_test
