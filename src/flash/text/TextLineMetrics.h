// The measures of one laid-out line of a text field.
#pragma once
#include "flash/core/Object.h"

namespace flash::text {

class TextLineMetrics : public Object {
public:
    TextLineMetrics(double x = 0, double width = 0, double height = 0, double ascent = 0, double descent = 0,
                    double leading = 0)
        : x(x), width(width), height(height), ascent(ascent), descent(descent), leading(leading) {}
    double x, width, height, ascent, descent, leading;
};

}  // namespace flash::text
