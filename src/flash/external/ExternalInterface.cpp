/*
 * Keeps the one bridge between the movie and its hosting page. Calls outward go to the attached
 * page, and calls inward look up a closure by name. Page and callbacks share a single static
 * state, so setPage must come before addCallback, and changing the page drops every callback. The
 * registration at the end exposes the outward half to scripts.
 */
#include "flash/external/ExternalInterface.h"

#include <map>

#include "flash/core/Error.h"
#include "flash/core/Registration.h"

namespace flash::external {
namespace {

// A callback can only be added while a page is attached, and setPage clears the map, so entries
// don't outlast their page.
struct Bridge {
    std::shared_ptr<PageScript> page;
    std::map<std::u16string, std::shared_ptr<Function>, std::less<>> callbacks;
};

// Built on first use, which makes it usable whatever the order of static initialisation.
Bridge& bridge() {
    static Bridge b;
    return b;
}

// Returns the error instead of throwing, so that the throw stays visible at each caller.
Error unavailable() {
    return Error(u"Error #2067: The ExternalInterface is not available in this container.", 2067);
}

// A plain holder for the static members, so that code can reach the bridge by class name.
class ExternalInterfaceClass : public Object {};

}  // namespace

bool ExternalInterface::available() {
    return bridge().page != nullptr;
}

// Clears the callbacks even when the same page is set again; they have to be added anew
// afterwards.
void ExternalInterface::setPage(std::shared_ptr<PageScript> page) {
    bridge().page = std::move(page);
    bridge().callbacks.clear();
}

Value ExternalInterface::call(std::u16string_view function, std::span<const Value> args) {
    auto page = bridge().page;  // the page may detach itself while it runs
    if (!page) throw unavailable();
    return page->call(function, args);
}

// Looks up by view first, so a key string is built only for a new name.
void ExternalInterface::addCallback(std::u16string_view name, std::shared_ptr<Function> closure) {
    if (!available()) throw unavailable();
    auto& callbacks = bridge().callbacks;
    auto it = callbacks.find(name);
    if (it == callbacks.end())
        callbacks.emplace(std::u16string(name), std::move(closure));
    else
        it->second = std::move(closure);
}

// Needs no page test of its own: without a page the map is empty and the answer is undefined. A
// name stored with a null closure also counts as absent.
Value ExternalInterface::invokeCallback(std::u16string_view name, std::span<const Value> args) {
    auto& callbacks = bridge().callbacks;
    auto it = callbacks.find(name);
    if (it == callbacks.end() || !it->second) return Value();
    // The copy keeps the function alive if it replaces its own callback or detaches the page while
    // running.
    auto fn = it->second;
    return fn->call(args);
}

namespace {
const auto registration =
    Registration<ExternalInterfaceClass>(u"flash.external.ExternalInterface", u"Object")
        .noConstructor()
        .staticAccessor(u"available", &ExternalInterface::available)
        .rawStaticMethod(u"call",
                         [](std::span<const Value> args) {
                             // The count is known to be 0 here, because only an empty list fails
                             // the test.
                             if (args.empty()) throw errors::argumentCount(u"flash.external::ExternalInterface$/call()", 1, 0);
                             return ExternalInterface::call(args[0].toString(), args.subspan(1));
                         })
        .rawStaticMethod(u"addCallback", [](std::span<const Value> args) {
            // Passes the real count, which may be 0 or 1. Arguments past the second are ignored.
            if (args.size() < 2) throw errors::argumentCount(u"flash.external::ExternalInterface$/addCallback()", 2, args.size());
            ExternalInterface::addCallback(args[0].toString(), args[1].as<Function>());
            return Value();
        });
}  // namespace

}  // namespace flash::external
