// The stand-in doctor and notice frames of the module "18.png": a panel of the module's art with a
// minimise button that sends "min" and a close button that disposes the frame.
#pragma once
#include <memory>
#include <string>

#include "com/jostrel/ui/core/Component.h"

namespace flash::display {
class MovieClip;
}
namespace flash::events {
class MouseEvent;
}

namespace standin::frames {

// The native library that holds the module's code.
inline constexpr const char* LIBRARY = "standin-frames";

class FrameView : public com::jostrel::ui::core::Component {
public:
    inline static const std::u16string MIN = u"min";

    const std::u16string& panelClass() const { return panelClass_; }
    void setPanelClass(const std::u16string& value);
    // The text of the panel's body.
    std::u16string body() const;
    void setBody(const std::u16string& text);
    const std::shared_ptr<flash::display::MovieClip>& panel() const { return panel_; }
    void dispose() override;

protected:
    void addChildren() override;
    // Called once the panel is there.
    virtual void panelMade() {}

private:
    void __onMinClick(flash::events::MouseEvent& event);
    void __onCloseClick(flash::events::MouseEvent& event);
    std::shared_ptr<flash::display::DisplayObject> button(const char16_t* name) const;

    std::u16string panelClass_;
    std::shared_ptr<flash::display::MovieClip> panel_;
};

}  // namespace standin::frames
