// The client's one-line tip view: its data as one line of text on a dark box, sized to the text
// as soon as the data is set, so that the tip manager places it at its new size.
#pragma once
#include <cstdint>
#include <memory>

#include "com/jostrel/ui/tip/ITip.h"
#include "flash/display/Sprite.h"
#include "flash/text/TextField.h"

namespace kavor::view::tips {

class OneLineTip : public flash::display::Sprite, public com::jostrel::ui::tip::ITip {
public:
    std::shared_ptr<flash::display::DisplayObject> asDisplayObject() override { return sharedAs<DisplayObject>(); }
    flash::Value tipData() const override { return data_; }
    void setTipData(const flash::Value& value) override;
    void setIsFollowMouse(bool value) override { followMouse_ = value; }
    bool isFollowMouse() const override { return followMouse_; }
    void setIsSingleToneTip(bool value) override { singleTone_ = value; }
    bool isSingleToneTip() const override { return singleTone_; }
    void setDirection(int32_t value) override { direction_ = value; }

protected:
    void initialize() override;

private:
    std::shared_ptr<flash::text::TextField> text_;
    flash::Value data_;
    bool followMouse_ = false;
    bool singleTone_ = false;
    int32_t direction_ = 0;
};

}  // namespace kavor::view::tips
