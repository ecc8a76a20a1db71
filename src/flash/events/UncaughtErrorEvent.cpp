/*
 * Turns an exception that reached the top into an event. The constructor works out a text from the
 * exception once and hands it to ErrorEvent, while the exception itself is kept beside it;
 * errorText then just reads the stored text. The event class and its dispatcher class are
 * registered during static initialisation.
 */
#include "flash/events/UncaughtErrorEvent.h"

#include "flash/core/Error.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"

namespace flash::events {
namespace {
// Here the type has a default as well, three values for three parameters. No exception can be
// passed this way, so such an event has an empty text.
const auto registration = Registration<UncaughtErrorEvent>(u"flash.events.UncaughtErrorEvent", u"flash.events.ErrorEvent")
                              .constructor<std::u16string, bool, bool>(UncaughtErrorEvent::UNCAUGHT_ERROR, true, true)
                              .staticField(u"UNCAUGHT_ERROR", &UncaughtErrorEvent::UNCAUGHT_ERROR)
                              .getter(u"errorText", &UncaughtErrorEvent::errorText);
}  // namespace
}  // namespace flash::events


namespace flash::events {

namespace {
// An exception_ptr can't be inspected directly, so it is rethrown and sorted by its handlers. The
// first matching handler wins, hence the order from specific to general.
std::u16string describe(const std::exception_ptr& error) {
    // Rethrowing a null pointer is undefined, so this test must come first.
    if (!error) return u"";
    try {
        std::rethrow_exception(error);
    } catch (const Error& e) {
        return e.toString();
    } catch (const ErrorEvent& e) {
        // A thrown event, such as type "ioError" with number 2038 and text "x", reads "ioError
        // #2038: x".
        return e.type() + u" #" + intToString(e.errorID()) + u": " + e.text();
    } catch (const std::exception& e) {
        return u"Error: " + fromUtf8(e.what());
    } catch (...) {
        return u"Error";
    }
}
}  // namespace

// The base is initialised before the member, so describe sees the exception before it is moved
// into error_.
UncaughtErrorEvent::UncaughtErrorEvent(std::u16string type, bool bubbles, bool cancelable, std::exception_ptr error)
    : ErrorEvent(std::move(type), bubbles, cancelable, describe(error)), error_(std::move(error)) {
    throwsUnheard_ = false;  // it is the end of that road
}

std::u16string UncaughtErrorEvent::errorText() const {
    return text();
}

namespace {
const auto eventsRegistration =
    Registration<UncaughtErrorEvents>(u"flash.events.UncaughtErrorEvents", u"flash.events.EventDispatcher");
}

}  // namespace flash::events
