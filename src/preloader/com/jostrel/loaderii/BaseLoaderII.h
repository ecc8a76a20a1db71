// Gets the bytes of one address for the download queue: makes the address absolute, asks the host
// whether it is missing or already held, else downloads it with up to three retries, feeds fresh
// content to the host's caches, checks sizes, and ends every request with one "complete".
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "com/jostrel/loader/data/LoaderInfo.h"
#include "flash/events/EventDispatcher.h"
#include "flash/net/URLLoader.h"
#include "flash/utils/ByteArray.h"

namespace flash::events {
class HTTPStatusEvent;
class ProgressEvent;
}  // namespace flash::events

namespace com::jostrel::loaderii {

class BaseLoaderII : public flash::events::EventDispatcher {
public:
    static constexpr int32_t RETRIES = 3;
    // The size checks tolerate a difference below this many bytes.
    static int32_t ERROR_SCOPE();
    static void setERROR_SCOPE(int32_t bytes);

    // With a target, the fetcher's events name it as their target (the dispatcher's aggregate).
    explicit BaseLoaderII(std::shared_ptr<flash::events::EventDispatcher> target = nullptr);

    // Starts an attempt and returns at once; the outcome always arrives as events afterwards.
    void startLoad(const std::u16string& path, const flash::Value& urlArgs = flash::null, bool firstLoad = true,
                   const flash::Value& method = flash::Value(u"GET"));
    bool isLoading() const { return _isLoading; }
    // The path with the game directory (CLIENT_BASE) in front, as every fetch makes it absolute:
    // unchanged when it is empty, holds "://" or there is no game directory.
    static std::u16string absolute(const std::u16string& path);
    // Idle again: no record, no host content, no key; whatever was under way delivers nothing.
    void reset();

    std::shared_ptr<loader::data::LoaderInfo> info;

protected:
    void initialize() override;

private:
    using Bytes = std::shared_ptr<flash::utils::ByteArray>;

    void formKeys(const std::u16string& address, bool get, bool firstLoad);
    bool askHost(const std::u16string& key, bool firstLoad);
    void later(void (BaseLoaderII::*step)());
    void send(const std::u16string& address, bool get);

    // True once for the transfer of the current attempt; its later reports are stale.
    bool endsTransfer();
    void hostContentArrived();
    void complete(const Bytes& content, bool fromHost);
    bool passesSizeChecks(Bytes& content) const;
    void deliver(const Bytes& content);
    void fail();

    void __onComplete(flash::events::Event& event);
    void __onStatus(flash::events::HTTPStatusEvent& event);
    void __onError(flash::events::Event& event);
    void __onProgress(flash::events::ProgressEvent& event);

    std::shared_ptr<flash::net::URLLoader> _urlLoader;
    bool _isLoading = false;
    std::u16string _currentLoadPath;
    int32_t _currentTryTime = 0;
    int32_t _lastStatus = 0;
    std::optional<std::u16string> _cacheKey;
    std::optional<std::u16string> _softUrl;
    Bytes _cachedData;
    // What a retry sends again: the first attempt's values and method.
    std::shared_ptr<flash::Object> _query;
    std::u16string _queryText;
    flash::Value _method = flash::Value(u"GET");
    // Counts attempts and resets, so a delayed step of an earlier one does nothing.
    uint64_t _attempt = 0;
    uint64_t _transferAttempt = 0;  // the attempt whose HTTP transfer runs, 0 for none
};

}  // namespace com::jostrel::loaderii
