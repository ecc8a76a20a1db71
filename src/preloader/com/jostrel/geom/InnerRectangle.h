// A rectangle laid out inside (or around) an outer box by four whole numbers and a lock mode.
#pragma once
#include <cstdint>
#include <memory>

#include "flash/core/Object.h"
#include "flash/geom/Rectangle.h"

namespace com::jostrel::geom {

class InnerRectangle : public flash::Object {
public:
    // A para4 of -9999 with mode 0 is the three-number form "p1,p2,mode": para3 then names the mode.
    static constexpr int32_t NO_PARA4 = -9999;

    InnerRectangle(int32_t para1, int32_t para2, int32_t para3, int32_t para4 = NO_PARA4, int32_t lockDirection = 0);

    bool equals(const std::shared_ptr<InnerRectangle>& innerRect) const;
    // Reads the five fields afresh at every call; a new rectangle each time.
    std::shared_ptr<flash::geom::Rectangle> getInnerRect(int32_t outerWidth, int32_t outerHeight) const;
    flash::geom::Rect innerRect(int32_t outerWidth, int32_t outerHeight) const;

    int32_t lockDirection = 0;
    int32_t para1 = 0;
    int32_t para2 = 0;
    int32_t para3 = 0;
    int32_t para4 = 0;
};

}  // namespace com::jostrel::geom
