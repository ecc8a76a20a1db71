// A placement's filters from a description: {"filter": kind, ...} with the runtime filter's own
// property names and defaults, as records of the movie's filter list.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flash/swf/FilterList.h"

namespace swfkit {

std::vector<flash::swf::FilterRecord> filtersOf(const nlohmann::json& list, const std::string& where);

}  // namespace swfkit
