/*
 * Builds the surroundings in which a client boot can run under test, and takes them down again.
 * The constructor starts the server, the edition, the stage and the page. A test then puts module
 * and pack bytes into the hooks with holdClient and holdPack, begins a boot with lunch and
 * advances it with runTo. What the boot did is read from the panel, the page calls, the callback
 * count and the collected errors.
 */
#include "preloader/preloader/BootFixture.h"

#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/external/ExternalInterface.h"
#include "flash/filesystem/File.h"
#include "flash/net/SharedObject.h"
#include "gameserver/ModuleFiles.h"
#include "gameserver/ResourceSite.h"
#include "manager/ExternalInterfaceManager.h"
#include "standin/loading/LoadingDomain.h"
#include "support/UncaughtErrors.h"

namespace boottest {

using com::jostrel::ui::ComponentSetting;
using flash::Value;

void RecordingPanel::setProgress(int32_t value) {
    totals.push_back(value);
}

void RecordingPanel::setItemLoaderInfo(double pro, const Value& proName) {
    // A null or undefined name is recorded as the empty text, so tests can compare plain strings.
    items.emplace_back(pro, proName.isNullish() ? u"" : proName.toString());
}

void RecordingPanel::hide() {
    ++hides;
}

namespace {

// Makes the panel's methods reachable by name, which is how the boot, given the panel as an
// object, can call them.
const auto panelRegistration = flash::Registration<RecordingPanel>(u"boottest.RecordingPanel", u"Object", "boot-tests")
                                   .method(u"setProgress", &RecordingPanel::setProgress)
                                   .method(u"setItemLoaderInfo", &RecordingPanel::setItemLoaderInfo)
                                   .method(u"hide", &RecordingPanel::hide);

// Nothing listens there: a request the test does not hold is refused at once.
constexpr const char16_t* kResourceRoot = u"http://127.0.0.1:9/res/";

}  // namespace

// The order matters. Storage points to the temporary directory before shared objects are
// forgotten, so nothing from an earlier fixture is read back. Errors are collected before the
// edition starts, so those raised during the start are kept too. The settings follow the start, so
// they apply to the preloader that is running.
BootFixture::BootFixture(edition::EditionId id) {
    server.start();
    flash::filesystem::File::setStorageRoot(storage.path());
    flash::net::SharedObject::forgetAll();
    testsupport::collectUncaught(player, uncaught);
    const auto& edition = edition::Editions::get(id);
    edition::RunningPreloader::start(edition);
    player.setFrameRate(30);
    player.setIoWait(20);
    stage = flash::display::Stage::current();
    stage->setScaleMode(u"noScale");
    stage->setSurfaceSize(1000, 600);
    domain = standin::loading::installLoadingDomain(stage);
    ComponentSetting::CLIENT_BASE = Value(kResourceRoot);
    ComponentSetting::RESOURCE_PATH = Value(kResourceRoot);
    ComponentSetting::LANGUAGE = Value(edition.language);
    page = std::make_shared<flash::external::RecordingPage>();
    flash::external::ExternalInterface::setPage(page);

    const std::string service = server.gameDirectoryAddress("br") + "service/";
    config = flash::xml::XML::parse(u"<config><REQUEST_PATH value=\"" + flash::fromUtf8(service) + u"\"/></config>");
    userInfo = flash::newObject({{u"userId", Value(USER_ID)}, {u"user", Value(u"ana")}});
}

// The page, the running preloader and the current domain are shared by the whole process, so they
// are reset here for the next test.
BootFixture::~BootFixture() {
    flash::external::ExternalInterface::setPage(nullptr);
    edition::RunningPreloader::start(edition::Editions::base());
    flash::system::ApplicationDomain::setCurrentDomain(nullptr);
    server.stop();
}

// In lineage B three places must agree on the md5: the table entry under the address, the md5 list
// and the check header before the bytes. The md5 is taken from the bare module, without the
// header. Lineage A takes the bare module and lists nothing.
void BootFixture::holdClient(gameserver::ClientFiles::Build build) {
    const std::string& module = gameserver::ClientFiles::module(build);
    const std::u16string address = preloader::NormalLuncher::codeAddress();
    if (edition::lineageA()) return hooks.hold(address, module);
    const std::string md5 = gameserver::ResourceSite::md5Of(module);
    ComponentSetting::md5Dic()->set(Value(address), Value(flash::fromUtf8(md5)));
    ComponentSetting::MD5_OBJECT()->push(Value(flash::fromUtf8(md5)));
    hooks.hold(address, gameserver::ModuleFiles::withCheckHeader(module, md5));
}

// Lineage A gets the documents as plain records without a check, lineage B as a zip whose md5 is
// listed and put in the header.
void BootFixture::holdPack(const std::vector<gameserver::UiPack::Document>& documents) {
    if (edition::lineageA()) return holdPackBytes(gameserver::UiPack::records(documents));
    const std::string zip = gameserver::UiPack::zip(documents);
    holdPackBytes(zip, gameserver::ResourceSite::md5Of(zip));
}

// The md5 is used as given and not compared with the body, so a test can pass one that does not
// fit. An empty one means no header and no listing.
void BootFixture::holdPackBytes(const std::string& body, const std::string& checkMd5) {
    const std::u16string address = preloader::NormalLuncher::packAddress();
    if (checkMd5.empty()) return hooks.hold(address, body);
    ComponentSetting::md5Dic()->set(Value(address), Value(flash::fromUtf8(checkMd5)));
    ComponentSetting::MD5_OBJECT()->push(Value(flash::fromUtf8(checkMd5)));
    hooks.hold(address, gameserver::ModuleFiles::withCheckHeader(body, checkMd5));
}

// Call holdClient first, since an address that is not held is refused. The wait ends after 5000 ms
// without reporting a time-out, so the test has to check that the module is there.
void BootFixture::loadClientModule() {
    bool done = false;
    using com::jostrel::loader::data::LoaderInfo;
    com::jostrel::loader::LoaderManagerII::instance()->load(Value(preloader::NormalLuncher::codeAddress()),
                                                            LoaderInfo::MODULE_LOADER, 8,
                                                            flash::makeFunction([&done](std::span<const Value>) {
                                                                done = true;
                                                                return Value();
                                                            }));
    player.runUntil([&] { return done; }, 5000);
}

// The callback refers to the fixture, so the fixture must outlive the boot. Without withCallback
// the boot gets a null function.
std::shared_ptr<preloader::NormalLuncher> BootFixture::lunch(bool withCallback) {
    auto boot = flash::create<preloader::NormalLuncher>();
    std::shared_ptr<flash::Function> callback;
    if (withCallback)
        callback = flash::makeFunction([this](std::span<const Value>) {
            ++callbacks;
            return Value();
        });
    boot->lunch(config, userInfo, stage, panel, callback);
    return boot;
}

std::shared_ptr<flash::Object> BootFixture::startupLoader() const {
    // The class exists in the domain only once the client module has loaded, so it is asked for
    // before it is fetched.
    if (!domain->hasDefinition(preloader::NormalLuncher::STARTUP_LOADER_CLASS)) return nullptr;
    const Value instance = domain->getDefinition(preloader::NormalLuncher::STARTUP_LOADER_CLASS)->getProperty(u"instance");
    return instance.isObject() ? instance.toObject() : nullptr;
}

// Needs a loaded client module, because the record belongs to the start-up loader's instance. It
// is changed in place, as if the client itself had moved on.
void BootFixture::setClientProgress(double totalPro, double subPro, const std::u16string& subProName) {
    const auto record = startupLoader()->getProperty(u"proObj").toObject();
    record->setProperty(u"totalPro", Value(totalPro));
    record->setProperty(u"subPro", Value(subPro));
    record->setProperty(u"subProName", Value(subProName));
}

// Waits for exactly this state; one that is entered and left between two checks is not noticed.
bool BootFixture::runTo(const std::shared_ptr<preloader::NormalLuncher>& boot, preloader::NormalLuncher::State state,
                        double maxMs) {
    return player.runUntil([&] { return boot->state() == state; }, maxMs);
}

size_t BootFixture::refreshes() const {
    size_t n = 0;
    // Other calls to the page are recorded as well, so the count goes by the function text.
    for (const auto& call : page->calls())
        if (call.function == manager::ExternalInterfaceManager::REFRESH_SCRIPT) ++n;
    return n;
}

}  // namespace boottest
