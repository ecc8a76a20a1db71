/*
 * Calls functions that the host app has put by name on the prototype of the runtime's
 * flash.display.Loader, with the given object as receiver; isMissing and heldBytes both go through
 * call and reduce its optional answer to a flag or to bytes.
 */
#include "com/jostrel/loaderii/HostHooks.h"

#include <exception>
#include <vector>

#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"

namespace com::jostrel::loaderii {

std::optional<flash::Value> HostHooks::call(flash::Object& caller, std::u16string_view name,
                                            std::initializer_list<flash::Value> args) {
    const auto loaderClass = flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"flash.display.Loader");
    const flash::PrototypeFn* hook = loaderClass ? loaderClass->findPrototypeFunction(name) : nullptr;
    // No class, no entry under that name and an empty function all end here, before anything is
    // called.
    if (!hook || !*hook) return std::nullopt;
    // Loading never depends on the host: whatever a hook throws is dropped with its answer.
    try {
        const std::vector<flash::Value> list(args);
        return (*hook)(caller, list);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool HostHooks::isMissing(flash::Object& caller, const std::u16string& address) {
    const auto answer = call(caller, u"__isMissing", {flash::Value(address)});
    // No answer reads as false, so an address counts as missing only when a hook says so.
    return answer && answer->toBoolean();
}

std::shared_ptr<flash::utils::ByteArray> HostHooks::heldBytes(flash::Object& caller, std::u16string_view hook,
                                                              const std::u16string& key) {
    const auto answer = call(caller, hook, {flash::Value(key)});
    auto bytes = answer ? answer->as<flash::utils::ByteArray>() : nullptr;
    // An array of length 0 becomes null, so a non-null result has at least one byte.
    return bytes && bytes->length() > 0 ? bytes : nullptr;
}

}  // namespace com::jostrel::loaderii
