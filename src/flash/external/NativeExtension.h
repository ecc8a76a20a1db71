// The native side of an extension context: what the desktop stand-in and test fakes implement
// and register under their extension id (see ExtensionContext::registerExtension).
#pragma once
#include <span>
#include <string_view>

#include "flash/core/Value.h"

namespace flash::external {

class NativeExtension {
public:
    virtual ~NativeExtension() = default;
    // One function of the extension, called synchronously by ExtensionContext::call; may throw.
    virtual Value call(std::u16string_view function, std::span<const Value> args) = 0;
    // The context was disposed: no more calls come.
    virtual void dispose() {}
};

}  // namespace flash::external
