// One "updateplayernovice" request to the web service: the query (op 0) or the save (op 1) of an
// account's novice progress. It sends "complete" once: with the reply's body, or, when the request
// failed, with no body after the failure went to the host's log, so that the road goes on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/events/EventDispatcher.h"
#include "flash/net/URLLoader.h"

namespace flash::events {
class Event;
}

namespace newbie {

class NoviceRequest : public flash::events::EventDispatcher {
public:
    static constexpr int32_t QUERY = 0;
    static constexpr int32_t SAVE = 1;
    inline static const std::u16string SERVICE = u"updateplayernovice";

    // Posts the fields of the op with the record's userId and key; the request keeps itself
    // alive until its "complete".
    static std::shared_ptr<NoviceRequest> send(int32_t op, const flash::Object& userInfo, int32_t noviceProcess);

    // The reply's body as text; "" before the reply and after a failure.
    const std::u16string& data() const { return data_; }
    bool failed() const { return failed_; }
    // A request of a launcher that stops: it ends without an answer and reports nothing.
    void close();

private:
    void start(int32_t op, const flash::Object& userInfo, int32_t noviceProcess);
    void onComplete(flash::events::Event& event);
    void onFailure(flash::events::Event& event);
    void finish();
    void dropListeners();

    std::shared_ptr<flash::net::URLLoader> loader_;
    std::shared_ptr<NoviceRequest> self_;
    std::u16string data_;
    bool failed_ = false;
};

}  // namespace newbie
