// Where a gradient glow or bevel is drawn: inside, outside or over the whole object.
#pragma once
#include <string>

namespace flash::filters {

struct BitmapFilterType {
    inline static const std::u16string INNER = u"inner";
    inline static const std::u16string OUTER = u"outer";
    inline static const std::u16string FULL = u"full";
};

}  // namespace flash::filters
