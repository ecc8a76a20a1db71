// A display object that carries a tip: what the tip manager reads to show and place it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "com/jostrel/ui/core/IDisplayObject.h"
#include "flash/core/Value.h"
#include "flash/geom/Point.h"

namespace com::jostrel::ui::core {

class ITipedDisplay : public IDisplayObject {
public:
    virtual std::u16string tipStyle() const = 0;
    virtual flash::Value tipData() const = 0;  // no tip while it tests false
    virtual std::u16string tipDirctions() const = 0;
    virtual int32_t tipGapV() const = 0;
    virtual int32_t tipGapH() const = 0;
    virtual void setTipStyle(const std::u16string& value) = 0;
    virtual void setTipData(const flash::Value& value) = 0;
    virtual void setTipDirctions(const std::u16string& value) = 0;
    virtual void setTipGapV(int32_t value) = 0;
    virtual void setTipGapH(int32_t value) = 0;
    virtual void setIsFollowMouse(bool value) = 0;
    virtual bool isFollowMouse() const = 0;
    virtual std::shared_ptr<flash::geom::Point> startPoint() const = 0;
    virtual void setStartPoint(const std::shared_ptr<flash::geom::Point>& value) = 0;
};

}  // namespace com::jostrel::ui::core
