// A button with a label: a display made from its text style (normally a per-state text field)
// that shows the button's text, placed by an inner rectangle that can also size the button.
#pragma once
#include <memory>
#include <string>

#include "com/jostrel/ui/controls/BaseButton.h"

namespace com::jostrel::geom {
class InnerRectangle;
}

namespace com::jostrel::ui::controls {

class AbstractTextButton : public BaseButton {
public:
    inline static const std::u16string P_backOuterRect = u"backOuterRect";
    inline static const std::u16string P_text = u"text";
    inline static const std::u16string P_textField = u"textField";

    AbstractTextButton();
    ~AbstractTextButton() override;

    const std::u16string& text() const { return _text; }
    void setText(const std::u16string& value);
    const std::u16string& textStyle() const { return _textStyle; }
    void setTextStyle(const std::u16string& value);
    const std::shared_ptr<flash::display::DisplayObject>& textField() const { return _textField; }
    void setTextField(const std::shared_ptr<flash::display::DisplayObject>& value);
    const std::u16string& backgoundInnerRectString() const { return _backgoundInnerRectString; }
    void setBackgoundInnerRectString(const std::u16string& value);

    void setFrame(int32_t frameIndex) override;
    void dispose() override;

    bool enableHtml = false;
    bool textFrameChange = true;

protected:
    void addChildren() override;
    void onProppertiesUpdate() override;

    std::u16string _backgoundInnerRectString;
    std::u16string _text;
    std::shared_ptr<flash::display::DisplayObject> _textField;
    std::u16string _textStyle;
    std::shared_ptr<geom::InnerRectangle> _backgoundInnerRect;
};

}  // namespace com::jostrel::ui::controls
