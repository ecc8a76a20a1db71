// The runtime's filter objects for a placement's filter list, as the timeline gives them to the object.
#pragma once
#include <memory>
#include <span>
#include <vector>

#include "flash/filters/BitmapFilter.h"
#include "flash/swf/FilterList.h"

namespace flash::swf {

std::vector<std::shared_ptr<filters::BitmapFilter>> placedFilters(const std::vector<FilterRecord>& records);
// From the list's bytes; a list that cannot be read gives none.
std::vector<std::shared_ptr<filters::BitmapFilter>> placedFilters(std::span<const uint8_t> list);

}  // namespace flash::swf
