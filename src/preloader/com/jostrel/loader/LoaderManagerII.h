// The framework's one download queue: requests wait by priority for three ordinary fetchers and one
// immediate fetcher, share one download per address, come from the local store when it holds
// them, and are converted per kind (bytes, text, display object, code module, avatar resource).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "com/jostrel/loader/WaitingList.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "flash/core/Function.h"
#include "flash/core/Object.h"
#include "flash/events/EventDispatcher.h"
#include "flash/utils/ByteArray.h"
#include "flash/utils/Dictionary.h"

namespace com::jostrel::loaderii {
class BaseLoaderII;
class LoaderEventII;
}  // namespace com::jostrel::loaderii

namespace com::jostrel::loader {

class LoaderManagerII : public flash::Object {
    struct Token {};

public:
    using Info = std::shared_ptr<data::LoaderInfo>;
    using Bytes = std::shared_ptr<flash::utils::ByteArray>;
    using Callback = std::shared_ptr<flash::Function>;

    // The md5 that the version table gives for an address it lacks.
    inline static const std::u16string QUILLON_FLAG = u"quillon";
    inline static const std::u16string NULL_STR = u"";
    static constexpr size_t ORDINARY_FETCHERS = 3;

    explicit LoaderManagerII(Token);
    ~LoaderManagerII() override;

    // Made on first use with its four fetchers; lives for the run of the preloader.
    static std::shared_ptr<LoaderManagerII> instance();

    // The name of the version query value (lineage A).
    static std::u16string VER_FLAG();
    static void setVER_FLAG(std::u16string name);

    // Makes a request and serves or queues it. The completion may run before load returns.
    void load(const flash::Value& url, int32_t type, int32_t priority, Callback complete, Callback progress = nullptr,
              Callback errorFun = nullptr, const flash::Value& args = flash::null,
              const flash::Value& urlArgs = flash::null, const flash::Value& method = flash::Value(u"GET"),
              bool removeLoaded = false, bool canClearWhenSetScene = true);
    // The url with "_" and its md5 before the last "."; unchanged when the table has no md5 for it.
    std::u16string getMd5PathByUrl(std::u16string_view url) const;
    // The text itself is in the loaded set.
    bool isLoaded(std::u16string_view path) const;
    // A waiting request has this priority; running transfers do not count.
    bool hasPrority(int32_t priority) const;
    // Drops the waiting requests that may go at a scene change; no callback runs for them.
    void removeCanClearList();
    void clearLoaderInfoBypriority(int32_t priority);
    // Forgets every request with this completion callback: waiting ones are dropped, running and
    // converting ones lose their callbacks.
    void clearLoaderInfoByCompleteFunction(const Callback& complete);

    // Request url to true, for every download that failed in this run.
    std::shared_ptr<flash::utils::Dictionary> notExist;
    bool hasFailed(const std::u16string& url) const;
    void markFailed(const std::u16string& url);
    // md5 to the version text sent as the query value VER_FLAG (lineage A).
    std::shared_ptr<flash::utils::Dictionary> verFiles;

protected:
    void initialize() override;

private:
    // An object loader at work on one request.
    struct Converting {
        Info info;
        std::shared_ptr<flash::events::EventDispatcher> loader;
        void (*dispose)(flash::events::EventDispatcher&);
    };
    using Fetcher = std::shared_ptr<loaderii::BaseLoaderII>;

    bool servedAtOnce(const data::LoaderInfo& info) const;
    void forgetFailedModule(const std::u16string& url);
    Bytes cachedBytes(const std::u16string& url) const;
    void joinLoaded(const std::u16string& url);

    void filterLoaded();
    void addInfo(const Info& info);
    void loadNext();
    Fetcher getLoader(const data::LoaderInfo& candidate) const;
    void fixUrlVariables(const Fetcher& fetcher, const Info& info);
    bool needCacheFile(const data::LoaderInfo& info, const std::u16string& md5) const;

    void baseLoadedComplete(const Info& info, const Bytes& content);
    void loadFramBytes(const Info& info, Bytes content);
    void createLoader(const Info& info, const Bytes& content);
    void completeCall(const Info& info, const flash::Value& content);
    void listModule(const std::u16string& url, bool withContent);

    void dropWhere(bool (*accept)(const data::LoaderInfo&, int32_t), int32_t priority);
    void clearCurrentLoad(const std::u16string& url);
    std::vector<Fetcher> fetchers() const;

    void __completeHandler(loaderii::LoaderEventII& event);
    void __progressHandler(loaderii::LoaderEventII& event);
    void __loadCompleteHandler(loaderii::LoaderEventII& event);

    std::vector<Fetcher> _loaderQueue;
    Fetcher _imdLoader;
    WaitingList _loaderList;
    WaitingList _imdLoaderList;
    std::unordered_set<std::u16string> _loadedInfo;
    // Loaded urls for which requests may still wait: what the store sweep looks at.
    std::unordered_set<std::u16string> _sweepUrls;
    // Module url to whether its module arrived; completed without content, an explicit retry may go again.
    std::unordered_map<std::u16string, bool> _moduleList;
    std::unordered_map<const flash::events::EventDispatcher*, Converting> _tempDic;
    std::u16string _oneselfSizeKey;
};

}  // namespace com::jostrel::loader
