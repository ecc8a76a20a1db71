/*
 * Boots the game client as a state machine: lunch() downloads the code module, then the UI pack,
 * checks and unpacks the pack, sets up its documents and calls the client's own "lunch". A frame
 * listener then mirrors the client's progress on the panel until CORE_SETUP_LOAD_COMPLETE hides it
 * and runs the callback. Failures meet in failStart(), which begins again at the code module or
 * gives up. Queue and unpack callbacks hold the object weakly and test state_, so an answer that
 * arrives in another state does nothing; self_ keeps the boot alive meanwhile.
 */
#include "preloader/NormalLuncher.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <span>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/LoaderSavingManager.h"
#include "com/jostrel/loader/ModuleLoader.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loader/data/LoaderPriority.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Math.h"
#include "flash/core/Registration.h"
#include "flash/events/Event.h"
#include "flash/events/EventDispatcher.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/system/Capabilities.h"
#include "flash/system/LoaderContext.h"
#include "flash/utils/Timing.h"
#include "manager/ExternalInterfaceManager.h"
#include "preloader/ClientProgress.h"
#include "preloader/ErrorLog.h"
#include "preloader/TipText.h"
#include "preloader/WholePart.h"

namespace preloader {

using com::jostrel::loader::LoaderManagerII;
using com::jostrel::loader::LoaderSavingManager;
using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::loader::data::LoaderPriority;
using com::jostrel::ui::ComponentSetting;
using flash::Value;
using flash::events::Event;

namespace {

// Without a loader record the result is NaN rather than 0, so "unknown" stays distinct from
// "nothing loaded yet".
double fractionOf(const LoaderInfo* info) {
    return info ? info->bytesLoaded / info->bytesTotal : std::numeric_limits<double>::quiet_NaN();
}

// The runtime's major version: its version text's second word, up to the first comma.
int32_t runtimeMajor() {
    // A text such as "WIN 11,2,202,235" has its blank at 3, so the word starts at 4 and ends at
    // the comma at 6, which gives 11. Without a blank the result is 0; without a comma the rest of
    // the text is taken.
    const std::u16string& version = flash::system::Capabilities::version();
    const size_t blank = version.find(u' ');
    if (blank == std::u16string::npos) return 0;
    const size_t start = blank + 1;
    const size_t end = version.find_first_of(u" ,", start);
    return wholePart(Value(version.substr(start, end == std::u16string::npos ? end : end - start)).toNumber());
}

// A fresh query value that keeps the host's caches from handing back the copy that failed.
Value freshQuery() {
    return Value(flash::newObject({{u"rnd", Value(flash::Math::random())}}));
}

}  // namespace

NormalLuncher::NormalLuncher() = default;

NormalLuncher::~NormalLuncher() = default;

void NormalLuncher::lunch(const std::shared_ptr<flash::xml::XML>& config, const std::shared_ptr<flash::Object>& userInfo,
                          const std::shared_ptr<flash::display::Stage>& stage,
                          const std::shared_ptr<flash::Object>& maxLoading, const std::shared_ptr<flash::Function>& callback) {
    // A boot starts once: no step sets the state back to Idle, so a second call changes nothing,
    // not even the stored callback.
    if (state_ != State::Idle) return;
    _config = config;
    _userInfo = userInfo;
    _stage = stage;
    _maxLoading = maxLoading;
    _callback = callback;
    pack_ = UiConfigPack::ofEdition();
    clientProgress_ = ClientProgress::ofEdition();
    // The boot owns itself from here on, because its queue callbacks hold it weakly and would not
    // keep it alive. Completion, giving up and stop() each release this reference.
    self_ = sharedAs<NormalLuncher>();
    // A new preloader stops this boot: nothing of it acts any more.
    std::weak_ptr<NormalLuncher> weak = self_;
    // The hook holds the boot weakly too, so that a registered reset does not prolong the life of
    // a finished boot.
    reset_ = edition::ResetRegistry::add([weak] {
        if (auto self = weak.lock()) self->stop();
    });
    // The switch has to be set before start() makes the first request, so that it already applies
    // to that one.
    if (edition::launcher().switchesLoaderSaving) checkLoaderSaving();
    start();
}

void NormalLuncher::checkLoaderSaving() {
    const int32_t major = runtimeMajor();
    const bool closed = std::find(_loaderSavingCloseList.begin(), _loaderSavingCloseList.end(), major) !=
                        _loaderSavingCloseList.end();
    // Listed major versions turn shared saving off, and all others turn it on; the setting is
    // written either way.
    LoaderSavingManager::setOPEN_SHARED(!closed);
}

// Clamps to 1..99, so the panel shows neither an empty nor a full bar: 0 gives 1, 37 stays 37 and
// 100 gives 99.
int32_t NormalLuncher::checkNumber(int32_t num) const {
    if (num <= 0) return 1;
    if (num >= 100) return 99;
    return num;
}

std::u16string NormalLuncher::codeAddress() {
    return ComponentSetting::getProjectSourcePath(CORE_CODE);
}

std::u16string NormalLuncher::packAddress() {
    return ComponentSetting::getUIConfigZIPPath();
}

// Looks in the domain of the loader's context. A missing domain is thrown as an undefined name, so
// callers can treat it like a class that is not there.
std::shared_ptr<flash::ClassInfo> NormalLuncher::clientClass(std::u16string_view name) {
    const auto context = com::jostrel::loader::DisplayLoader::Context();
    const auto domain = context ? context->applicationDomain : nullptr;
    if (!domain) throw flash::ReferenceError(u"Variable " + std::u16string(name) + u" is not defined.", 1065);
    return domain->getDefinition(name);
}

// ---- the two downloads

void NormalLuncher::start() {
    // The state changes before the request, because the queue may answer inside load(), and the
    // handlers ignore an answer that finds another state.
    state_ = State::CodeModule;
    // A repeated request asks the queue and the caches for the module anew.
    const bool anew = failedStarts_ > 0;
    LoaderManagerII::instance()->load(Value(codeAddress()), LoaderInfo::MODULE_LOADER, LoaderPriority::Priority_8,
                                      queueCallback(&NormalLuncher::__loadeCompleteHandler),
                                      queueCallback(&NormalLuncher::__moduleProgressHandler), nullptr, flash::null,
                                      anew ? freshQuery() : flash::null, Value(u"GET"), anew);
}

void NormalLuncher::__moduleProgressHandler(const Info& info) {
    if (state_ != State::CodeModule) return;
    const double f = fractionOf(info.get());
    // The module fills the first 37.5 points: a fraction of 0.5 gives 0.5 * 6 / 16 * 100 = 18.75.
    // The double comes first, so 6 / 16 is never an integer division.
    updateProgress(f * 6 / 16 * 100);
    showItem(f, info ? info->url() : u"");
}

void NormalLuncher::__loadeCompleteHandler(const Info&, const Value&) {
    // With content or without: a module that never came fails the class lookup later.
    if (state_ != State::CodeModule) return;
    loadPack();
}

void NormalLuncher::loadPack() {
    state_ = State::Pack;
    // The queue answers an address that failed in this run at once, without a fetch; this retry
    // is there to fetch the pack again.
    if (const auto& failed = LoaderManagerII::instance()->notExist; failed && packAnew_)
        failed->remove(Value(ComponentSetting::getMD5FilePathByUrl(packAddress())));
    // The first request may be served from a cache. Once a pack was found damaged, packAnew_ stays
    // set, so later attempts add a fresh query and ask for a new copy; an attempt repeated for the
    // module alone reuses the pack.
    LoaderManagerII::instance()->load(Value(packAddress()), LoaderInfo::BYTE_LOADER, LoaderPriority::Priority_8,
                                      queueCallback(&NormalLuncher::onLoadZipComplete),
                                      queueCallback(&NormalLuncher::onLoadZipProgress), nullptr, flash::null,
                                      packAnew_ ? freshQuery() : flash::null, Value(u"GET"), packAnew_);
}

void NormalLuncher::onLoadZipProgress(const Info& info) {
    if (state_ != State::Pack) return;
    const double f = fractionOf(info.get());
    // The pack adds up to 6.25 points on top of the module's share; half of it loaded adds 3.125.
    updateProgress(MODULE_SHARE + 0.0625 * f * 100);
    showItem(f, info ? info->url() : u"");
}

void NormalLuncher::onLoadZipComplete(const Info& info, const Value& content) {
    if (state_ != State::Pack) return;
    const auto bytes = content.as<flash::utils::ByteArray>();
    // No bytes means that the download failed. It is handled like a damaged pack, so the next
    // attempt fetches it anew.
    if (!bytes) return failStart(true);
    const std::u16string md5 = ComponentSetting::getUrlMd5(info ? info->url() : packAddress());
    // A pack whose md5 needs no check carries no header to cut off, so its bytes go to the
    // unpacker whole.
    if (!ComponentSetting::checkNeedAnalyzeMd5(md5)) return unzipFile(bytes);
    // A check header that does not carry the pack's md5 is a damaged pack, not one to wait for.
    if (!ComponentSetting::compareMD5(bytes.get(), md5)) return failStart(true);
    constexpr uint32_t header = com::jostrel::loader::ModuleLoader::CHECK_HEADER_LENGTH;
    const auto all = bytes->view();
    // The unpacker must not see the check header. Content no longer than the header becomes an
    // empty body, since subspan() past the end is undefined.
    unzipFile(flash::utils::ByteArray::fromBytes(all.size() > header ? all.subspan(header) : std::span<const uint8_t>()));
}

void NormalLuncher::unzipFile(const std::shared_ptr<flash::utils::ByteArray>& body) {
    state_ = State::Unpacking;
    // The unpacker may answer later, so its callbacks hold the boot weakly. The first answer moves
    // the state on from Unpacking, and a further one during the steps that follow is dropped.
    std::weak_ptr<NormalLuncher> weak = sharedAs<NormalLuncher>();
    pack_->unpack(
        body,
        [weak](UiConfigPack::Documents documents) {
            if (auto self = weak.lock(); self && self->state_ == State::Unpacking) self->setupDocuments(documents);
        },
        [weak](const std::u16string&) {
            if (auto self = weak.lock(); self && self->state_ == State::Unpacking) self->failStart(true);
        });
}

void NormalLuncher::setupDocuments(const UiConfigPack::Documents& documents) {
    try {
        // The factory skips a document whose name it has loaded, so a second pack does no harm.
        const auto factory = com::jostrel::ui::ComponentFactory::Instance();
        for (const auto& document : documents) factory->setup(document);
    } catch (const flash::Error&) {
        // A document that the factory rejects counts as a damaged pack: the saved copy is cleared
        // and the boot begins again at the code module.
        return failStart(true);
    }
    startClient();
}

// ---- the client

std::shared_ptr<flash::Object> NormalLuncher::startupInstance() const {
    // The instance is read anew on each call, so the frame handler follows the client if it
    // replaces the object. Null means that the class was not looked up yet or holds no object.
    if (!_startupLoader) return nullptr;
    const Value instance = _startupLoader->getProperty(u"instance");
    return instance.isObject() ? instance.toObject() : nullptr;
}

void NormalLuncher::startClient() {
    try {
        const auto kavor = clientClass(KAVOR_CLASS_PATH);
        _startupLoader = clientClass(STARTUP_LOADER_CLASS);
        const auto loader = std::dynamic_pointer_cast<flash::events::EventDispatcher>(startupInstance());
        if (!loader) throw flash::TypeError(u"The client's start-up loader has no instance.", 1009);
        // A repeated start may find a subscription of the attempt before. It is let go first, so
        // that one announcement is not heard twice; the frame listener below is kept and reused
        // instead.
        clientComplete_.reset();
        clientComplete_ =
            edition::PreloaderRun::listen(loader, CORE_SETUP_LOAD_COMPLETE, this, &NormalLuncher::__startupCompleteHandler);
        if (_stage && !frames_)
            frames_ = edition::PreloaderRun::listen(_stage, Event::ENTER_FRAME, this, &NormalLuncher::__enterFrameHandler);
        // Set before the client's "lunch", because the completion may be announced inside that
        // call; setting it afterwards would overwrite Done.
        state_ = State::Mirroring;
        const auto client = kavor->construct();
        const Value args[] = {Value(_config), Value(_userInfo)};
        client->callProperty(u"lunch", args);
    } catch (const std::exception&) {
        // The pack was already unpacked here, so only the code module's saved files are cleared
        // for the next attempt.
        failStart(false);
    }
}

void NormalLuncher::__enterFrameHandler(Event&) {
    try {
        const auto instance = startupInstance();
        const Value record = instance ? instance->getProperty(u"proObj") : Value();
        // A frame whose client objects are not there (yet) shows nothing new.
        if (!record.isObject()) return;
        _proObj = record.toObject();
        const auto total = clientProgress_->read(*instance);
        using Kind = ClientProgress::Total::Kind;
        if (total.kind == Kind::Fixed) panel(u"setProgress", {Value(total.value)});
        if (total.kind == Kind::Band) {
            const double totalPro = _proObj->getProperty(u"totalPro").toNumber();
            // The watchdog is fed on every Band frame, even without a change, because standing
            // still is what it measures. The panel below is called on a change only: a totalPro of
            // 0 is clamped to 1 and shown as CLIENT_BASE + 1.
            timeRefresh(wholePart(totalPro));
            if (!_preTotalPro || *_preTotalPro != totalPro) {
                _preTotalPro = totalPro;
                panel(u"setProgress", {Value(wholePart(CLIENT_BASE + checkNumber(wholePart(totalPro))))});
            }
        }
        const Value subPro = _proObj->getProperty(u"subPro");
        const Value subProName = _proObj->getProperty(u"subProName");
        // The empty optionals make the first frame count as a change. Either value changing sends
        // both, since the panel takes them as a pair.
        if (!_preSubPro || !(*_preSubPro == subPro) || !_preSubProName || !(*_preSubProName == subProName)) {
            _preSubPro = subPro;
            _preSubProName = subProName;
            panel(u"setItemLoaderInfo", {subPro, subProName});
        }
    } catch (const flash::Error&) {
        // A client member that cannot be read this frame: the frame is skipped.
    }
}

void NormalLuncher::__startupCompleteHandler(Event&) {
    if (state_ == State::Done || state_ == State::GivenUp) return;  // a later announcement finds no panel
    removeFrameHandler();
    // The panel has to be hidden before _maxLoading is released, as panel() does nothing without
    // it.
    panel(u"hide", {});
    _proObj.reset();
    _stage.reset();
    _maxLoading.reset();
    _config.reset();
    _userInfo.reset();
    state_ = State::Done;
    // self_ may be the last owner, so the local reference keeps the object alive while the
    // callback runs. State and members are settled before the call, and moving the callback out
    // lets it run once.
    auto keep = std::move(self_);
    if (auto callback = std::move(_callback)) callback->call();
}

// ---- progress and the watchdog

void NormalLuncher::updateProgress(double total) {
    const int32_t w = wholePart(total);
    // The watchdog gets the unclamped number and the panel the clamped one, so the panel stays
    // within 1..99.
    timeRefresh(w);
    panel(u"setProgress", {Value(checkNumber(w))});
}

void NormalLuncher::showItem(double fraction, const std::u16string& url) {
    const std::u16string label = edition::launcher().bootItemLabel + ComponentSetting::getMD5FileNameByFilePath(url);
    panel(u"setItemLoaderInfo", {Value(fraction), Value(label)});
}

// Watches whether the number changes, not how large it is, so downloads and client may feed it
// different scales. The first call only records; later calls with the same number leave _preTime
// alone, so the wait adds up. A wait of exactly STALL_MS does not count yet, one millisecond more
// does, and _isOpenWeb limits the page refresh to one per boot.
void NormalLuncher::timeRefresh(int32_t objPro) {
    if (_isOpenWeb) return;
    const int32_t now = flash::utils::getTimer();
    if (_prePro && objPro == *_prePro && now - _preTime > STALL_MS) {
        _isOpenWeb = true;
        manager::ExternalInterfaceManager::instance()->refreshWebSite();
    }
    if (!_prePro || objPro != *_prePro) _preTime = now;
    _prePro = objPro;
}

// Without a panel the call is dropped, so the steps after its release need no test of their own.
void NormalLuncher::panel(std::u16string_view member, std::initializer_list<Value> args) {
    if (!_maxLoading) return;
    const std::vector<Value> list(args);
    _maxLoading->callProperty(member, list);
}

// ---- failures

void NormalLuncher::failStart(bool packDamaged) {
    // Counted before start(), which reads the count to decide whether to bypass the caches. It
    // counts all failed starts, not just repeats: with a limit of 3, the third failure gives up.
    ++failedStarts_;
    // A missing user record or a missing "userId" is reported as user 0.
    const Value* user = _userInfo ? _userInfo->findDynamic(u"userId") : nullptr;
    ErrorLog::sendLog(user ? user->toInt32() : 0, edition::launcher().bootErrorMessage, _config);
    LoaderSavingManager::clearFiles(codeAddress());
    if (packDamaged) {
        LoaderSavingManager::clearFiles(packAddress());
        packAnew_ = true;
    }
    if (failedStarts_ >= START_ATTEMPTS) return giveUp();
    start();
}

// The callback is not called and the panel is not hidden; the error text appears if there is a
// stage. self_ goes last, because releasing it may end the object's life once the caller lets go.
void NormalLuncher::giveUp() {
    removeFrameHandler();
    showErrorText();
    state_ = State::GivenUp;
    self_.reset();
}

void NormalLuncher::showErrorText() {
    if (!_stage) return;
    errorText_ = TipText::make();
    errorText_->setText(edition::launcher().bootErrorMessage);
    TipText::centre(*errorText_, *_stage);
    _stage->addChild(errorText_);
    // The hold ties the text to the run, and stop() drops it through errorShown_.
    if (!errorShown_) errorShown_ = edition::PreloaderRun::show(errorText_);
}

void NormalLuncher::removeFrameHandler() {
    frames_.reset();
}

// A boot that is stopped takes what it showed with it: its panel, its error text.
void NormalLuncher::stop() {
    removeFrameHandler();
    clientComplete_.reset();
    errorShown_.reset();
    pack_.reset();
    // An exception from the panel must not end the cleanup here, or the callback and self_ would
    // stay held.
    try {
        panel(u"hide", {});
    } catch (const flash::Error&) {
        // A panel that the client took apart already.
    }
    _maxLoading.reset();
    _callback.reset();
    // Answers still on their way fail their state tests from now on, even while another owner
    // keeps the object alive.
    state_ = State::Done;
    self_.reset();
}

// The overload follows from the handler's signature: this one passes record and content, the other
// the record alone. Missing arguments become a null record or an empty Value, so handlers must
// cope with both.
std::shared_ptr<flash::Function> NormalLuncher::queueCallback(void (NormalLuncher::*complete)(const Info&, const Value&)) {
    std::weak_ptr<NormalLuncher> weak = sharedAs<NormalLuncher>();
    return flash::makeFunction(
        [weak, complete](std::span<const Value> a) {
            if (auto self = weak.lock())
                ((*self).*complete)(a.empty() ? nullptr : a[0].as<LoaderInfo>(), a.size() > 1 ? a[1] : Value());
            return Value();
        },
        2);
}

std::shared_ptr<flash::Function> NormalLuncher::queueCallback(void (NormalLuncher::*progress)(const Info&)) {
    std::weak_ptr<NormalLuncher> weak = sharedAs<NormalLuncher>();
    return flash::makeFunction(
        [weak, progress](std::span<const Value> a) {
            if (auto self = weak.lock()) ((*self).*progress)(a.empty() ? nullptr : a[0].as<LoaderInfo>());
            return Value();
        },
        1);
}

namespace {
const auto registration =
    flash::Registration<NormalLuncher>(u"preloader.NormalLuncher", u"Object", "preloader")
        .constant(u"UIMODULE_NAME", Value(NormalLuncher::UIMODULE_NAME))
        .constant(u"CORE_CODE", Value(NormalLuncher::CORE_CODE))
        .constant(u"KAVOR_CLASS_PATH", Value(NormalLuncher::KAVOR_CLASS_PATH))
        .constant(u"CONFIG_PARSER_CLASS", Value(NormalLuncher::CONFIG_PARSER_CLASS))
        .constant(u"STARTUP_LOADER_CLASS", Value(NormalLuncher::STARTUP_LOADER_CLASS))
        .constant(u"UIMODULE_TYPES_CLASS", Value(NormalLuncher::UIMODULE_TYPES_CLASS))
        .method(u"lunch", &NormalLuncher::lunch, nullptr)
        .method(u"checkNumber", &NormalLuncher::checkNumber)
        .method(u"timeRefresh", &NormalLuncher::timeRefresh);
}  // namespace

}  // namespace preloader
