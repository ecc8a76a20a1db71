// The name step of the two-step creation screen: its background clip, the name label, the field
// frame with the name field, the alert line, and the enter and back buttons; a guard keeps the
// trimmed name within twelve bytes.
#pragma once
#include <memory>
#include <string>

#include "com/jostrel/ui/core/Component.h"
#include "flash/core/Function.h"

namespace flash::events {
class Event;
}
namespace com::jostrel::ui::controls {
class IconButton;
}
namespace com::jostrel::ui::text {
class FilterFrameText;
}

namespace register_ {

class InputNameView : public com::jostrel::ui::core::Component {
public:
    // The enter handler gets the enter button's clicks and the name field's key-ups, the back
    // handler the back button's clicks; both are kept before init builds the parts.
    InputNameView(std::shared_ptr<flash::Function> enterGameHandler, std::shared_ptr<flash::Function> backHandler);
    ~InputNameView() override;

    void setAlertTxt(const std::u16string& value);
    std::u16string nickName() const;
    const std::shared_ptr<com::jostrel::ui::text::FilterFrameText>& inputTxt() const { return _inputTxt; }
    const std::shared_ptr<com::jostrel::ui::controls::IconButton>& enterGame() const { return _enterGame; }
    void setBtnEnable(bool value);
    void setOtherVisible(bool value);
    void dispose() override;

    // The parts, for tests and screenshots.
    const std::shared_ptr<flash::display::DisplayObject>& back() const { return _back; }
    const std::shared_ptr<flash::display::DisplayObject>& roleNameImg() const { return _roleNameImg; }
    const std::shared_ptr<flash::display::DisplayObject>& inputBack() const { return _inputBack; }
    const std::shared_ptr<com::jostrel::ui::text::FilterFrameText>& alertTxt() const { return _alertTxt; }
    const std::shared_ptr<com::jostrel::ui::controls::IconButton>& backBtn() const { return _backBtn; }

protected:
    void init() override;

private:
    void listen(bool on);
    void __onTxtChange(flash::events::Event& event);

    std::shared_ptr<flash::Function> _enterGameHandler;
    std::shared_ptr<flash::Function> _backHandler;
    std::shared_ptr<flash::display::DisplayObject> _back;
    std::shared_ptr<flash::display::DisplayObject> _roleNameImg;
    std::shared_ptr<flash::display::DisplayObject> _inputBack;
    std::shared_ptr<com::jostrel::ui::text::FilterFrameText> _inputTxt;
    std::shared_ptr<com::jostrel::ui::text::FilterFrameText> _alertTxt;
    std::shared_ptr<com::jostrel::ui::controls::IconButton> _enterGame;
    std::shared_ptr<com::jostrel::ui::controls::IconButton> _backBtn;
    std::u16string _txtChange;
    bool _listening = false;
};

}  // namespace register_
