// Sends the login and sends it again while the service answers with the player's place in its
// login queue, after a delay that grows with the place; ends with the login reply or a refusal.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/core/Function.h"
#include "flash/events/EventDispatcher.h"
#include "flash/net/URLLoader.h"
#include "flash/net/URLVariables.h"
#include "flash/xml/XML.h"

namespace flash::events {
class Event;
}

namespace queue {

class LoginQueue : public flash::events::EventDispatcher {
public:
    inline static const std::u16string SELECTLIST_LOAD_ERROR = u"SELECTLIST_LOAD_ERROR";
    inline static const std::u16string LOAD_FAIL_TEXT = u"Load selectList fail! please try again later!";
    // A send that no answer ends within this counts as failed, as a transfer error does.
    static constexpr double SEND_WAIT_MS = 60000;
    // A player still queued this long after the first send is sent back with the full-server code.
    static constexpr double MAX_STAY_MS = 60 * 60 * 1000;

    // A queue report of the service: place, expected wait in milliseconds (-2: being estimated),
    // number of players waiting.
    struct Report {
        int32_t position = 0;
        int32_t milliseconds = 0;
        int32_t total = 0;
    };
    // The three "|"-separated fields of a message, each a whole number (0 when unreadable).
    static Report parseReport(std::u16string_view message);
    // How long the queue waits before it sends again for a place.
    static double delayFor(int32_t position);
    // The wait in whole minutes plus one, or -2 while the service is estimating.
    static int32_t minutesFor(int32_t milliseconds);

    // site and p are for the page's "CheckLogin" after every reply; empty: no call.
    LoginQueue(std::u16string url, std::shared_ptr<flash::net::URLVariables> var, std::u16string site = u"",
               std::u16string p = u"");
    ~LoginQueue() override;

    // (reply) on success; (text, kind, time, position, total) for queue reports (kind 1) and a refusal (kind 0).
    std::shared_ptr<flash::Function> backCall;
    std::shared_ptr<flash::Function> errorCall;

    // Cancels a pending repeat and sends the login.
    void load();
    // Stops the queue: nothing is sent or called any more.
    void close();

private:
    void __completeHandler(flash::events::Event& event);
    void __ioErrorHandler(flash::events::Event& event);
    void handleReply(const std::u16string& body);
    void refuse(const std::u16string& message);
    void cancelRepeat();
    void detach();
    // The send failed or never answered: the road ends with an error that nothing catches.
    void fail();

    std::u16string _url;
    std::shared_ptr<flash::net::URLVariables> _variable;
    uint32_t _timeId = 0;
    std::u16string _site;
    std::u16string _p;

    std::shared_ptr<flash::net::URLLoader> loader_;
    uint32_t waitTimer_ = 0;
    double firstSendAt_ = -1;
    // Alive while a send or a repeat is pending: nobody else holds the queue.
    std::shared_ptr<LoginQueue> self_;
};

}  // namespace queue
