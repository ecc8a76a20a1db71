// The host app's hooks on the runtime's movie-loader class, as the loaders reach them: looked up
// by name at every use, and a hook that is absent or fails when called counts as no hook.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "flash/core/Object.h"
#include "flash/utils/ByteArray.h"

namespace com::jostrel::loaderii {

class HostHooks {
public:
    HostHooks() = delete;

    // The hook's answer, or nothing when the host has no such hook or it failed.
    static std::optional<flash::Value> call(flash::Object& caller, std::u16string_view name,
                                            std::initializer_list<flash::Value> args);
    // A report whose answer nobody reads.
    static void report(flash::Object& caller, std::u16string_view name, std::initializer_list<flash::Value> args) {
        (void)call(caller, name, args);
    }

    static bool isMissing(flash::Object& caller, const std::u16string& address);
    // "__cacheGet" or "__softGet": the bytes the host holds, none unless non-empty.
    static std::shared_ptr<flash::utils::ByteArray> heldBytes(flash::Object& caller, std::u16string_view hook,
                                                              const std::u16string& key);
};

}  // namespace com::jostrel::loaderii
