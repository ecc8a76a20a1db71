/*
 * Posts the login and sorts the reply into three roads: a queue report, which is passed on and
 * followed by a timed repeat, a success, or a refusal. load starts a send, handleReply picks the
 * road, and a transfer error or an overdue answer ends in fail. While a send or repeat is pending
 * the queue owns itself through self_, and detach gives that up. Methods that go on after detach
 * therefore hold a copy in keep, and the final callbacks are moved out and run after the teardown.
 */
#include "queue/LoginQueue.h"

#include <cmath>
#include <exception>

#include "LoginResultValue.h"
#include "edition/PreloaderRun.h"
#include "flash/core/Error.h"
#include "flash/core/Math.h"
#include "flash/core/NumberText.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/events/ErrorEvent.h"
#include "flash/events/Event.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/URLRequest.h"
#include "flash/net/URLRequestMethod.h"
#include "manager/ExternalInterfaceManager.h"

namespace queue {
namespace {

using flash::Value;
using flash::events::Event;
using flash::events::IOErrorEvent;
using flash::events::SecurityErrorEvent;

int32_t wholeNumber(std::u16string_view text) {
    return Value(std::u16string(text)).toInt32();
}

}  // namespace

// "120|90000|450" gives {120, 90000, 450}. Fields that are absent stay 0, and text after a third
// bar is ignored.
LoginQueue::Report LoginQueue::parseReport(std::u16string_view message) {
    int32_t fields[3] = {0, 0, 0};
    size_t start = 0;
    for (int32_t& field : fields) {
        if (start > message.size()) break;
        const size_t bar = message.find(u'|', start);
        const size_t end = bar == std::u16string_view::npos ? message.size() : bar;
        field = wholeNumber(message.substr(start, end - start));
        if (bar == std::u16string_view::npos) break;
        // After a trailing bar start equals the message's size: "5|" reads an empty second field
        // as 0 and then stops.
        start = bar + 1;
    }
    return {fields[0], fields[1], fields[2]};
}

// The bounds belong to the shorter delay: place 100 waits 5000 ms, place 101 waits 10000 ms.
double LoginQueue::delayFor(int32_t position) {
    if (position > 300) return 30000;
    if (position > 200) return 20000;
    if (position > 100) return 10000;
    return 5000;
}

int32_t LoginQueue::minutesFor(int32_t milliseconds) {
    // Tested before the division, which would turn -2 into 0 seconds and so into a wait of 1
    // minute.
    if (milliseconds == -2) return -2;
    const int32_t seconds = milliseconds / 1000;  // both cut toward zero
    // 59999 ms is 59 seconds and gives 1; 90000 ms is 90 seconds and gives 2.
    return seconds / 60 + 1;
}

LoginQueue::LoginQueue(std::u16string url, std::shared_ptr<flash::net::URLVariables> var, std::u16string site,
                       std::u16string p)
    : _url(std::move(url)), _variable(std::move(var)), _site(std::move(site)), _p(std::move(p)) {}

LoginQueue::~LoginQueue() {
    edition::PreloaderRun::clearTimeout(_timeId);
    edition::PreloaderRun::clearTimeout(waitTimer_);
    if (loader_) loader_->close();
}

void LoginQueue::load() {
    cancelRepeat();
    if (!_variable) _variable = flash::create<flash::net::URLVariables>();
    // A new random number goes out with each send, written into the same variables object that
    // repeats post again.
    _variable->set(u"rnd", Value(flash::numberToString(flash::Math::random())));
    auto request = flash::create<flash::net::URLRequest>(_url);
    request->setMethod(flash::net::URLRequestMethod::POST);
    request->setData(Value(_variable));
    // Repeats reuse the loader, so its listeners are added once. After detach loader_ is empty,
    // and a further load builds a new one.
    if (!loader_) {
        loader_ = flash::create<flash::net::URLLoader>();
        loader_->addEventListener(Event::COMPLETE, this, &LoginQueue::__completeHandler);
        loader_->addEventListener(IOErrorEvent::IO_ERROR, this, &LoginQueue::__ioErrorHandler);
        loader_->addEventListener(SecurityErrorEvent::SECURITY_ERROR, this, &LoginQueue::__ioErrorHandler);
    }
    self_ = sharedAs<LoginQueue>();
    // A negative value means nothing was sent yet. Repeats leave the time alone, so the longest
    // stay is measured from the first send.
    if (firstSendAt_ < 0) firstSendAt_ = flash::Player::current().timeMs();
    edition::PreloaderRun::clearTimeout(waitTimer_);
    // The timer holds the queue weakly: self_ alone decides how long the queue keeps itself, and a
    // timer that fires after its end does nothing.
    std::weak_ptr<LoginQueue> weak = self_;
    waitTimer_ = edition::PreloaderRun::setTimeout(
        [weak] {
            if (auto queue = weak.lock()) {
                queue->waitTimer_ = 0;
                queue->fail();
            }
        },
        SEND_WAIT_MS);
    loader_->load(request);
}

// Drops both callbacks without calling them. A callback may call this in the middle of a queue
// report; handleReply then sees the empty self_ and plans no repeat.
void LoginQueue::close() {
    cancelRepeat();
    backCall.reset();
    errorCall.reset();
    detach();
}

void LoginQueue::cancelRepeat() {
    edition::PreloaderRun::clearTimeout(_timeId);
    _timeId = 0;
}

// Nothing of the last send acts any more, and the queue no longer keeps itself.
void LoginQueue::detach() {
    edition::PreloaderRun::clearTimeout(waitTimer_);
    waitTimer_ = 0;
    // Moved out first, so that loader_ is already empty while the old loader is unhooked and
    // closed.
    if (auto loader = std::move(loader_)) {
        loader->removeEventListener(Event::COMPLETE, this, &LoginQueue::__completeHandler);
        loader->removeEventListener(IOErrorEvent::IO_ERROR, this, &LoginQueue::__ioErrorHandler);
        loader->removeEventListener(SecurityErrorEvent::SECURITY_ERROR, this, &LoginQueue::__ioErrorHandler);
        loader->close();
    }
    // Kept as the last step, since this may release the final reference to the queue and no member
    // may be touched afterwards.
    self_.reset();
}

void LoginQueue::__completeHandler(Event&) {
    // Keeps the queue alive to the end of the reply, even when a callback closes it.
    auto keep = self_;
    edition::PreloaderRun::clearTimeout(waitTimer_);
    waitTimer_ = 0;
    handleReply(loader_ ? loader_->data().toString() : u"");
}

void LoginQueue::__ioErrorHandler(Event&) {
    fail();
}

// Ends the queue without calling backCall or errorCall; the failure travels as an uncaught error
// instead. keep has to outlive the report, because detach lets go of self_ and weak_from_this
// needs a living queue.
void LoginQueue::fail() {
    auto keep = self_;
    cancelRepeat();
    backCall.reset();
    errorCall.reset();
    detach();
    // Nothing catches it: the host logs it. Reported while the queue still lives, so that it
    // reaches the preloader that owns the queue.
    const flash::events::ErrorEvent failed(SELECTLIST_LOAD_ERROR, false, false, LOAD_FAIL_TEXT, 0);
    flash::Player::current().reportUncaught(std::make_exception_ptr(failed), weak_from_this());
}

void LoginQueue::handleReply(const std::u16string& body) {
    cancelRepeat();
    // A body that is no well-formed XML is no report and no success: a refusal with no code.
    std::shared_ptr<flash::xml::XML> reply;
    try {
        reply = flash::xml::XML::parse(body);
    } catch (const flash::Error&) {
        reply = flash::xml::XML::parse(u"");
    }
    const std::u16string message = reply->attribute(u"message");

    // Runs before the reply is sorted, so the page hears of queue reports and refusals as well as
    // of a success.
    if (!_site.empty() && manager::ExternalInterfaceManager::hasPage()) {
        const Value args[] = {Value(_site), Value(_p), Value(message)};
        manager::ExternalInterfaceManager::pageCall(u"CheckLogin", args);
    }

    // A bar in the message marks a queue report and is looked for before userId, so such a reply
    // is not taken for a success.
    if (message.find(u'|') != std::u16string::npos) {
        const Report report = parseReport(message);
        const double delay = delayFor(report.position);
        auto& player = flash::Player::current();
        // A stay without an end is no wait: past the bound the player hears that the server is full.
        if (player.timeMs() + delay - firstSendAt_ > MAX_STAY_MS) return refuse(LoginResultValue::LOGINWAITE_MAX);
        // Called in place and not moved out, as later reports and a refusal still need it.
        if (errorCall)
            (*errorCall)(Value(message), Value(1), Value(minutesFor(report.milliseconds)), Value(report.position),
                         Value(report.total));
        if (!self_) return;  // the callback closed the queue
        std::weak_ptr<LoginQueue> weak = self_;
        _timeId = edition::PreloaderRun::setTimeout(
            [weak] {
                if (auto queue = weak.lock()) {
                    // This timer has fired, so its id is forgotten before load cancels pending
                    // repeats.
                    queue->_timeId = 0;
                    queue->load();
                }
            },
            delay);
        return;
    }

    const int32_t userId = wholeNumber(reply->attribute(u"userId"));
    // Success takes a userId that reads as a number other than 0 and a value other than exactly
    // "false". What remains is a refusal that carries the message.
    if (userId != 0 && reply->attribute(u"value") != u"false") {
        // Taken out before detach and called last, so the callback meets a queue that has already
        // ended and may let it go.
        auto success = std::move(backCall);
        errorCall.reset();
        auto keep = self_;
        detach();
        if (success) (*success)(Value(reply));
        return;
    }
    refuse(message);
}

// Calls errorCall with two arguments, the text and kind 0, where a queue report passes five. Both
// callbacks are gone from the queue before the call, so neither can run a second time.
void LoginQueue::refuse(const std::u16string& message) {
    auto refused = std::move(errorCall);
    backCall.reset();
    auto keep = self_;
    detach();
    if (refused) (*refused)(Value(message), Value(0));
}

namespace {

// site and p default to empty text, so a script that leaves out site gets no CheckLogin call.
const auto registration =
    flash::Registration<LoginQueue>(u"queue.LoginQueue", u"flash.events.EventDispatcher", "preloader")
        .constructor<std::u16string, std::shared_ptr<flash::net::URLVariables>, std::u16string, std::u16string>(
            std::u16string(), std::u16string())
        .field(u"backCall", &LoginQueue::backCall)
        .field(u"errorCall", &LoginQueue::errorCall)
        .method(u"load", &LoginQueue::load);

}  // namespace
}  // namespace queue
