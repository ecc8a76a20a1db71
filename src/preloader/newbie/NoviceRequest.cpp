/*
 * Posts one progress save to the web service and tells its listeners when it is over. send creates
 * the object and start launches the load; from then on the object holds a pointer to itself, so it
 * survives even if the caller drops it. Success and failure both lead to finish, which releases
 * that pointer and dispatches COMPLETE, while close ends the request without any event.
 */
#include "newbie/NoviceRequest.h"

#include <exception>

#include "com/jostrel/ui/ComponentSetting.h"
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
#include "flash/net/URLVariables.h"

namespace newbie {
namespace {

using flash::Value;
using flash::events::Event;

// A field missing from the record yields a default Value, so the request is still built and sent.
Value recordValue(const flash::Object& record, std::u16string_view field) {
    const Value* value = record.findDynamic(field);
    return value ? *value : Value();
}

}  // namespace

std::shared_ptr<NoviceRequest> NoviceRequest::send(int32_t op, const flash::Object& userInfo, int32_t noviceProcess) {
    auto request = flash::create<NoviceRequest>();
    request->start(op, userInfo, noviceProcess);
    return request;
}

void NoviceRequest::start(int32_t op, const flash::Object& userInfo, int32_t noviceProcess) {
    auto fields = flash::create<flash::net::URLVariables>();
    fields->set(u"op", Value(op));
    fields->set(u"userid", recordValue(userInfo, u"userId"));
    fields->set(u"noviceprocess", Value(noviceProcess));
    fields->set(u"key", recordValue(userInfo, u"key"));
    fields->set(u"rnd", Value(flash::numberToString(flash::Math::random())));
    const Value& root = *com::jostrel::ui::ComponentSetting::REQUEST_PATH;
    // Without a configured root the address is the service path alone.
    auto request = flash::create<flash::net::URLRequest>((root.isNullish() ? u"" : root.toString()) + SERVICE);
    request->setMethod(flash::net::URLRequestMethod::POST);
    request->setData(Value(fields));

    loader_ = flash::create<flash::net::URLLoader>();
    loader_->addEventListener(Event::COMPLETE, this, &NoviceRequest::onComplete);
    loader_->addEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &NoviceRequest::onFailure);
    loader_->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &NoviceRequest::onFailure);
    // From here the object owns itself, and a set self_ marks the request as running. It is set
    // before load, as are the listeners, so that an outcome reported during load would already
    // find everything in place.
    self_ = sharedAs<NoviceRequest>();
    loader_->load(request);
}

void NoviceRequest::onComplete(Event&) {
    // Stored before finish, because the COMPLETE listeners may read data while they are being
    // called.
    data_ = loader_->data().toString();
    finish();
}

void NoviceRequest::onFailure(Event& event) {
    failed_ = true;
    // The host writes the failure to its log, as it does for any request that nobody handles.
    if (const auto* error = dynamic_cast<const flash::events::ErrorEvent*>(&event)) {
        // make_exception_ptr copies by static type, so the exception holds a plain ErrorEvent with
        // the same type, text and id, independent of the event being handled.
        const flash::events::ErrorEvent report(error->type(), false, false, error->text(), error->errorID());
        flash::Player::current().reportUncaught(std::make_exception_ptr(report), weak_from_this());
    }
    // Runs for events that are not an ErrorEvent too, so the listeners are told of the end in any
    // case.
    finish();
}

void NoviceRequest::close() {
    // self_ is empty before start and after finish or an earlier close, so such calls do nothing
    // and never touch a loader_ that is not there.
    if (!self_) return;
    // self_ may be the last owner; keep holds the object until the calls below are done. The
    // listeners go first, so closing the loader cannot call back into this request.
    auto keep = std::move(self_);
    dropListeners();
    loader_->close();
}

// Must mirror the three registrations in start, event for event.
void NoviceRequest::dropListeners() {
    loader_->removeEventListener(Event::COMPLETE, this, &NoviceRequest::onComplete);
    loader_->removeEventListener(flash::events::IOErrorEvent::IO_ERROR, this, &NoviceRequest::onFailure);
    loader_->removeEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, this, &NoviceRequest::onFailure);
}

void NoviceRequest::finish() {
    // Moving self_ out breaks the self-ownership, and the object may be destroyed when keep goes,
    // so callers must not use members after finish returns. A listener that calls close during the
    // dispatch finds self_ empty and changes nothing.
    auto keep = std::move(self_);
    dropListeners();
    // Owned by a pointer, so that a callback receives this very event, whose target is the request.
    const auto complete = flash::create<Event>(Event::COMPLETE);
    dispatchEvent(*complete);
}

namespace {
// Registered so that a failure it reports reaches the host of the preloader that sent it.
const auto registration =
    flash::Registration<NoviceRequest>(u"newbie.NoviceRequest", u"flash.events.EventDispatcher", "preloader")
        .noConstructor()
        .getter(u"data", &NoviceRequest::data);
}  // namespace

}  // namespace newbie
