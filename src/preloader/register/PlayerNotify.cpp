/*
 * Turns a site code into a server number, builds the notification address from it and sends a GET
 * whose reply is ignored. A site that does not ask for the notification yields no value at the
 * first step, and that absence passes through addressFor() to send(), which then does nothing. The
 * server address can be overridden, and an empty setting falls back to the running edition's.
 */
#include "register/PlayerNotify.h"

#include <exception>
#include <memory>

#include "edition/RunningPreloader.h"
#include "flash/core/Math.h"
#include "flash/core/NumberText.h"
#include "flash/events/Event.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/URLLoader.h"
#include "flash/net/URLRequest.h"
#include "flash/net/URLVariables.h"

namespace register_ {

namespace {

// Empty: the running edition's address.
edition::PreloaderStatic<std::u16string> serverPathSetting;

// The search resumes after the inserted text, so a replacement that itself contains the mark
// cannot loop. The mark must not be empty, since an empty one is found everywhere.
std::u16string replaced(std::u16string text, std::u16string_view mark, const std::u16string& by) {
    for (size_t at = text.find(mark); at != std::u16string::npos; at = text.find(mark, at + by.size()))
        text.replace(at, mark.size(), by);
    return text;
}

}  // namespace

std::u16string PlayerNotify::serverPath() {
    return serverPathSetting->empty() ? edition::registration().notifyServer : *serverPathSetting;
}

void PlayerNotify::setServerPath(std::u16string value) {
    serverPathSetting = std::move(value);
}

std::optional<int32_t> PlayerNotify::serverFor(std::u16string_view site) {
    const size_t bar = site.find(u'_');
    if (site.substr(0, bar) != edition::registration().notifySite) return std::nullopt;
    if (bar == std::u16string_view::npos) return 0;
    // For "abc_12_3" the bars are at 3 and 6, and 6 - 3 - 1 = 2 characters give "12". With no
    // second bar the count is huge and substr cuts it at the end of the text.
    const auto piece = site.substr(bar + 1, site.find(u'_', bar + 1) - bar - 1);
    // Only plain decimal digits name a server, and never more than nine of them.
    if (piece.empty() || piece.size() > 9) return 0;
    // Nine digits reach at most 999999999, which fits an int32_t; a tenth could overflow it.
    int32_t n = 0;
    for (char16_t c : piece) {
        if (c < u'0' || c > u'9') return 0;
        n = n * 10 + (c - u'0');
    }
    return n;
}

std::optional<std::u16string> PlayerNotify::addressFor(std::u16string_view site, std::u16string_view account) {
    const auto server = serverFor(site);
    // Tests for absence, not for zero: server 0 still gets its address.
    if (!server) return std::nullopt;
    auto query = flash::create<flash::net::URLVariables>();
    query->set(u"username", flash::Value(std::u16string(account)));
    query->set(u"site", flash::Value(std::u16string(site)));
    query->set(u"type", flash::Value(4));
    query->set(u"rnd", flash::Value(flash::numberToString(flash::Math::random())));
    // Only the server address goes through the replacement, so a "{0}" in an account name stays as
    // it is. The service name follows directly, so the address must bring its own closing slash.
    return replaced(serverPath(), u"{0}", flash::numberToString(*server)) + SERVICE + u"?" + query->toString();
}

void PlayerNotify::send(std::u16string_view site, std::u16string_view account) {
    try {
        const auto address = addressFor(site, account);
        if (!address) return;
        // The loader lives as long as its transfer; its failure has a listener, so it stays quiet.
        auto loader = flash::create<flash::net::URLLoader>();
        const auto quiet = [](flash::events::Event&) {};
        loader->addEventListener(flash::events::IOErrorEvent::IO_ERROR, quiet);
        loader->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, quiet);
        // The loader's listeners hold this cell and the cell holds the loader, a deliberate ring
        // that keeps the loader alive after send() returns. Every copy of done shares the one
        // cell, so whichever event ends the transfer breaks the ring.
        auto keep = std::make_shared<std::shared_ptr<flash::net::URLLoader>>(loader);
        const auto done = [keep](flash::events::Event&) { keep->reset(); };
        loader->addEventListener(flash::events::Event::COMPLETE, done);
        loader->addEventListener(flash::events::IOErrorEvent::IO_ERROR, done);
        loader->addEventListener(flash::events::SecurityErrorEvent::SECURITY_ERROR, done);
        loader->load(flash::create<flash::net::URLRequest>(*address));
    } catch (const std::exception&) {
        // Whatever goes wrong here leaves the creation's chain alone.
    }
}

}  // namespace register_
