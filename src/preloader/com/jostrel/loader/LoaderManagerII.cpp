/*
 * Runs the download queue. load answers a request at once when its url has failed, its classes are
 * already there or the local store has its bytes, and otherwise puts it in the ordinary or the
 * immediate waiting list. loadNext gives the head of a list to a free fetcher, whose "complete"
 * brings the bytes back to be stored and served, along with other requests for that url. Bytes
 * become text directly, or go through a display, module or avatar loader, and completeCall runs
 * the callback. Callbacks may re-enter the queue, so lists are changed before they run and checked
 * again afterwards.
 */
#include "com/jostrel/loader/LoaderManagerII.h"

#include <algorithm>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/DomainResourceLoad.h"
#include "com/jostrel/loader/LoaderSavingManager.h"
#include "com/jostrel/loader/ModuleLoader.h"
#include "com/jostrel/loader/QueueCallback.h"
#include "com/jostrel/loader/data/LoaderPriority.h"
#include "com/jostrel/loaderii/BaseLoaderII.h"
#include "com/jostrel/loaderii/LoaderEventII.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Math.h"
#include "flash/core/Registration.h"

namespace com::jostrel::loader {
namespace {

using data::LoaderInfo;
using data::LoaderPriority;
using flash::Value;
using loaderii::BaseLoaderII;
using loaderii::LoaderEventII;
using ui::ComponentSetting;

const char16_t* const kClassName = u"com.jostrel.loader.LoaderManagerII";

edition::PreloaderStatic<std::shared_ptr<LoaderManagerII>> single;
edition::PreloaderStatic<std::u16string> verFlag(u"ver");

bool endsWith(std::u16string_view text, std::u16string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A value "rnd" among the query values asks for the file anew: load then disregards the loaded
// state. Query values that are no object count as having none.
bool hasRnd(const Value& urlArgs) {
    const auto values = urlArgs.isObject() ? urlArgs.toObject() : nullptr;
    return values && values->hasProperty(u"rnd");
}

// "a/b/c.png" and m give "a/b/c_m.png"; a url without "." gets "_" and the md5 in front.
std::u16string versioned(std::u16string_view url, std::u16string_view md5) {
    const size_t dot = url.rfind(u'.');
    const std::u16string mark = u"_" + std::u16string(md5);
    if (dot == std::u16string_view::npos) return mark + std::u16string(url);
    return std::u16string(url.substr(0, dot)) + mark + std::u16string(url.substr(dot));
}

// The flag can stand where an md5 is expected without being one, so it must not get into an
// address.
bool hasNoMd5(const std::u16string& md5) {
    return md5.empty() || md5 == LoaderManagerII::QUILLON_FLAG;
}

// The avatar loader and the display loaders share no base with a dispose method; this gives both
// the same function type for the converting table. The cast throws for a wrong class, so
// createLoader has to pair loader and T correctly.
template <class T>
void disposeAs(flash::events::EventDispatcher& loader) {
    dynamic_cast<T&>(loader).dispose();
}

// For work that can no longer be taken back: it runs to its end, but the requester hears nothing
// of it.
void stripCallbacks(LoaderInfo& info) {
    info.callBack.reset();
    info.errorFun.reset();
}

}  // namespace

LoaderManagerII::LoaderManagerII(Token)
    : notExist(flash::create<flash::utils::Dictionary>()), verFiles(flash::create<flash::utils::Dictionary>()) {}

LoaderManagerII::~LoaderManagerII() = default;

void LoaderManagerII::initialize() {
    Object::initialize();
    // The immediate fetcher stays out of this list, so ordinary requests can never occupy it.
    for (size_t i = 0; i < ORDINARY_FETCHERS; ++i) _loaderQueue.push_back(flash::create<BaseLoaderII>());
    _imdLoader = flash::create<BaseLoaderII>();
    for (const Fetcher& fetcher : fetchers()) {
        fetcher->addEventListener(LoaderEventII::COMPLETE, this, &LoaderManagerII::__completeHandler);
        fetcher->addEventListener(LoaderEventII::PROGRESS, this, &LoaderManagerII::__progressHandler);
    }
    // Read once, when the queue is first used: a template path set later does not change the key.
    _oneselfSizeKey = (*ComponentSetting::TEMPLATE_PATH).toString() + u"tempinfos.xml";
}

std::shared_ptr<LoaderManagerII> LoaderManagerII::instance() {
    if (!*single) single = flash::create<LoaderManagerII>(Token{});
    return *single;
}

std::u16string LoaderManagerII::VER_FLAG() {
    return *verFlag;
}

void LoaderManagerII::setVER_FLAG(std::u16string name) {
    verFlag = std::move(name);
}

// The table is open to other code by name and can be set to null there, hence the test here and
// the new table in markFailed.
bool LoaderManagerII::hasFailed(const std::u16string& url) const {
    return notExist && notExist->get(Value(url)).toBoolean();
}

void LoaderManagerII::markFailed(const std::u16string& url) {
    if (!notExist) notExist = flash::create<flash::utils::Dictionary>();
    notExist->set(Value(url), Value(true));
}

std::vector<LoaderManagerII::Fetcher> LoaderManagerII::fetchers() const {
    std::vector<Fetcher> all = _loaderQueue;
    all.push_back(_imdLoader);
    return all;
}

// ---- making a request

void LoaderManagerII::load(const Value& url, int32_t type, int32_t priority, Callback complete, Callback progress,
                           Callback errorFun, const Value& args, const Value& urlArgs, const Value& method,
                           bool removeLoaded, bool canClearWhenSetScene) {
    const auto& profile = edition::loader();
    const std::u16string given = url.isNullish() ? std::u16string() : url.toString();
    // In this lineage an empty address is dropped silently: no callback runs.
    if (profile.queueLoadHasSceneFlag && given.empty()) return;
    // Older requests whose bytes have arrived meanwhile are served before the new one is looked
    // at.
    filterLoaded();
    // This form of the url is the key of the loaded, failed and module tables and of the waiting
    // lists; the address as given is not used again.
    const std::u16string requestUrl = ComponentSetting::getMD5FilePathByUrl(given);
    // Forgetting the loaded state only sends the request through the queue, where loadNext still
    // asks the store before any transfer.
    if (removeLoaded) _loadedInfo.erase(requestUrl);
    if (type == LoaderInfo::MODULE_LOADER && (removeLoaded || hasRnd(urlArgs))) forgetFailedModule(requestUrl);

    auto info = flash::create<LoaderInfo>();
    info->setUrl(Value(requestUrl));
    info->type = type;
    info->priority = priority;
    info->args = args;
    info->callBack = std::move(complete);
    info->progress = std::move(progress);
    info->errorFun = std::move(errorFun);
    info->urlArgs = urlArgs;
    info->method = method;
    if (profile.queueLoadHasSceneFlag) info->canClearWhenSetScene = canClearWhenSetScene;
    if (profile.queueMarksSelfSizedTemplate && requestUrl == _oneselfSizeKey) info->oneselfSize = true;

    // Comes after forgetFailedModule, which can lift the very marks tested here. The callback runs
    // inside this call and gets no content.
    if (servedAtOnce(*info)) return baseLoadedComplete(info, nullptr);
    if (hasRnd(urlArgs)) _loadedInfo.erase(requestUrl);
    // The loaded state is no promise that the store still has the bytes; if they are gone, the url
    // is forgotten and the request queued like a new one.
    if (_loadedInfo.count(requestUrl)) {
        if (const Bytes bytes = cachedBytes(requestUrl)) return baseLoadedComplete(info, bytes);
        _loadedInfo.erase(requestUrl);
    }
    addInfo(info);
}

bool LoaderManagerII::servedAtOnce(const LoaderInfo& info) const {
    const std::u16string url = info.url();
    if (hasFailed(url)) return true;
    // Being listed is enough, even with the value false: a module that ended without content is
    // not fetched again by a plain request.
    if (info.type == LoaderInfo::MODULE_LOADER) return _moduleList.count(url) != 0;
    if (info.type == LoaderInfo::DOMAIN_RESOURCE_LOADER) return DomainResourceLoad::hasDomainResource(url);
    return false;
}

// A module that ended without content is answered at once only until an explicit retry asks for
// it anew (removeLoaded, or a value "rnd"); one that arrived stays loaded for the run.
void LoaderManagerII::forgetFailedModule(const std::u16string& url) {
    const auto listed = _moduleList.find(url);
    // A module that arrived keeps its entry and its state, whatever the caller asked for.
    if (listed != _moduleList.end() && listed->second) return;
    if (listed != _moduleList.end()) _moduleList.erase(listed);
    if (notExist) notExist->remove(Value(url));
}

LoaderManagerII::Bytes LoaderManagerII::cachedBytes(const std::u16string& url) const {
    Bytes bytes = LoaderSavingManager::loadCachedFile(url, ComponentSetting::getUrlMd5(url));
    // An empty file counts as missing, so callers need only test for null.
    return bytes && bytes->length() > 0 ? bytes : nullptr;
}

// Notes that the bytes of a url have arrived. A text request serves only itself, so others for the
// same url can stay in the lists; they are remembered here and served by filterLoaded at the next
// load.
void LoaderManagerII::joinLoaded(const std::u16string& url) {
    _loadedInfo.insert(url);
    if (_loaderList.hasUrl(url) || _imdLoaderList.hasUrl(url)) _sweepUrls.insert(url);
}

// Looks only at requests whose url became loaded while they waited, in list order: the waiting
// list first, then the immediate list.
void LoaderManagerII::filterLoaded() {
    if (_sweepUrls.empty()) return;
    // Taken out before any callback runs, since a callback may call load, which sweeps again and
    // may add urls of its own.
    const auto urls = std::move(_sweepUrls);
    _sweepUrls.clear();
    for (WaitingList* list : {&_loaderList, &_imdLoaderList}) {
        std::vector<Info> candidates;
        for (const std::u16string& url : urls) {
            if (!_loadedInfo.count(url)) continue;
            const auto waiting = list->withUrl(url);
            candidates.insert(candidates.end(), waiting.begin(), waiting.end());
        }
        // The candidates were gathered url by url; sorting brings them back into the order of the
        // list across all urls.
        std::sort(candidates.begin(), candidates.end(),
                  [list](const Info& a, const Info& b) { return list->precedes(a.get(), b.get()); });
        for (const Info& info : candidates) {
            // A callback of an earlier one may have served, dropped or picked it.
            if (!list->contains(info.get())) continue;
            const std::u16string url = info->url();
            // An earlier candidate may have found the store empty and forgotten the url, or a
            // callback may have asked for it anew.
            if (!_loadedInfo.count(url)) continue;
            if (const Bytes bytes = cachedBytes(url)) {
                // Off the list before it is served, so that its own callback cannot meet it there.
                list->remove(info.get());
                baseLoadedComplete(info, bytes);
            } else {
                // The request keeps its place in the list and is fetched in its turn.
                _loadedInfo.erase(url);
            }
        }
    }
}

// ---- queueing and picking

void LoaderManagerII::addInfo(const Info& info) {
    (LoaderPriority::isImidiatyLoader(info.get()) ? _imdLoaderList : _loaderList).add(info);
    // One start for each added request and one after each finished transfer keep the fetchers
    // busy, as loadNext starts no more than one.
    loadNext();
}

// Starts at most one transfer; the store may serve candidates on the way.
void LoaderManagerII::loadNext() {
    for (;;) {
        // Chosen anew in each round, since callbacks may have added requests. While an immediate
        // request waits, no ordinary one is picked, even if the immediate one cannot start yet.
        WaitingList& list = _imdLoaderList.empty() ? _loaderList : _imdLoaderList;
        const Info candidate = list.head();
        if (!candidate) return;
        // Asked before the candidate is removed: one that has to wait stays at the head of its
        // list.
        const Fetcher fetcher = getLoader(*candidate);
        if (!fetcher) return;
        list.remove(candidate.get());
        const std::u16string url = candidate->url();
        // Bytes from the store need no fetcher, so the loop goes on to the next candidate and the
        // fetcher found above stays free.
        if (const Bytes bytes = cachedBytes(url)) {
            joinLoaded(url);
            baseLoadedComplete(candidate, bytes);
            continue;
        }
        fixUrlVariables(fetcher, candidate);
        return;
    }
}

// The fetcher for the candidate, or none while it has to wait.
LoaderManagerII::Fetcher LoaderManagerII::getLoader(const LoaderInfo& candidate) const {
    // While the immediate fetcher works, nothing else starts, not even a second immediate request.
    if (_imdLoader->isLoading()) return nullptr;
    // A running transfer that counts as monopolizing holds back candidates with a smaller priority
    // number: if it has 5, a candidate with 4 waits, while one with 5 may start beside it.
    for (const Fetcher& fetcher : _loaderQueue) {
        const auto& running = fetcher->info;
        if (fetcher->isLoading() && running && LoaderPriority::isMonopolizeLoader(running.get()) &&
            running->priority > candidate.priority)
            return nullptr;
    }
    // Known to be free after the first test, so an immediate request starts even when all ordinary
    // fetchers are busy.
    if (LoaderPriority::isImidiatyLoader(&candidate)) return _imdLoader;
    for (const Fetcher& fetcher : _loaderQueue)
        if (!fetcher->isLoading()) return fetcher;
    return nullptr;
}

// The address and query values of the transfer, then its start on the fetcher.
void LoaderManagerII::fixUrlVariables(const Fetcher& fetcher, const Info& info) {
    const std::u16string url = info->url();
    const std::u16string md5 = ComponentSetting::getUrlMd5(url);
    const bool textKind = LoaderInfo::isTextKind(info->type);
    std::u16string address = url;
    // The lineages carry the version differently. For "a/b.png" with md5 "m1", one asks for
    // "a/b_m1.png"; the other asks for "a/b.png" with the query value rnd=m1. Either way a changed
    // file gets a new address, and web caches do not answer with the old one.
    if (edition::loader().queueVersionsAddresses) {
        info->urlMd5 = url;
        if (hasNoMd5(md5)) {
            if (info->urlArgs.isNullish()) {
                info->urlArgs = Value(flash::newObject());
                // Without an md5 nothing marks a changed text, so a random value makes each
                // transfer's address a new one. Query values given by the caller are left as they
                // are.
                if (textKind) info->urlArgs.toObject()->setDynamic(u"rnd", Value(flash::Math::random()));
            }
        } else {
            info->md5 = md5;
            info->urlMd5 = versioned(url, md5);
            const Value ver = verFiles ? verFiles->get(Value(md5)) : Value();
            // A version listed for this md5 replaces the caller's query values altogether; without
            // one they stay.
            if (!ver.isNullish() && !ver.toString().empty()) info->urlArgs = Value(flash::newObject({{VER_FLAG(), ver}}));
        }
        address = info->urlMd5;
    } else if (info->urlArgs.isNullish()) {
        // Used only when the caller gave no query values: a random number for texts, the md5 for
        // everything else.
        info->urlArgs = Value(flash::newObject({{u"rnd", textKind ? Value(flash::Math::random()) : Value(md5)}}));
    }
    // Set before the start, because getLoader and the dropping methods judge a running transfer by
    // this record.
    fetcher->info = info;
    fetcher->startLoad(address, info->urlArgs, true, info->method);
}

// ---- the end of a transfer

void LoaderManagerII::__completeHandler(LoaderEventII& event) {
    const Info info = event.info();
    const Bytes content = event.data().as<flash::utils::ByteArray>();
    if (info) {
        const std::u16string url = info->url();
        // For a url marked as failed nothing is stored or noted as loaded, yet the request still
        // gets its answer below.
        if (!hasFailed(url)) {
            const std::u16string md5 = ComponentSetting::getUrlMd5(url);
            // Stored before serving, because serving a compressed text inflates this very array in
            // place.
            if (needCacheFile(*info, md5)) LoaderSavingManager::cacheFile(url, content, md5);
            joinLoaded(url);
        }
        baseLoadedComplete(info, content);
    }
    // Runs for every ended transfer, with or without a record, because a fetcher may have become
    // free.
    loadNext();
}

// Decides whether a fetched file goes to the local store. A url refused here is still noted as
// loaded; if the store has nothing for it, the next request forgets that state and goes through
// the queue.
bool LoaderManagerII::needCacheFile(const LoaderInfo& info, const std::u16string& md5) const {
    if (!edition::loader().queueKeepsByNoStoreRule) return md5 != QUILLON_FLAG;
    const std::u16string url = info.url();
    if (LoaderInfo::isTextKind(info.type)) return false;
    if (url == ComponentSetting::CODE_MD5_FILE_NAME || url == ComponentSetting::RES_MD5_FILE_NAME) return false;
    if (url == ComponentSetting::getUIConfigZIPPath()) return false;
    // Raw bytes are kept except for these two endings; the same endings do not matter for other
    // kinds.
    return !(info.type == LoaderInfo::BYTE_LOADER && (endsWith(url, u".maps") || endsWith(url, u".titles")));
}

void LoaderManagerII::__progressHandler(LoaderEventII& event) {
    if (const Info info = event.info()) QueueCallback::call(info->progress, {Value(info)});
}

// ---- serving

// The sharers are fixed when serving begins; one that a callback served, dropped or started
// meanwhile is passed over. Each gets a copy of the content of its own.
void LoaderManagerII::baseLoadedComplete(const Info& info, const Bytes& content) {
    // Takes the request itself off the lists, so it is not found again among its own sharers.
    _loaderList.remove(info.get());
    _imdLoaderList.remove(info.get());
    // A text request is served alone; others waiting for the url stay in the lists for
    // filterLoaded.
    if (LoaderInfo::isTextKind(info->type)) return loadFramBytes(info, content);
    const std::u16string url = info->url();
    const auto immediate = _imdLoaderList.withUrl(url);
    const auto ordinary = _loaderList.withUrl(url);
    // With sharers I1, I2 in the immediate list and O1, O2 in the ordinary one, the order of
    // serving is I2, I1, the request itself, O2, O1. The request gets the original array only when
    // nobody shares it, since serving may change the array and later copies are taken from it.
    const bool alone = immediate.empty() && ordinary.empty();
    const auto copy = [&content] { return content ? content->clone() : nullptr; };
    for (auto it = immediate.rbegin(); it != immediate.rend(); ++it)
        if (_imdLoaderList.remove(it->get())) loadFramBytes(*it, copy());
    loadFramBytes(info, alone ? content : copy());
    for (auto it = ordinary.rbegin(); it != ordinary.rend(); ++it)
        if (_loaderList.remove(it->get())) loadFramBytes(*it, copy());
}

void LoaderManagerII::loadFramBytes(const Info& info, Bytes content) {
    // From here on, an empty file and no file are the same: the callback gets null.
    if (content && content->length() == 0) content.reset();
    switch (info->type) {
        case LoaderInfo::COMPRESS_TEXT_LOADER: {
            Value text = flash::null;
            if (content) {
                try {
                    // Bytes that do not inflate are answered with null instead of an error, so the
                    // request still ends.
                    content->uncompress();
                    text = Value(content->readUTFBytes(content->length()));
                } catch (const flash::Error&) {
                }
            }
            return completeCall(info, text);
        }
        case LoaderInfo::UN_COMPRESS_TEXT_LOADER:
            // Reading starts at the array's position, which may have been moved before.
            if (content) content->setPosition(0);
            return completeCall(info, content ? Value(content->readUTFBytes(content->length())) : Value(flash::null));
        case LoaderInfo::DISPLAY_LOADER:
        case LoaderInfo::MODULE_LOADER:
        case LoaderInfo::DOMAIN_RESOURCE_LOADER:
            if (content) return createLoader(info, content);
            return completeCall(info, flash::null);
        default:
            // Bytes, and kinds that no caller here makes, as they came.
            return completeCall(info, content ? Value(content) : Value(flash::null));
    }
}

// Starts the conversion of bytes into classes or a display object. The entry in the table keeps
// loader and record alive until the loader's "complete"; the dispose function is chosen together
// with the class, since the entry knows the loader only as a dispatcher.
void LoaderManagerII::createLoader(const Info& info, const Bytes& content) {
    std::shared_ptr<flash::events::EventDispatcher> loader;
    Converting converting{info, nullptr, nullptr};
    std::function<void()> start;
    if (info->type == LoaderInfo::DOMAIN_RESOURCE_LOADER) {
        auto avatar = flash::create<DomainResourceLoad>();
        converting.dispose = &disposeAs<DomainResourceLoad>;
        start = [avatar, content, info] { avatar->loadFromBytes(content, info); };
        loader = avatar;
    } else {
        auto display = info->type == LoaderInfo::MODULE_LOADER ? flash::create<ModuleLoader>() : flash::create<DisplayLoader>();
        converting.dispose = &disposeAs<DisplayLoader>;
        start = [display, content, info] { display->loadFromBytes(content, info); };
        loader = display;
    }
    converting.loader = loader;
    // Registered first: a loader may announce its end inside loadFromBytes.
    _tempDic.emplace(loader.get(), converting);
    loader->addEventListener(LoaderEventII::COMPLETE, this, &LoaderManagerII::__loadCompleteHandler);
    content->setPosition(0);
    try {
        start();
    } catch (const flash::Error&) {
        // A loader that cannot even start ends its request without content.
        if (!_tempDic.count(loader.get())) return;
        LoaderEventII failed(LoaderEventII::COMPLETE, info, flash::null);
        loader->dispatchEvent(failed);
    }
}

void LoaderManagerII::__loadCompleteHandler(LoaderEventII& event) {
    const auto at = _tempDic.find(event.currentTarget());
    if (at == _tempDic.end()) return;
    // Moved out and erased before the callback runs, so a second "complete" of this loader finds
    // no entry and is ignored; the local copy keeps the loader alive until the end.
    const Converting converting = std::move(at->second);
    _tempDic.erase(at);
    converting.loader->removeEventListener(LoaderEventII::COMPLETE, this, &LoaderManagerII::__loadCompleteHandler);
    // The loader lets go of its own record here, so the answer uses the one kept in the entry.
    converting.dispose(*converting.loader);
    completeCall(converting.info, event.data());
}

// The module list and the loaded state are brought up to date before the callback runs, so a
// callback that asks again sees the request done; a callback that throws still ends its request.
void LoaderManagerII::completeCall(const Info& info, const Value& content) {
    if (info->type == LoaderInfo::MODULE_LOADER) listModule(info->url(), !content.isNullish());
    // A copy, because the callback may drop its own request and so clear the field while it is
    // still running.
    const Callback callback = info->callBack;
    QueueCallback::call(callback, {Value(info), content});
    // Released only after the call, so the callback can still read args from the record;
    // afterwards a record that someone keeps does not hold on to them.
    info->callBack.reset();
    info->args = flash::null;
}

void LoaderManagerII::listModule(const std::u16string& url, bool withContent) {
    // An existing entry can rise from false to true but never falls back: a later end without
    // content does not undo a module that arrived.
    auto [entry, added] = _moduleList.emplace(url, withContent);
    if (!added && withContent) entry->second = true;
}

// ---- dropping

void LoaderManagerII::dropWhere(bool (*accept)(const LoaderInfo&, int32_t), int32_t priority) {
    // Takes the matching requests off both lists first and disposes of them afterwards, so no
    // request is disposed of while it is still listed.
    std::vector<Info> dropped;
    for (WaitingList* list : {&_loaderList, &_imdLoaderList}) {
        const auto all = list->inPickOrder();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (!accept(**it, priority)) continue;
            list->remove(it->get());
            dropped.push_back(*it);
        }
    }
    if (dropped.empty()) return;
    // The last one taken stood first in pick order: the immediate list is picked before the other.
    const std::u16string first = dropped.back()->url();
    for (const Info& info : dropped) info->dispose();
    // Of the dropped urls, only this one is looked up among the running transfers.
    clearCurrentLoad(first);
}

void LoaderManagerII::clearCurrentLoad(const std::u16string& url) {
    // The transfer itself is not stopped: its bytes are still stored and noted as loaded when they
    // arrive.
    for (const Fetcher& fetcher : fetchers())
        if (fetcher->info && fetcher->info->url() == url) stripCallbacks(*fetcher->info);
}

void LoaderManagerII::removeCanClearList() {
    // The priority argument is not used by this test; zero only fills the place.
    dropWhere([](const LoaderInfo& info, int32_t) { return LoaderPriority::isCanClearLoader(&info); }, 0);
}

void LoaderManagerII::clearLoaderInfoBypriority(int32_t priority) {
    dropWhere([](const LoaderInfo& info, int32_t p) { return info.priority == p; }, priority);
}

// Covers the three places a request can be in: being converted, waiting, or in transfer. Waiting
// ones are removed; the others can only lose their callbacks. Callbacks are compared by identity,
// and null matches the requests that have none.
void LoaderManagerII::clearLoaderInfoByCompleteFunction(const Callback& complete) {
    for (auto& [loader, converting] : _tempDic)
        if (converting.info->callBack == complete) stripCallbacks(*converting.info);
    for (WaitingList* list : {&_loaderList, &_imdLoaderList}) {
        for (const Info& info : list->inPickOrder()) {
            if (info->callBack != complete) continue;
            list->remove(info.get());
            info->dispose();
        }
    }
    for (const Fetcher& fetcher : fetchers())
        if (fetcher->info && fetcher->info->callBack == complete) stripCallbacks(*fetcher->info);
}

// ---- queries

std::u16string LoaderManagerII::getMd5PathByUrl(std::u16string_view url) const {
    // Gives the address that fixUrlVariables would ask for in the lineage with versioned
    // addresses: "a/b.png" with md5 "m1" becomes "a/b_m1.png", and without an md5 the url comes
    // back unchanged.
    const std::u16string md5 = ComponentSetting::getUrlMd5(url);
    return hasNoMd5(md5) ? std::u16string(url) : versioned(url, md5);
}

bool LoaderManagerII::isLoaded(std::u16string_view path) const {
    // The path is compared as it stands, so it must already have the form that load makes of a
    // url.
    return _loadedInfo.count(std::u16string(path)) != 0;
}

bool LoaderManagerII::hasPrority(int32_t priority) const {
    // Counts waiting requests only; a transfer under way is not seen here.
    return _loaderList.hasPriority(priority) || _imdLoaderList.hasPriority(priority);
}

// ---- by name

namespace {

using Manager = LoaderManagerII;

// Both lineages share one registration, so a member that only one of them has is checked each time
// it is used.
void requireLineageA(std::u16string_view member) {
    edition::requireMember(edition::loader().queueVersionsAddresses, kClassName, member);
}

Manager::Callback functionArg(std::span<const Value> a, size_t i) {
    return i < a.size() ? flash::fromValue<Manager::Callback>(a[i]) : nullptr;
}

Value loadByName(Manager& queue, std::span<const Value> a) {
    // The lineage with the scene flag takes an eleventh value; in the other, eleven values are
    // refused with 10 given as the expected count.
    const size_t most = edition::loader().queueLoadHasSceneFlag ? 11 : 10;
    if (a.size() < 4 || a.size() > most) throw flash::errors::argumentCount(u"load", a.size() < 4 ? 4 : most, a.size());
    // Values left out at the end get the defaults: no args, no query values, "GET", no forced
    // reload, and clearable on a scene change.
    const auto at = [&a](size_t i, Value fallback) { return i < a.size() ? a[i] : fallback; };
    queue.load(a[0], a[1].toInt32(), a[2].toInt32(), functionArg(a, 3), functionArg(a, 4), functionArg(a, 5),
               at(6, flash::null), at(7, flash::null), at(8, Value(u"GET")), at(9, Value(false)).toBoolean(),
               at(10, Value(true)).toBoolean());
    return {};
}

const auto registration =
    flash::Registration<Manager>(kClassName, u"Object", "preloader")
        .noConstructor()
        .staticAccessor(u"instance", &Manager::instance)
        .staticAccessor(
            u"VER_FLAG",
            +[]() {
                requireLineageA(u"VER_FLAG");
                return Manager::VER_FLAG();
            },
            +[](std::u16string v) {
                requireLineageA(u"VER_FLAG");
                Manager::setVER_FLAG(std::move(v));
            })
        .rawMethod(u"load", &loadByName)
        .rawMethod(u"getMd5PathByUrl",
                   [](Manager& m, std::span<const Value> a) -> Value {
                       requireLineageA(u"getMd5PathByUrl");
                       if (a.size() != 1) throw flash::errors::argumentCount(u"getMd5PathByUrl", 1, a.size());
                       return Value(m.getMd5PathByUrl(a[0].isNullish() ? u"" : a[0].toString()));
                   })
        .method(u"isLoaded", &Manager::isLoaded)
        .method(u"hasPrority", &Manager::hasPrority)
        .method(u"removeCanClearList", &Manager::removeCanClearList)
        .method(u"clearLoaderInfoBypriority", &Manager::clearLoaderInfoBypriority)
        .method(u"clearLoaderInfoByCompleteFunction", &Manager::clearLoaderInfoByCompleteFunction)
        .field(u"notExist", &Manager::notExist);

// verFiles is a field that lineage B's copy lacks.
const bool versionFiles = [] {
    using Table = std::shared_ptr<flash::utils::Dictionary>;
    // Built by hand because a plain field entry would have no place for the lineage check.
    flash::PropertyInfo p;
    p.name = u"verFiles";
    p.typeName = flash::typeNameFn<Table>();
    p.get = [](flash::Object& o) {
        requireLineageA(u"verFiles");
        return flash::toValue(dynamic_cast<Manager&>(o).verFiles);
    };
    p.set = [](flash::Object& o, const Value& v) {
        requireLineageA(u"verFiles");
        // May become null, which fixUrlVariables treats as having no versions.
        dynamic_cast<Manager&>(o).verFiles = flash::fromValue<Table>(v);
    };
    // Relies on the order of definition: registration stands above in the same source, so it is
    // already built when this runs.
    registration.info()->addProperty(std::move(p));
    return true;
}();

}  // namespace

}  // namespace com::jostrel::loader
