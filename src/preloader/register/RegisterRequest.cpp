/*
 * Sends one GET and turns whatever happens first, a reply, a load error or the time-out, into a
 * single report. start() fills the record for the handlers, hooks up the loader and the timer and
 * makes the request own itself; report() and cancel() both end in stop(), which undoes all that.
 * The self-reference doubles as the sign that the request is still open.
 */
#include "register/RegisterRequest.h"

#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loaderii/BaseLoaderII.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/PreloaderRun.h"
#include "edition/RunningPreloader.h"
#include "flash/events/Event.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/URLLoader.h"
#include "flash/net/URLLoaderDataFormat.h"
#include "flash/net/URLRequest.h"
#include "flash/net/URLRequestMethod.h"
#include "flash/net/URLVariables.h"
#include "flash/utils/ByteArray.h"

namespace register_ {

using com::jostrel::loader::data::LoaderInfo;
using flash::Value;
using flash::events::Event;

// Read when a request starts, so a new value affects later requests only.
edition::PreloaderStatic<double> RegisterRequest::TIME_OUT(30000);

std::shared_ptr<RegisterRequest> RegisterRequest::send(const std::shared_ptr<flash::net::URLVariables>& fields,
                                                       std::shared_ptr<flash::Function> complete,
                                                       std::shared_ptr<flash::Function> failure) {
    // Both callbacks are in place before start(), so no outcome can arrive without them. The
    // caller may drop the returned pointer unless it wants to cancel.
    auto request = flash::create<RegisterRequest>();
    request->complete_ = std::move(complete);
    request->failure_ = std::move(failure);
    request->start(fields);
    return request;
}

void RegisterRequest::start(const std::shared_ptr<flash::net::URLVariables>& fields) {
    using com::jostrel::ui::ComponentSetting;
    const Value& root = *ComponentSetting::REQUEST_PATH;
    // The address as the download queue forms its requests' addresses: lower-cased, then made
    // absolute with the game directory.
    const std::u16string url = ComponentSetting::getMD5FilePathByUrl((root.isNullish() ? u"" : root.toString()) + SERVICE);
    const std::u16string address = com::jostrel::loaderii::BaseLoaderII::absolute(url);
    // The record the handlers get, as the queue would hand it: its url, the kind that delivers
    // the reply's bytes, the fields as its query values.
    info_ = flash::create<LoaderInfo>();
    // The record carries the address before it was made absolute; only the network request uses
    // the absolute one.
    info_->setUrl(Value(url));
    info_->type = LoaderInfo::TEXT_LOADER;
    info_->priority = edition::registration().requestPriority;
    info_->method = Value(u"GET");
    info_->urlArgs = Value(fields);

    auto http = flash::create<flash::net::URLRequest>(address);
    http->setMethod(flash::net::URLRequestMethod::GET);
    // With GET, Flash appends these variables to the address as its query string.
    http->setData(Value(fields));
    loader_ = flash::create<flash::net::URLLoader>();
    loader_->setDataFormat(flash::net::URLLoaderDataFormat::BINARY);
    loader_->addEventListener(Event::COMPLETE, this, &RegisterRequest::onComplete);
    loader_->addEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &RegisterRequest::onFailure);
    loader_->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &RegisterRequest::onFailure);
    // Has to come before load(): report() returns at once while this is null, so an early event
    // would be lost.
    self_ = sharedAs<RegisterRequest>();
    // The timer holds only a weak pointer, so a pending time-out does not prolong the request's
    // life.
    const std::weak_ptr<RegisterRequest> weak = self_;
    timer_ = edition::PreloaderRun::setTimeout(
        [weak] {
            if (auto request = weak.lock()) {
                // The timer has already fired, so its id is cleared first and stop() does not try
                // to cancel it.
                request->timer_ = 0;
                request->report(false);
            }
        },
        *TIME_OUT);
    loader_->load(http);
}

void RegisterRequest::onComplete(Event&) {
    report(true);
}

void RegisterRequest::onFailure(Event&) {
    report(false);
}

void RegisterRequest::report(bool replied) {
    // Keeps the object alive to the end of this method, as stop() drops what may be the last
    // reference. A second outcome finds null here and is ignored.
    auto keep = self_;
    if (!keep) return;
    auto complete = std::move(complete_);
    auto failure = std::move(failure_);
    // Fetched before stop() closes the loader. Stopping comes before the callbacks, so a handler
    // that cancels or starts another request finds this one already finished.
    const auto bytes = replied ? loader_->bytes() : nullptr;
    stop();
    if (bytes && bytes->length() > 0) {
        info_->bytesLoaded = info_->bytesTotal = bytes->length();
        if (complete) complete->call(std::array{Value(info_), Value(bytes)});
        return;
    }
    // No reply: a failure, or an empty answer, which brings nothing to read either.
    if (!replied) {
        if (failure) failure->call(std::array{Value(info_), Value(flash::null)});
        return;
    }
    // A reply of zero bytes counts as completed, not failed, so the completion handler must be
    // ready for null content.
    if (complete) complete->call(std::array{Value(info_), Value(flash::null)});
}

void RegisterRequest::cancel() {
    // Needed for the same reason as in report(): stop() may release the last reference while this
    // method is still running.
    auto keep = self_;
    complete_ = nullptr;
    failure_ = nullptr;
    stop();
}

void RegisterRequest::stop() {
    if (timer_) edition::PreloaderRun::clearTimeout(timer_);
    timer_ = 0;
    if (loader_) {
        loader_->removeEventListener(Event::COMPLETE, this, &RegisterRequest::onComplete);
        loader_->removeEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &RegisterRequest::onFailure);
        loader_->removeEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &RegisterRequest::onFailure);
        loader_->close();
    }
    // Comes last because the object may end here unless the caller holds a reference, as report()
    // and cancel() both do.
    self_ = nullptr;
}

}  // namespace register_
