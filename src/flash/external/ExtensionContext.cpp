/*
 * Connects movie code to native extensions. Factories are registered by id; creating a context
 * looks up its factory, which supplies the native side that later calls are forwarded to. Status
 * events go the other way, through the player's queue, and reach listeners only if the context
 * still lives. Disposal is final: it releases the native side, and calls after it throw.
 */
#include "flash/external/ExtensionContext.h"

#include <map>

#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/events/StatusEvent.h"

namespace flash::external {
namespace {

// A function-local static is built on first use, so extensions may register during static
// initialisation of other files. The transparent comparator lets string views be looked up without
// building a string.
std::map<std::u16string, ExtensionContext::Factory, std::less<>>& registry() {
    static std::map<std::u16string, ExtensionContext::Factory, std::less<>> factories;
    return factories;
}

}  // namespace

// A second registration under one id replaces the factory; contexts already made keep their native
// side.
void ExtensionContext::registerExtension(std::u16string id, Factory factory) {
    registry()[std::move(id)] = std::move(factory);
}

void ExtensionContext::unregisterExtension(std::u16string_view id) {
    auto& r = registry();
    if (auto it = r.find(id); it != r.end()) r.erase(it);
}

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(std::u16string_view extensionID,
                                                                           std::u16string_view contextType) {
    auto& r = registry();
    auto it = r.find(extensionID);
    // An empty factory counts as unregistered, since invoking it would throw bad_function_call.
    if (it == r.end() || !it->second) return nullptr;
    auto context = create<ExtensionContext>(std::u16string(extensionID));
    // The context must exist first because the factory receives it. Until the factory returns,
    // native_ is still null, so a call made from inside it throws error 3500. A native side that
    // stores this shared pointer forms an ownership cycle, which dispose breaks by giving up
    // native_.
    context->native_ = it->second(context, std::u16string(contextType));
    if (!context->native_) return nullptr;
    return context;
}

Value ExtensionContext::call(std::u16string_view function, std::span<const Value> args) {
    if (disposed_ || !native_)
        throw IllegalOperationError(u"Error #3500: The extension context does not have a method with the name " +
                                        std::u16string(function) + u".",
                                    3500);
    auto native = native_;  // the call may dispose the context
    return native->call(function, args);
}

// Repeated calls do nothing. The flag is set and native_ emptied before the native side is told,
// so a dispose or call it makes in return finds the context already closed.
void ExtensionContext::dispose() {
    if (disposed_) return;
    disposed_ = true;
    if (auto native = std::move(native_)) native->dispose();
}

// Only a weak pointer is captured, so a waiting event doesn't keep the context alive.
void ExtensionContext::dispatchStatusEventAsync(std::u16string code, std::u16string level) {
    std::weak_ptr<ExtensionContext> self = weakAs<ExtensionContext>();
    Player::current().post(
        [self, code = std::move(code), level = std::move(level)] {
            auto context = self.lock();
            // Checked again at delivery, as the context may have been disposed between posting and
            // running.
            if (!context || context->disposed_) return;
            events::StatusEvent e(events::StatusEvent::STATUS, false, false, code, level);
            context->dispatchEvent(e);
        },
        self);
}

namespace {
const auto registration =
    Registration<ExtensionContext>(u"flash.external.ExtensionContext", u"flash.events.EventDispatcher")
        .noConstructor()
        .rawStaticMethod(u"createExtensionContext",
                         [](std::span<const Value> args) {
                             // A missing, null or undefined argument becomes an empty string
                             // instead of the text "null" or "undefined".
                             const std::u16string id = args.empty() || args[0].isNullish() ? u"" : args[0].toString();
                             const std::u16string type = args.size() < 2 || args[1].isNullish() ? u"" : args[1].toString();
                             return Value(ExtensionContext::createExtensionContext(id, type));
                         })
        .rawMethod(u"call",
                   [](ExtensionContext& c, std::span<const Value> args) {
                       if (args.empty()) throw errors::argumentCount(u"flash.external::ExtensionContext/call()", 1, 0);
                       // The first argument is the function name: call("add", 2, 3) forwards "add"
                       // with the two values 2 and 3.
                       return c.call(args[0].toString(), args.subspan(1));
                   })
        .method(u"dispose", &ExtensionContext::dispose)
        .getter(u"extensionID", &ExtensionContext::extensionID);
}  // namespace

}  // namespace flash::external
