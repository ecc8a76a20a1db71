#include "preloader/ErrorLog.h"

#include <unordered_set>

#include "flash/core/Math.h"
#include "flash/core/Player.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/events/Event.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/URLLoader.h"
#include "flash/net/URLRequest.h"
#include "flash/net/URLRequestMethod.h"
#include "flash/net/URLVariables.h"
#include "flash/xml/XMLList.h"

namespace preloader {
namespace {

using flash::Value;
using flash::events::Event;

class Report;

// The reports still on their way belong to the running player: one that never hears back is let
// go with the player instead of keeping itself alive for ever.
struct ReportsInFlight {
    std::unordered_set<std::shared_ptr<Report>> all;
};

// One report on its way: held by the player until its answer or its failure has come, and hears
// both, so that a failed report reaches nobody.
class Report : public flash::Object {
public:
    void send(const std::shared_ptr<flash::net::URLRequest>& request) {
        loader_ = flash::create<flash::net::URLLoader>();
        loader_->addEventListener(Event::COMPLETE, this, &Report::onEnd);
        loader_->addEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &Report::onEnd);
        loader_->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &Report::onEnd);
        auto inFlight = flash::Player::current().stateShared<ReportsInFlight>();
        inFlight->all.insert(sharedAs<Report>());
        inFlight_ = inFlight;
        loader_->load(request);
    }

private:
    void onEnd(Event&) {
        auto keep = sharedAs<Report>();
        loader_->removeEventListener(Event::COMPLETE, this, &Report::onEnd);
        loader_->removeEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &Report::onEnd);
        loader_->removeEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &Report::onEnd);
        if (auto inFlight = inFlight_.lock()) inFlight->all.erase(keep);
    }

    std::shared_ptr<flash::net::URLLoader> loader_;
    std::weak_ptr<ReportsInFlight> inFlight_;
};

}  // namespace

void ErrorLog::sendLog(int32_t user, const std::u16string& msg, const std::shared_ptr<flash::xml::XML>& xml) {
    const std::u16string root = xml ? xml->elements(u"REQUEST_PATH")->attribute(u"value") : u"";
    auto fields = flash::create<flash::net::URLVariables>();
    fields->set(u"level", Value(LEVEL));
    fields->set(u"text", Value(u"UserId:" + flash::numberToString(user) + u"  " + msg));
    fields->set(u"ran", Value(flash::numberToString(flash::Math::random())));
    auto request = flash::create<flash::net::URLRequest>(root + SERVICE);
    request->setMethod(flash::net::URLRequestMethod::GET);
    request->setData(Value(fields));
    flash::create<Report>()->send(request);
}

namespace {
const auto registration = flash::Registration<ErrorLog>(u"preloader.ErrorLog", u"Object", "preloader")
                              .staticMethod(u"sendLog", &ErrorLog::sendLog);
}  // namespace

}  // namespace preloader
