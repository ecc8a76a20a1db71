// The six editions the app carries, found by id or by the code an edition movie names.
#pragma once
#include <array>
#include <string_view>

#include "edition/Edition.h"

namespace edition {

class Editions {
public:
    static const Edition& get(EditionId id);
    // None for an unknown code.
    static const Edition* byCode(std::u16string_view code);
    static const Edition& base() { return get(EditionId::PortugueseA); }
    static const std::array<const Edition*, 6>& all();
};

}  // namespace edition
