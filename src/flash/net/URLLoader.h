// Downloads one address over HTTP on the loop: "progress", "httpStatus", then "complete" or
// "ioError" / "securityError"; the answer as bytes, text or variables.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/events/EventDispatcher.h"
#include "flash/net/URLRequest.h"
#include "flash/utils/ByteArray.h"

namespace flash::net {

struct HttpResult;
class HttpEngine;

class URLLoader : public events::EventDispatcher {
public:
    // With a request, the load starts as soon as the loader is built.
    explicit URLLoader(std::shared_ptr<URLRequest> request = nullptr) : initial_(std::move(request)) {}
    ~URLLoader() override;

    // Starts the request, cancelling a load still under way (which then sends nothing more).
    // Every outcome arrives as events on a later turn of the loop, never inside this call.
    // Addresses other than http and https give "securityError"; a relative or empty one "ioError".
    void load(const std::shared_ptr<URLRequest>& request);
    // Cancels the load under way, if any; nothing of it is sent after this.
    void close();

    // The last answer: a ByteArray, a String or a URLVariables by dataFormat; undefined before.
    const Value& data() const { return data_; }
    void setData(const Value& data) { data_ = data; }
    std::shared_ptr<utils::ByteArray> bytes() const { return data_.as<utils::ByteArray>(); }
    const std::u16string& dataFormat() const { return dataFormat_; }
    // "binary", "text" (the default) or "variables"; others are an ArgumentError.
    void setDataFormat(std::u16string_view format);
    uint32_t bytesLoaded() const { return bytesLoaded_; }
    uint32_t bytesTotal() const { return bytesTotal_; }

protected:
    void initialize() override;

private:
    void fail(bool security, int32_t status, const std::u16string& url);
    void onProgress(uint64_t generation, uint64_t loaded, uint64_t total);
    void onDone(uint64_t generation, HttpResult& result);
    void cancelTransfer();

    std::shared_ptr<URLRequest> initial_;
    Value data_;
    std::u16string dataFormat_ = u"text";
    uint32_t bytesLoaded_ = 0;
    uint32_t bytesTotal_ = 0;
    uint64_t transfer_ = 0;
    std::weak_ptr<HttpEngine> engine_;  // the engine of the player that started the transfer
    uint64_t generation_ = 0;
    std::u16string url_;
};

}  // namespace flash::net
