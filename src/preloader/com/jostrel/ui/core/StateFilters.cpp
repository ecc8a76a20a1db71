/*
 * Turns a state number into an index and collects that entry's filters. Nothing and an empty list
 * differ: callers leave filters alone on the first and clear them on the second.
 */
#include "com/jostrel/ui/core/StateFilters.h"

namespace com::jostrel::ui::core {

std::optional<FilterList> stateFilters(const std::shared_ptr<flash::Array>& lists, int32_t frameIndex) {
    // With three entries, state 3 reads index 2, while 0 and 4 give nothing.
    if (!lists || frameIndex < 1 || static_cast<uint32_t>(frameIndex) > lists->length()) return std::nullopt;
    FilterList filters;
    auto entry = lists->get(static_cast<uint32_t>(frameIndex - 1)).as<flash::Array>();
    if (!entry) return filters;
    for (const auto& item : entry->items())
        if (auto filter = item.as<flash::filters::BitmapFilter>()) filters.push_back(std::move(filter));
    return filters;
}

}  // namespace com::jostrel::ui::core
