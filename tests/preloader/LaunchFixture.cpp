/*
 * Sets up a local game server, a clean runtime and a loader for one edition movie, and tears them
 * down again in the order they depend on each other. A test calls start(), which puts the movie on
 * the stage and begins loading it; the player's loop then has to turn before launcher() gives
 * anything. runTo and runPast turn that loop until the road stands where the test wants it. The
 * stage, the page, the navigation list and the running edition are shared by the whole process, so
 * constructor and destructor reset what a test may have changed.
 */
#include "preloader/LaunchFixture.h"

#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/events/UncaughtErrorEvent.h"
#include "flash/external/ExternalInterface.h"
#include "flash/net/navigateToURL.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/system/LoaderContext.h"
#include "flash/system/fscommand.h"
#include "flash/utils/ByteArray.h"
#include "gameserver/ResourceSite.h"
#include "support/EditionMovies.h"

namespace launchtest {

const std::vector<edition::EditionId> kAllEditions = {
    edition::EditionId::PortugueseA, edition::EditionId::TurkishA, edition::EditionId::EnglishA,
    edition::EditionId::PortugueseB, edition::EditionId::EnglishB, edition::EditionId::EnglishB2};

std::string nameOf(edition::EditionId id) {
    return flash::toUtf8(edition::Editions::get(id).code);
}

// The first map is taken by value, so the caller's own parameters stay as they were.
Params with(Params params, const Params& changes) {
    for (const auto& [name, value] : changes) {
        if (value == u"<unset>")
            params.erase(name);
        else
            params[name] = value;
    }
    return params;
}

// Static because the delegating constructor calls it before the object's members exist.
gameserver::ServerConfig LaunchFixture::serverConfig() {
    gameserver::ServerConfig config;
    config.account = gameserver::Account{"ana", "secret"};
    // The last three platforms serve the files of lineage B, as the app's editions for them read them.
    for (size_t i = 3; i < config.platforms.size(); ++i) config.platforms[i].lineage = gameserver::Lineage::B;
    return config;
}

LaunchFixture::LaunchFixture() : LaunchFixture(serverConfig()) {}

LaunchFixture::LaunchFixture(gameserver::ServerConfig config) : server(std::move(config)) {
    server.start();
    // The key the usual page parameters carry, as if a sign-in had handed out that game page.
    server.accounts().issuePageKey("ana", "k3y");
    // Navigations, commands and the page outlive a fixture, so what an earlier test left behind is
    // cleared before this one counts anything.
    flash::net::clearNavigations();
    flash::system::clearFscommands();
    flash::external::ExternalInterface::setPage(nullptr);
    auto stage = flash::display::Stage::current();
    // Tests rely on this size: the centre of 1000 x 600 is at 500, 300.
    stage->setSurfaceSize(1000, 600);
}

// Movies go first, while the server and the page they may still use are there. Then the page is
// detached, the base edition is made the running one for whatever test follows, and the server
// stops last.
LaunchFixture::~LaunchFixture() {
    if (loader) loader->unloadAndStop();
    for (const auto& kept : keptLoaders) kept->unloadAndStop();
    flash::external::ExternalInterface::setPage(nullptr);
    edition::RunningPreloader::start(edition::Editions::base());
    server.stop();
}

std::u16string LaunchFixture::configAddress(const std::string& platform) const {
    return flash::fromUtf8(server.gameDirectoryAddress(platform) + "config.xml");
}

Params LaunchFixture::pageParams(const std::string& platform) const {
    const std::u16string directory = flash::fromUtf8(server.gameDirectoryAddress(platform));
    // A platform that is not among the defaults gives an empty map, so the movie would be started
    // without any parameters.
    for (const auto& p : gameserver::defaultPlatforms())
        if (p.id == platform)
            return {{u"user", u"ana"},           {u"key", u"k3y"},      {u"site", flash::fromUtf8(p.site)},
                    {u"p2", u"1"},               {u"rid", u"0"},        {u"logintype", u"1"},
                    {u"http", u"https:"},        {u"config", directory + u"config.xml"}, {u"base", directory}};
    return {};
}

// The movie's bytes are read first, so a build without that movie leaves the earlier loader as it
// was. True means that loading has begun, not that the document class exists.
bool LaunchFixture::start(edition::EditionId id, const Params& params, Earlier earlier) {
    const auto bytes = testsupport::editionMovieBytes(edition::Editions::get(id).code);
    if (bytes.empty()) return false;
    if (loader && earlier == Earlier::KeptLoaded) {
        // The move leaves the member null until the new loader is created below; the destructor
        // unloads the kept ones.
        keptLoaders.push_back(std::move(loader));
    } else if (loader) {
        loader->unloadAndStop();
        if (auto* parent = loader->parent()) parent->removeChild(loader);
    }
    loader = flash::create<flash::display::Loader>();
    // Attached before loading begins, so errors from the movie's very first code are collected
    // too. preventDefault marks them as handled, which keeps the runtime from reporting them
    // itself.
    loader->uncaughtErrorEvents()->addEventListener(flash::events::UncaughtErrorEvent::UNCAUGHT_ERROR,
                                                    [this](flash::events::Event& e) {
                                                        auto& error = static_cast<flash::events::UncaughtErrorEvent&>(e);
                                                        uncaught.push_back(flash::toUtf8(error.errorText()));
                                                        e.preventDefault();
                                                    });
    flash::display::Stage::current()->addChild(loader);
    // Each movie gets a domain of its own directly under the system domain, so the classes of
    // movies loaded side by side do not mix.
    auto context = flash::create<flash::system::LoaderContext>(
        false, std::make_shared<flash::system::ApplicationDomain>(flash::system::ApplicationDomain::systemDomain()));
    context->allowCodeImport = true;
    // The parameters must be complete before loadBytes, as the movie reads them when it starts.
    context->parameters = flash::newObject();
    for (const auto& [name, value] : params) context->parameters->setDynamic(name, flash::Value(value));
    loader->loadBytes(flash::utils::ByteArray::fromBytes(bytes), context);
    return true;
}

std::shared_ptr<Loading> LaunchFixture::launcher() const {
    // Null without a loader, before the content is there, and for content that is not a Loading.
    return loader ? std::dynamic_pointer_cast<Loading>(loader->content()) : nullptr;
}

bool LaunchFixture::runTo(Loading::Road road, double maxMs) {
    // Asks for exactly this step after each turn, so a step entered and left within one turn can
    // be missed. runPast is meant for those.
    return player.runUntil([&] { return launcher() && launcher()->road() == road; }, maxMs);
}

bool LaunchFixture::runPast(Loading::Road road, double maxMs) {
    return player.runUntil(
        [&] { return launcher() && launcher()->road() >= road && launcher()->road() != Loading::Road::Stopped; }, maxMs);
}

std::shared_ptr<flash::external::RecordingPage> LaunchFixture::attachPage() {
    auto page = std::make_shared<flash::external::RecordingPage>();
    flash::external::ExternalInterface::setPage(page);
    return page;
}

void LaunchFixture::breakFile(const std::string& path, const gameserver::Fault& fault) {
    server.setFault(path, fault);
    // The version-named address is made from the md5 of what is published now. A file has to be
    // published before it is broken, since new content gets an address without the fault.
    for (const auto& served : server.resources().filesUnder(path))
        if (served.path == path) server.setFault(gameserver::ResourceSite::versionedPath(path, served.md5), fault);
}

}  // namespace launchtest
