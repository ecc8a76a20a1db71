/*
 * Drives one pass through a forward-only state machine: request the files, count their reports,
 * parse the texts, let the loading view leave, show the creation screen, boot, tear down. Each
 * later step is entered by a callback that first checks state_, so a late or repeated call falls
 * through without effect. The callbacks hold the object weakly, and self_ alone carries it from
 * one to the next. files_ links the first half: a file's position there ties its request, its
 * completion and its parser together. A reset by a new preloader enters the same teardown from
 * whatever state the road is in.
 */
#include "preloader/RegisterLuncher.h"

#include <array>

#include "Loading.h"
#include "RegisterUIConfig.h"
#include "com/jostrel/loader/FilterWordAnalyzer.h"
#include "com/jostrel/loader/LanguageAnalyzer.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/NamesLibAnalyzer.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loader/data/LoaderPriority.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/utils/ByteArray.h"
#include "flash/xml/XMLList.h"
#include "loading/MaxLoadingII.h"
#include "loading/SmallLoading.h"
#include "manager/AgentFilterManager.h"
#include "manager/FilterWordManager.h"
#include "manager/LanguageMgr.h"
#include "manager/NamesLibManager.h"
#include "preloader/LoginPreload.h"
#include "preloader/NormalLuncher.h"

namespace preloader {

using com::jostrel::loader::LoaderManagerII;
using com::jostrel::loader::data::LoaderInfo;
using com::jostrel::ui::ComponentSetting;
using com::jostrel::ui::LayerManager;
using flash::Value;

namespace {

// The indices of the text files in the resource map, in the order they are read.
enum FileIndex : size_t { kModule, kFilter, kAgent, kLanguage, kNames };

// What a creation file brought as text: the text kinds deliver a text, the agent words bytes.
// A failed or empty file stands as the empty text.
std::u16string textOf(const Value& content) {
    // Text passes through unchanged. Bytes are rewound first, because readUTFBytes starts at the
    // current position and the array may have been read before.
    if (content.isString()) return content.toString();
    if (auto bytes = content.as<flash::utils::ByteArray>()) {
        bytes->setPosition(0);
        return bytes->readUTFBytes(bytes->length());
    }
    return {};
}

// The parser's completion hands the parser to the manager's setup; the parser calls it before
// analyze returns.
template <class Analyzer>
void analyzeInto(const std::u16string& text, void (*setup)(const std::shared_ptr<Analyzer>&)) {
    // An argument of another type, or none, leaves the manager without a setup.
    auto done = flash::makeFunction(
        [setup](std::span<const Value> a) {
            if (auto parser = a.empty() ? nullptr : a[0].as<Analyzer>()) setup(parser);
            return Value();
        },
        1);
    flash::create<Analyzer>(done)->analyze(Value(text));
}

}  // namespace

RegisterLuncher::~RegisterLuncher() = default;

// Half of a file's bytes with 2 of 4 files done hands on 0.5 * 0.5 = 0.25. While no file is done
// the product is 0 for finite fractions, whatever has arrived. The cast matters: 2 / 4 in integers
// would be 0.
int32_t RegisterLuncher::registerProgress(double bytesLoaded, double bytesTotal, int32_t finished, int32_t needed) {
    return Loading::smallProgress(bytesLoaded / bytesTotal * (static_cast<double>(finished) / needed), 50, 50);
}

// ---- the road

void RegisterLuncher::lunch(const std::shared_ptr<flash::xml::XML>& config, const std::shared_ptr<flash::Object>& userInfo,
                            const std::shared_ptr<flash::display::Stage>& stage) {
    // No step sets Idle again, so a launcher serves one road and a second call changes nothing.
    if (state_ != State::Idle) return;
    _config = config;
    _userInfo = userInfo;
    _stage = stage;
    _loadingView = loading::SmallLoading::Instance();
    // Taken before the requests go out: the callbacks hold only weak references, so without it the
    // object could be gone when a download reports.
    self_ = sharedAs<RegisterLuncher>();
    // A new preloader stops this road: nothing of it acts any more.
    std::weak_ptr<RegisterLuncher> weak = self_;
    reset_ = edition::ResetRegistry::add([weak] {
        if (auto self = weak.lock()) self->stop();
    });
    loadResources();
}

void RegisterLuncher::loadResources() {
    state_ = State::LoadingFiles;
    const auto file = [](std::u16string address, int32_t kind) {
        File f;
        f.address = std::move(address);
        f.kind = kind;
        f.withQuery = LoaderInfo::isTextKind(kind);
        return f;
    };
    // The order must match FileIndex, since completions and parsers find a file by position alone.
    // The optional names library comes last so that its absence shifts no other index.
    files_ = {file(ComponentSetting::getUISourcePath(UIMODULE_NAME), LoaderInfo::MODULE_LOADER),
              file(ComponentSetting::ZhanPath(), LoaderInfo::COMPRESS_TEXT_LOADER),
              file(ComponentSetting::AgentZhanPath(), LoaderInfo::TEXT_LOADER),
              file(ComponentSetting::LanguagePath(), LoaderInfo::COMPRESS_TEXT_LOADER)};
    if (edition::launcher().loadsNamesLibrary) files_.push_back(file(ComponentSetting::NamesLibPath(), LoaderInfo::COMPRESS_TEXT_LOADER));
    // Fixed before any request goes out: the queue may complete one inside load.
    needed_ = static_cast<int32_t>(files_.size());
    finished_ = 0;
    // Weak because files_ and progress_ store these functions inside this very object; a strong
    // capture would form a cycle that keeps it alive until unload clears them.
    std::weak_ptr<RegisterLuncher> weak = sharedAs<RegisterLuncher>();
    progress_ = flash::makeFunction(
        [weak](std::span<const Value> a) {
            if (auto self = weak.lock()) self->onRegisterLoadProgress(a.empty() ? nullptr : a[0].as<LoaderInfo>());
            return Value();
        },
        1);
    // The content is the second argument. A report without it still counts its file as finished,
    // with an empty text.
    for (size_t i = 0; i < files_.size(); ++i)
        files_[i].complete = flash::makeFunction(
            [weak, i](std::span<const Value> a) {
                if (auto self = weak.lock()) self->onSingleLoadComplete(i, a.size() > 1 ? a[1] : Value());
                return Value();
            },
            2);
    const Value query(flash::newObject({{u"rnd", Value(*ComponentSetting::LOGIN_RND)}}));
    // A copy: a completion inside load may already have moved the road on.
    const std::vector<File> requests = files_;
    for (const File& file : requests) {
        // A completion or reset inside load can end this stage, and then the remaining files are
        // not requested.
        if (state_ != State::LoadingFiles) break;
        LoaderManagerII::instance()->load(Value(file.address), file.kind,
                                          com::jostrel::loader::data::LoaderPriority::Priority_8, file.complete,
                                          progress_, nullptr, flash::null, file.withQuery ? query : Value(flash::null));
    }
}

void RegisterLuncher::onSingleLoadComplete(size_t index, const Value& content) {
    // The reported flag keeps a repeated completion from raising finished_ twice, which would
    // start the parsing while another file is still under way.
    if (state_ != State::LoadingFiles || index >= files_.size() || files_[index].reported) return;
    File& file = files_[index];
    fileDone(file, file.kind == LoaderInfo::MODULE_LOADER ? std::u16string() : textOf(content));
    if (finished_ == needed_) parseResources();
}

// Counts failed files as well, so that finished_ can reach needed_ and the road goes on with
// whatever texts it got.
void RegisterLuncher::fileDone(File& file, std::u16string text) {
    file.reported = true;
    file.text = std::move(text);
    ++finished_;
}

// The view is gone once the creation screen shows, and reports may still arrive after this stage,
// hence both checks.
void RegisterLuncher::onRegisterLoadProgress(const std::shared_ptr<LoaderInfo>& info) {
    if (state_ != State::LoadingFiles || !info || !_loadingView) return;
    _loadingView->setProgress(registerProgress(info->bytesLoaded, info->bytesTotal, finished_, needed_));
}

// The state moves on before anything else, because showRegisterView accepts only WaitingForView. A
// manager that is already set up keeps its data, and the text just loaded for it is dropped.
void RegisterLuncher::parseResources() {
    state_ = State::WaitingForView;
    if (edition::launcher().readsFilterTrim) readFilterTrim();
    using namespace com::jostrel::loader;
    if (!manager::FilterWordManager::hasSetup()) analyzeInto<FilterWordAnalyzer>(files_[kFilter].text, &manager::FilterWordManager::setup);
    if (!manager::LanguageMgr::hasSetup()) analyzeInto<LanguageAnalyzer>(files_[kLanguage].text, &manager::LanguageMgr::setup);
    if (!manager::AgentFilterManager::hasSetup()) manager::AgentFilterManager::Instance()->setup(files_[kAgent].text);
    // Without the names library files_ holds four entries and kNames is 4, so the size check must
    // come before the index is used.
    if (files_.size() > kNames && !manager::NamesLibManager::hasSetup())
        analyzeInto<NamesLibAnalyzer>(files_[kNames].text, &manager::NamesLibManager::setup);
    // The factory ignores a set whose name it already holds.
    com::jostrel::ui::ComponentFactory::Instance()->setup(RegisterUIConfig().getXML());
    _loadingView->exit(step(&RegisterLuncher::showRegisterView, 1));
}

std::optional<bool> RegisterLuncher::siteFilterTrim(const flash::xml::XML& config, std::u16string_view site) {
    std::optional<bool> trim;
    const auto nodes = config.descendants(u"NODE");
    // There is no early exit, so a later match overrides an earlier one: a first NODE with
    // FILTER_TRIM "true" and a second without SWITCHS give false. The comparison is exact, so
    // "TRUE" or "1" also counts as off.
    for (const auto& node : *nodes) {
        if (!node->hasAttribute(u"site") || node->attribute(u"site") != site) continue;
        // The first SWITCHS child's; none leaves the switch off.
        trim = node->elements(u"SWITCHS")->attribute(u"FILTER_TRIM") == u"true";
    }
    return trim;
}

// When no NODE names the site, the filter manager's present setting stays as it was.
void RegisterLuncher::readFilterTrim() const {
    if (!_config) return;
    const Value& site = *ComponentSetting::SITE;
    if (const auto trim = siteFilterTrim(*_config, site.isNullish() ? std::u16string() : site.toString()))
        manager::FilterWordManager::setFilterTrim(*trim);
}

void RegisterLuncher::showRegisterView() {
    if (state_ != State::WaitingForView) return;
    state_ = State::Creating;
    _loadingView.reset();
    _backGround = flash::create<flash::display::Shape>();
    // The constructor arguments of the creation screen, in order: the user info and the function
    // it calls to move on to the boot.
    const std::array args{Value(_userInfo), Value(step(&RegisterLuncher::lunchMaxLoadingII))};
    // The class is found by name and the result cast, so _mainView stays null if the instance is
    // no display object; the uses below and in unload allow for that.
    _mainView = std::dynamic_pointer_cast<flash::display::DisplayObject>(
        com::jostrel::utils::ClassUtils::CreatInstance(CREATION_VIEW_CLASS, args));
    const auto& backdrop = edition::launcher().registerBackdrop;
    const auto graphics = _backGround->graphics();
    graphics->beginFill(0x000000, 1);
    graphics->drawRect(backdrop.x, backdrop.y, backdrop.width, backdrop.height);
    graphics->endFill();
    const auto layers = LayerManager::Instance();
    layers->addToLayer(_backGround, LayerManager::STAGE_TOP_LAYER, backdrop.centred, backdrop.centred);
    if (_mainView)
        layers->addToLayer(_mainView, LayerManager::STAGE_TOP_LAYER, true, true, LayerManager::NONE_BLOCKGOUND, 0, true);
    LoginPreload::load();
}

// Also callable by name through the registration, so the state check is what keeps a repeated call
// from booting a second client.
void RegisterLuncher::lunchMaxLoadingII() {
    if (state_ != State::Creating) return;
    state_ = State::Booting;
    const auto panel = loading::MaxLoadingII::Instance();
    panel->show(std::dynamic_pointer_cast<flash::display::DisplayObjectContainer>(_mainView));
    // No reference is kept here, since the boot launcher holds itself until it ends. Its
    // completion comes back through unload.
    flash::create<NormalLuncher>()->lunch(_config, _userInfo, _stage, panel, step(&RegisterLuncher::unload));
}

void RegisterLuncher::unload() {
    if (state_ == State::TornDown) return;
    // Moved to a local so the object outlives this call; resetting the member directly could
    // destroy it while the lines below still use its fields.
    auto keep = std::move(self_);
    // Set before the screen is disposed, so a call back into the road from there finds it already
    // ended. The display members are moved out for the same reason.
    state_ = State::TornDown;
    if (auto backdrop = std::move(_backGround)) {
        if (auto parent = backdrop->parent()) parent->removeChild(backdrop);
        com::jostrel::utils::ObjectUtils::disposeObject(Value(backdrop));
    }
    if (auto view = std::move(_mainView)) view->callProperty(u"dispose");
    _loadingView.reset();
    _stage.reset();
    _config.reset();
    _userInfo.reset();
    files_.clear();
    progress_.reset();
}

// A new preloader took over: the road goes without its completions; the screen leaves with it.
void RegisterLuncher::stop() {
    try {
        // If dispose throws, the state is already TornDown and self_ released, so the road cannot
        // resume.
        unload();
    } catch (const flash::Error&) {
        // A screen that cannot be disposed any more goes with its layer.
    }
}

// Wraps a member as a script function. Arguments passed to it are ignored, and length is only the
// parameter count it declares.
std::shared_ptr<flash::Function> RegisterLuncher::step(void (RegisterLuncher::*member)(), int length) {
    std::weak_ptr<RegisterLuncher> weak = sharedAs<RegisterLuncher>();
    return flash::makeFunction(
        [weak, member](std::span<const Value>) {
            if (auto self = weak.lock()) ((*self).*member)();
            return Value();
        },
        length);
}

namespace {
// Built during static initialisation, which makes the class and these three methods reachable by
// name.
const auto registration = flash::Registration<RegisterLuncher>(u"preloader.RegisterLuncher", u"Object", "preloader")
                              .constant(u"UIMODULE_NAME", Value(RegisterLuncher::UIMODULE_NAME))
                              .method(u"lunch", &RegisterLuncher::lunch)
                              .method(u"lunchMaxLoadingII", &RegisterLuncher::lunchMaxLoadingII)
                              .method(u"unload", &RegisterLuncher::unload);
}  // namespace

}  // namespace preloader
