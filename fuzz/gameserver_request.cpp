// Hostile request paths and Cookie headers against the stand-in server's own parsing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "gameserver/ServedRoot.h"
#include "gameserver/SessionStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (const auto relative = gameserver::ServedRoot::safeRelative(input)) {
        // Whatever was accepted must stay below the root it is joined to.
        if (relative->is_absolute()) std::abort();
        for (const auto& part : *relative)
            if (part == ".." || part == "." || part.empty()) std::abort();
    }
    if (const auto value = gameserver::SessionStore::cookieValue(input, "vsid")) {
        if (value->data() < input.data() || value->data() + value->size() > input.data() + input.size()) std::abort();
    }
    return 0;
}
