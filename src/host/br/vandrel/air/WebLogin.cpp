/*
 * Passes calls on to a native extension by function name and sends the extension's status events
 * out again as its own. The context is created once in initialize and may be null; calls then do
 * nothing, and start and clearSession return false. Apart from those two results, callers learn of
 * outcomes only through status events.
 */
#include "host/br/vandrel/air/WebLogin.h"

#include "flash/core/Registration.h"

namespace br::vandrel::air {

void WebLogin::initialize() {
    context_ = flash::external::ExtensionContext::createExtensionContext(EXTENSION_ID, u"");
    if (context_) context_->addEventListener(flash::events::StatusEvent::STATUS, this, &WebLogin::onStatus);
}

WebLogin::~WebLogin() {
    // Should the context outlive this object, its events must not reach a destroyed listener.
    if (context_) context_->removeEventListener(flash::events::StatusEvent::STATUS, this, &WebLogin::onStatus);
}

void WebLogin::onStatus(flash::events::StatusEvent& event) {
    // A new event carries the code and level, so listeners here see this object as the target, not
    // the context.
    flash::events::StatusEvent own(flash::events::StatusEvent::STATUS, false, false, event.code(), event.level());
    dispatchEvent(own);
}

flash::Value WebLogin::invoke(std::u16string_view function, std::initializer_list<flash::Value> args) {
    if (!context_) return flash::Value();
    // The span points into the caller's argument list, which lives only until this call returns.
    return context_->call(function, std::span<const flash::Value>(args.begin(), args.size()));
}

bool WebLogin::start(const std::u16string& address) {
    if (!context_) return false;
    return invoke(u"start", {address}).toBoolean();
}

void WebLogin::showMenu(const std::u16string& title, const std::vector<std::u16string>& items) {
    // The items travel as one string, so {A, B} becomes A, newline, B; an item must not contain a
    // newline itself, or it would look like two.
    std::u16string joined;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) joined += u'\n';
        joined += items[i];
    }
    invoke(u"showMenu", {title, joined});
}

void WebLogin::showText(const std::u16string& title, const std::u16string& text) { invoke(u"showText", {title, text}); }

void WebLogin::setSurfaceSize(int32_t width, int32_t height, bool nudge) {
    invoke(u"setSurfaceSize", {width, height, nudge});
}

void WebLogin::keepAlive(bool on) { invoke(u"keepAlive", {on}); }

void WebLogin::restartApp() { invoke(u"restartApp", {}); }

bool WebLogin::clearSession() {
    if (!context_) return false;
    invoke(u"clearSession", {});
    // True means the request was handed over; the extension's own answer is dropped.
    return true;
}

// Registers the class when this constant is initialized; scripts find the members by these
// strings, whatever the C++ names are.
const auto registration = flash::Registration<WebLogin>(u"br.vandrel.air.WebLogin", u"flash.events.EventDispatcher", "host")
                              .constant(u"EXTENSION_ID", flash::Value(WebLogin::EXTENSION_ID))
                              .getter(u"available", &WebLogin::available)
                              .method(u"start", &WebLogin::start)
                              .method(u"showText", &WebLogin::showText)
                              .method(u"setSurfaceSize", &WebLogin::setSurfaceSize, false)
                              .method(u"keepAlive", &WebLogin::keepAlive)
                              .method(u"restartApp", &WebLogin::restartApp)
                              .method(u"clearSession", &WebLogin::clearSession);

}  // namespace br::vandrel::air
