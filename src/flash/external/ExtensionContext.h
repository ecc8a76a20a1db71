// A movie's handle on a native extension: synchronous calls by function name, and "status"
// events that the native side sends and that arrive on a later turn of the loop.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "flash/events/EventDispatcher.h"
#include "flash/external/NativeExtension.h"

namespace flash::external {

class ExtensionContext : public events::EventDispatcher {
public:
    // Makes the native side of a new context; may return none (no context of that type).
    using Factory = std::function<std::shared_ptr<NativeExtension>(const std::shared_ptr<ExtensionContext>& context,
                                                                   const std::u16string& contextType)>;
    // Where extensions come from: the desktop stand-in and test fakes register themselves here.
    static void registerExtension(std::u16string id, Factory factory);
    static void unregisterExtension(std::u16string_view id);

    // A context of the extension with that id, or none when no such extension is registered.
    static std::shared_ptr<ExtensionContext> createExtensionContext(std::u16string_view extensionID,
                                                                    std::u16string_view contextType = u"");

    explicit ExtensionContext(std::u16string extensionID) : id_(std::move(extensionID)) {}

    const std::u16string& extensionID() const { return id_; }
    // Calls the native function; what it throws reaches the caller. After dispose an
    // IllegalOperationError.
    Value call(std::u16string_view function, std::span<const Value> args = {});
    void dispose();
    bool disposed() const { return disposed_; }

    // For the native side: a "status" event with that code and level, sent on a later turn of
    // the loop (dropped when the context is gone or disposed by then).
    void dispatchStatusEventAsync(std::u16string code, std::u16string level);

private:
    std::u16string id_;
    std::shared_ptr<NativeExtension> native_;
    bool disposed_ = false;
};

}  // namespace flash::external
