// The create request "visualizeregister" as a request of its own: one GET with its fields, no
// retry, a time-out, and no failure list or missing list that could answer it before it is sent,
// so that every confirm reaches the web service. It reports once, as the download queue does: the
// completion with its request record and the reply's bytes (none for an empty reply), or the
// failure callback with the record and no content.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "edition/ResetRegistry.h"
#include "flash/core/Function.h"
#include "flash/core/Object.h"

namespace flash::events {
class Event;
}
namespace flash::net {
class URLLoader;
class URLVariables;
}  // namespace flash::net
namespace com::jostrel::loader::data {
class LoaderInfo;
}

namespace register_ {

class RegisterRequest : public flash::Object {
public:
    inline static const std::u16string SERVICE = u"visualizeregister";
    // How long the request waits for its reply, in milliseconds, before it counts as failed.
    static edition::PreloaderStatic<double> TIME_OUT;

    // Sends the fields to REQUEST_PATH + "visualizeregister" (lower-cased and made absolute, as the
    // queue forms addresses); the request keeps itself alive
    // until it has reported or is cancelled.
    static std::shared_ptr<RegisterRequest> send(const std::shared_ptr<flash::net::URLVariables>& fields,
                                                 std::shared_ptr<flash::Function> complete,
                                                 std::shared_ptr<flash::Function> failure);
    // Nothing is reported after this.
    void cancel();

    const std::shared_ptr<com::jostrel::loader::data::LoaderInfo>& info() const { return info_; }

private:
    void start(const std::shared_ptr<flash::net::URLVariables>& fields);
    void onComplete(flash::events::Event& event);
    void onFailure(flash::events::Event& event);
    void report(bool replied);
    void stop();

    std::shared_ptr<flash::net::URLLoader> loader_;
    std::shared_ptr<com::jostrel::loader::data::LoaderInfo> info_;
    std::shared_ptr<flash::Function> complete_;
    std::shared_ptr<flash::Function> failure_;
    std::shared_ptr<RegisterRequest> self_;
    uint32_t timer_ = 0;
};

}  // namespace register_
