// The filters of one visual state in a per-state filter list, as the images, buttons and per-state
// text fields show them.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "flash/core/Array.h"
#include "flash/filters/BitmapFilter.h"

namespace com::jostrel::ui::core {

using FilterList = std::vector<std::shared_ptr<flash::filters::BitmapFilter>>;

// Nothing when there is no list or the state (counted from 1) lies outside it; no filters for a
// "null" entry. A name without a set left an empty place in its entry, which shows nothing.
std::optional<FilterList> stateFilters(const std::shared_ptr<flash::Array>& lists, int32_t frameIndex);

}  // namespace com::jostrel::ui::core
