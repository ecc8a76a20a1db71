/*
 * Runs a chain of static steps over one shared state: load() waits for the version tables,
 * loadFromNormal() requests the pack and the code module as one list, and that list's completion
 * calls startClient(). The client's "coreUILoadComplete" then leads to loadOthers(), whose own
 * list ends in dispose(). setup() has to come before load(), because the config it stores is
 * handed to MD5Installer and to the client. The started flags outlive dispose(), so a repeated
 * load() requests no second set of client files.
 */
#include "preloader/LoginPreload.h"

#include <exception>

#include "MD5Installer.h"
#include "Md5Versions.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loader/data/LoaderPriority.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/PreloaderRun.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/core/Trace.h"
#include "flash/display/Stage.h"
#include "flash/events/EventDispatcher.h"
#include "preloader/NormalLuncher.h"

namespace preloader {

using com::jostrel::loader::LoaderManagerII;
using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::loader::data::LoaderPriority;
using com::jostrel::ui::ComponentSetting;
using flash::Value;

namespace {

inline constexpr const char16_t* kCoreUiLoadComplete = u"coreUILoadComplete";
inline constexpr const char16_t* kFurtherModule = u"5.png";

struct State {
    std::shared_ptr<flash::Object> rootInfo;
    std::shared_ptr<flash::xml::XML> config;
    std::shared_ptr<flash::Object> userInfo;
    std::function<void()> listCallback;
    bool normalStarted = false;
    bool othersStarted = false;
    bool clientStarted = false;
    int32_t finished = 0;
    int32_t needed = 0;
    uint64_t list = 0;  // the current list's number: completions of another list do not count
};

edition::PreloaderStatic<State> state;
// The subscription to the client's "coreUILoadComplete"; as a piece of the run it needs no reset.
edition::RunHold coreUi;

// Wraps a step without arguments as a runtime function; whatever the caller passes is dropped, and
// the result is an empty Value.
std::shared_ptr<flash::Function> call(void (*step)()) {
    return flash::makeFunction([step](std::span<const Value>) {
        step();
        return Value();
    });
}

}  // namespace

std::shared_ptr<flash::Object> LoginPreload::rootInfo() {
    return state->rootInfo;
}

void LoginPreload::setRootInfo(std::shared_ptr<flash::Object> info) {
    state->rootInfo = std::move(info);
}

void LoginPreload::setup(const std::shared_ptr<flash::xml::XML>& config, const std::shared_ptr<flash::Object>& userInfo) {
    state->config = config;
    state->userInfo = userInfo;
}

bool LoginPreload::clientFilesStarted() {
    return state->normalStarted;
}

bool LoginPreload::othersStarted() {
    return state->othersStarted;
}

bool LoginPreload::clientStarted() {
    return state->clientStarted;
}

void LoginPreload::load() {
    // The branches differ in who brings the tables in; both hand over loadFromNormal() as the step
    // to call afterwards.
    if (edition::launcher().versionTables == edition::VersionTables::CodeAndResource) {
        flash::create<Md5Versions>(call(&LoginPreload::loadFromNormal));
        return;
    }
    MD5Installer::setup(state->config, call(&LoginPreload::loadFromNormal));
}

// rootInfo and the started flags stay as they are. This can run as the list callback itself, which
// is why the callers of listCallback work on a copy.
void LoginPreload::dispose() {
    state->config.reset();
    state->userInfo.reset();
    state->listCallback = nullptr;
}

void LoginPreload::loadResources(const List& list, std::function<void()> complete, int32_t priority) {
    State& s = *state;
    s.listCallback = std::move(complete);
    s.finished = 0;
    // The full size has to be known before the first request, since a completion may arrive inside
    // queue->load(). With two entries the first completion makes 1 of 2, and the second makes 2 of
    // 2 and calls the callback.
    s.needed = static_cast<int32_t>(list.size());
    // Raising the number makes late completions of the previous list fail the test in the counter,
    // so they cannot count towards this one.
    const uint64_t number = ++s.list;
    if (list.empty()) {
        // An empty list gets no completion that could reach the count, so it reports here. The
        // local copy keeps the function alive if it clears or replaces listCallback while it runs.
        if (const auto done = s.listCallback) done();
        return;
    }
    const Value query(flash::newObject({{u"rnd", Value(*ComponentSetting::LOGIN_RND)}}));
    const auto count = flash::makeFunction(
        [number](std::span<const Value>) {
            State& now = *state;
            if (now.list != number) return Value();
            // The content is never looked at: a failed request counts like one that brought it.
            if (++now.finished == now.needed)
                if (const auto done = now.listCallback) done();
            return Value();
        },
        2);
    const auto queue = LoaderManagerII::instance();
    // Text kinds get the "rnd" query, while the other kinds pass null and keep their plain
    // address.
    for (const auto& [address, kind] : list)
        queue->load(Value(address), kind, priority, count, nullptr, nullptr, flash::null,
                    LoaderInfo::isTextKind(kind) ? query : flash::null);
}

void LoginPreload::loadFromNormal() {
    State& s = *state;
    if (s.normalStarted) return;
    s.normalStarted = true;
    // The pack's bytes are not used here: the request brings it through the queue and the caches.
    loadResources({{NormalLuncher::packAddress(), LoaderInfo::BYTE_LOADER}, {NormalLuncher::codeAddress(), LoaderInfo::MODULE_LOADER}},
                  &LoginPreload::startClient, edition::launcher().preloadPriority);
}

void LoginPreload::startClient() {
    State& s = *state;
    try {
        const auto parser = NormalLuncher::clientClass(NormalLuncher::CONFIG_PARSER_CLASS);
        // A parser that already reports isInit is left alone, so the config is not handed to it
        // twice.
        if (!parser->getProperty(u"isInit").toBoolean()) {
            // The stored record comes first; without it the stage's loader information serves, and
            // with neither the parser gets null.
            std::shared_ptr<flash::Object> root = s.rootInfo;
            if (!root)
                if (auto stage = com::jostrel::toplevel::StageReferance::stage()) root = stage->loaderInfo();
            const Value args[] = {Value(s.config), root ? Value(root) : Value(flash::null)};
            parser->callProperty(u"paras", args);
        }
        const auto loaderClass = NormalLuncher::clientClass(NormalLuncher::STARTUP_LOADER_CLASS);
        const auto instance = loaderClass->getProperty(u"instance").as<flash::events::EventDispatcher>();
        if (!instance) throw flash::TypeError(u"The client's start-up loader has no instance.", 1009);
        // The client may outlive the run: an announcement to an ended run acts on no later one.
        const uint64_t run = edition::PreloaderRun::number();
        // The subscription comes before start(), because an announcement made while that call is
        // still running would otherwise be missed.
        coreUi = edition::PreloaderRun::listen(instance, kCoreUiLoadComplete, [run](flash::events::Event&) {
            if (edition::PreloaderRun::ongoing(run)) onCoreUiLoadComplete();
        });
        // The order differs from the "paras" call above: here the user record comes before the
        // config.
        const Value args[] = {Value(s.userInfo), Value(s.config), Value(true)};
        instance->callProperty(u"start", args);
        // Reached when start() returned without throwing; after an exception this flag stays false
        // although normalStarted is true.
        s.clientStarted = true;
    } catch (const std::exception&) {
        // The client's classes are not there: the client boot deals with a missing module itself.
        flash::trace(u"LoginPreload: the client's classes are not there; the preload ends.");
        dispose();
    }
}

void LoginPreload::onCoreUiLoadComplete() {
    // The subscription goes at the first announcement; a second one finds none.
    coreUi.reset();
    loadOthers();
}

void LoginPreload::loadOthers() {
    State& s = *state;
    if (s.othersStarted) return;
    s.othersStarted = true;
    List list;
    // An edition without further modules leaves the list empty, and loadResources() then runs
    // dispose() at once.
    if (edition::launcher().preloadsFurtherModules) {
        try {
            const auto types = NormalLuncher::clientClass(NormalLuncher::UIMODULE_TYPES_CLASS);
            for (const char16_t* name : {u"CORE", u"ARMY"})
                list.emplace_back(ComponentSetting::getUISourcePath(types->getProperty(name).toString()),
                                  LoaderInfo::MODULE_LOADER);
        } catch (const flash::Error&) {
            // A failure here costs the entries not yet added: without the class the list holds one
            // module, with it three.
            flash::trace(u"LoginPreload: the client's table of UI modules is not there.");
        }
        list.emplace_back(ComponentSetting::getProjectSourcePath(kFurtherModule), LoaderInfo::MODULE_LOADER);
    }
    loadResources(list, &LoginPreload::dispose, LoaderPriority::Priority_1);
}

namespace {
const auto registration = flash::Registration<LoginPreload>(u"preloader.LoginPreload", u"Object", "preloader")
                              .noConstructor()
                              .staticAccessor(u"rootInfo", &LoginPreload::rootInfo, &LoginPreload::setRootInfo)
                              .staticMethod(u"setup", &LoginPreload::setup)
                              .staticMethod(u"load", &LoginPreload::load)
                              .staticMethod(u"dispose", &LoginPreload::dispose);
}  // namespace

}  // namespace preloader
