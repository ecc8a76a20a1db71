/*
 * Runs the host app against a game server owned by the fixture, with a different preloader edition
 * behind each platform. The constructor points process-wide state (file roots, shared stores,
 * login environment, platform addresses) at the test's own values, and the destructor stops the
 * server and resets the parts that later tests would trip over. Between them, play() queues the
 * picker's answer, starts the app or reopens its picker, and advances the player until the wanted
 * edition runs and a condition holds. The log readers and the screenshot look at whatever state
 * that leaves.
 */
#include "e2e/HostLaunchFixture.h"

#include <filesystem>

#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Utf8.h"
#include "flash/display/Loader.h"
#include "flash/display/Stage.h"
#include "flash/filesystem/File.h"
#include "flash/net/HttpEngine.h"
#include "flash/net/SharedObject.h"
#include "standin/login/LoginEnvironment.h"
#include "standin/login/LoginExtension.h"
#include "support/EditionMovies.h"
#include "support/RegisterFieldsOf.h"

namespace e2etest {

using edition::EditionId;

// The position is the platform number. The constructor configures platform i from entry i and
// play() waits for the same entry, so play(1, ...) ends only while TurkishA is the running
// edition.
const std::vector<EditionId> kByPlatform = {EditionId::PortugueseA, EditionId::TurkishA,  EditionId::EnglishA,
                                            EditionId::PortugueseB, EditionId::EnglishB,  EditionId::EnglishB2};

HostLaunchFixture::HostLaunchFixture() {
    flash::filesystem::File::setApplicationRoot(testsupport::editionsRoot());
    flash::filesystem::File::setStorageRoot(storage.path());
    flash::net::SharedObject::forgetAll();
    standin::LoginEnvironment::reset();
    standin::LoginExtension::registerDesktop();
    standin::LoginEnvironment::instance().account = standin::TestAccount{"ana", "secret"};
    // A new start of the app forgets what it held in memory (the cache's run goes with its
    // document); its stores on disk stay.
    shell.beforeStart = [] { flash::net::SharedObject::forgetAll(); };

    gameserver::ServerConfig config;
    config.tls = true;
    config.account = gameserver::Account{"ana", "secret"};
    for (size_t i = 0; i < kByPlatform.size(); ++i) {
        const auto& e = edition::Editions::get(kByPlatform[i]);
        // An edition without a known size leaves the platform's configured preloaderSize as it
        // was.
        if (auto size = testsupport::editionServerSize(e.code)) config.platforms[i].preloaderSize = *size;
        // The server keeps its files in the form that its edition's lineage reads, and names the
        // language folder of the edition's own language.
        if (e.lineage == edition::Lineage::B) config.platforms[i].lineage = gameserver::Lineage::B;
        config.platforms[i].language = flash::toUtf8(e.language);
        config.platforms[i].registerFields = testsupport::registerFieldsOf(e.id);
    }
    // Derived from the platform list, so it has to follow the loop that fills that list in.
    config.newAccounts = gameserver::newAccountsFor(config.platforms, kNewAccountPassword);
    platforms = config.platforms;
    server = std::make_unique<gameserver::GameServer>(config);
    server->start();
    flash::net::HttpEngine::setExtraCertificateAuthority(server->certificateAuthorityFile());
    // The addresses come from the running server, so this follows start(). PLATFORMS is static and
    // keeps these values until another fixture overwrites them.
    for (size_t i = 0; i < platforms.size(); ++i)
        host::Main::PLATFORMS[i].address = flash::fromUtf8(server->loginPageAddress(platforms[i].id));
}

HostLaunchFixture::~HostLaunchFixture() {
    server->stop();
    flash::net::HttpEngine::setExtraCertificateAuthority("");
    standin::LoginEnvironment::reset();
    standin::LoginExtension::unregisterDesktop();
    // The running edition is process-wide. Going back to the base edition keeps a later test from
    // beginning in the one chosen here.
    edition::RunningPreloader::start(edition::Editions::base());
}

std::shared_ptr<host::Main> HostLaunchFixture::main() const {
    return std::dynamic_pointer_cast<host::Main>(shell.host());
}

// Null while there is no host, no loader or no content, and also when the content is not a
// Loading, so callers can poll it from the first frame.
std::shared_ptr<Loading> HostLaunchFixture::launcher() const {
    auto m = main();
    return m && m->loader() ? std::dynamic_pointer_cast<Loading>(m->loader()->content()) : nullptr;
}

bool HostLaunchFixture::play(size_t platform, Loading::Road road, double maxMs) {
    return play(platform, [&] { return launcher() && launcher()->road() == road; }, maxMs);
}

bool HostLaunchFixture::play(size_t platform, const std::function<bool()>& done, double maxMs) {
    // Queued before the picker opens, because the picker takes its answer from this list.
    standin::LoginEnvironment::instance().listAnswers = {static_cast<int>(platform)};
    if (!started_) {
        // The first start opens the picker by itself.
        if (!shell.start()) return false;
        started_ = true;
    } else {
        main()->showPlatformPicker();
    }
    // The edition is checked first, so a launcher left over from an earlier platform with another
    // edition cannot satisfy done().
    return player.runUntil([&] { return edition::current().id == kByPlatform[platform] && done(); }, maxMs);
}

std::vector<std::u16string> HostLaunchFixture::uncaughtLines() const {
    std::vector<std::u16string> out;
    // Searched anywhere in the line, since each line begins with a time stamp.
    for (const auto& l : main()->lines().lines())
        if (l.find(u"erro não tratado: ") != std::u16string::npos) out.push_back(l);
    return out;
}

std::string HostLaunchFixture::dump() const {
    std::string out;
    if (main())
        for (const auto& l : main()->lines().lines()) out += flash::toUtf8(l) + "\n";
    return out;
}

void HostLaunchFixture::screenshot(const std::string& name) {
    // The surface the phone shows, the stage fitted into it as its scale mode says.
    auto stage = flash::display::Stage::current();
    const bool sized = stage->surfaceWidth() > 0 && stage->surfaceHeight() > 0;
    stage->attachSurface(sized ? stage->surfaceWidth() : stage->stageWidth(),
                         sized ? stage->surfaceHeight() : stage->stageHeight());
    const std::filesystem::path folder(VANDREL_TEST_OUTPUT_DIR);
    std::filesystem::create_directories(folder);
    stage->screenshot((folder / name).string());
    stage->detachSurface();
}

}  // namespace e2etest
