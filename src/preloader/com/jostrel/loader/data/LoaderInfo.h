// The record of one download request: its url, kind, priority, callbacks and byte counts, handed to
// every callback of the download queue.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "flash/core/Function.h"
#include "flash/core/Object.h"
#include "flash/core/Value.h"

namespace com::jostrel::loader {
class DataAnalyzer;
}

namespace com::jostrel::loader::data {

class LoaderInfo final : public flash::Object {
public:
    inline static const std::u16string NULL_STR = u"";
    static constexpr int32_t TRY_LOAD_TIMES = 3;
    // The load kinds; there is no kind 6, and 5, 7 and 8 are the text kinds.
    static constexpr int32_t BYTE_LOADER = 1;
    static constexpr int32_t DISPLAY_LOADER = 2;
    static constexpr int32_t MODULE_LOADER = 3;
    static constexpr int32_t DOMAIN_RESOURCE_LOADER = 4;
    static constexpr int32_t COMPRESS_TEXT_LOADER = 5;
    static constexpr int32_t TEXT_LOADER = 7;
    static constexpr int32_t UN_COMPRESS_TEXT_LOADER = 8;

    static bool isTextKind(int32_t type) {
        return type == COMPRESS_TEXT_LOADER || type == TEXT_LOADER || type == UN_COMPRESS_TEXT_LOADER;
    }

    // Draws a fresh id.
    LoaderInfo();

    int32_t id() const { return id_; }
    // The request url, lower case and cut at its query; "" while none is set.
    std::u16string url() const { return url_.isNullish() ? std::u16string() : url_.toString(); }
    const flash::Value& urlValue() const { return url_; }
    void setUrl(const flash::Value& url);

    // Draws a new id and clears the callbacks, the address fields, the kind and the priority; the
    // query values, method, clear flag, byte counts and parser slot stay.
    void dispose();

    flash::Value args = flash::null;
    flash::Value urlArgs = flash::null;  // the query or form values sent with the request
    int32_t type = 0;
    flash::Value method = flash::null;  // a text; the queue's default is "GET"
    std::u16string urlMd5;              // the address fetched (versioned when the table knows the url)
    std::u16string md5;                 // the url's md5 from the version table, "" when it has none
    bool oneselfSize = false;           // the content begins with its own length
    int32_t priority = 0;
    std::shared_ptr<flash::Function> callBack;  // (request, content)
    std::shared_ptr<flash::Function> progress;  // (request)
    std::shared_ptr<flash::Function> errorFun;  // (request, content)
    bool canClearWhenSetScene = false;
    double bytesLoaded = std::numeric_limits<double>::quiet_NaN();
    double bytesTotal = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<DataAnalyzer> analyzer;

private:
    static int32_t drawId();

    int32_t id_;
    flash::Value url_ = flash::null;
};

}  // namespace com::jostrel::loader::data
