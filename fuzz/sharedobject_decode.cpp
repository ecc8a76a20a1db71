// Local-store files read back from disk: the decoder of our own format on outside bytes.
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "flash/core/Array.h"
#include "flash/net/SharedObjectCodec.h"

namespace {
// A store may hold cycles, which keep themselves alive: empty every object reached.
void breakCycles(const std::shared_ptr<flash::Object>& root) {
    std::vector<std::shared_ptr<flash::Object>> todo{root}, all;
    std::unordered_set<flash::Object*> seen{root.get()};
    while (!todo.empty()) {
        auto o = todo.back();
        todo.pop_back();
        all.push_back(o);
        std::vector<flash::Value> values;
        for (const auto& [name, v] : o->dynamicProperties()) values.push_back(v);
        if (auto* a = dynamic_cast<flash::Array*>(o.get())) values.insert(values.end(), a->items().begin(), a->items().end());
        for (const auto& v : values)
            if (auto child = v.toObject(); child && seen.insert(child.get()).second) todo.push_back(child);
    }
    for (auto& o : all) {
        o->clearDynamic();
        if (auto* a = dynamic_cast<flash::Array*>(o.get())) a->items().clear();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto decoded = flash::net::SharedObjectCodec::decode(std::span(data, size));
    if (!decoded) return 0;
    // What was read writes again.
    flash::net::SharedObjectCodec::encode(*decoded);
    breakCycles(decoded);
    return 0;
}
