// A text button with an icon, centred on the background or placed by its own inner rectangle.
#pragma once
#include <memory>
#include <string>

#include "com/jostrel/ui/controls/AbstractTextButton.h"

namespace com::jostrel::ui::controls {

// Relies on Component's change cycle for the icon and its rectangle. An icon passed in belongs to
// the button, which disposes it when it is replaced or when the button itself is disposed.
class IconButton : public AbstractTextButton {
public:
    inline static const std::u16string P_icon = u"icon";
    inline static const std::u16string P_iconInnerRect = u"iconInnerRect";

    IconButton();
    ~IconButton() override;

    const std::u16string& iconStyle() const { return _iconStyle; }
    void setIconStyle(const std::u16string& value);
    const std::shared_ptr<flash::display::DisplayObject>& icon() const { return _icon; }
    // The same pointer again is ignored; a new one disposes the old icon and requests a redraw.
    void setIcon(const std::shared_ptr<flash::display::DisplayObject>& value);
    const std::u16string& iconInnerRectString() const { return _iconInnerRectString; }
    void setIconInnerRectString(const std::u16string& value);
    // These three place the icon at once, without a draw.
    bool autoCenter() const { return _autoCenter; }
    void setAutoCenter(bool value);
    double offSetX() const { return _offSetX; }
    void setOffSetX(double value);
    double offSetY() const { return _offSetY; }
    void setOffSetY(double value);

    void setFrame(int32_t frameIndex) override;
    void dispose() override;

    // Read at each setFrame call: changing it does not itself move the icon to another frame.
    bool iconFrameChange = true;

protected:
    void addChildren() override;
    void onProppertiesUpdate() override;
    virtual void updataOtherPropperties();
    // Works only for a Bitmap icon over a background of positive size; otherwise the icon stays
    // put.
    virtual void autoDisplayCenter();
    virtual void updateIconPos();

    std::shared_ptr<flash::display::DisplayObject> _icon;
    std::shared_ptr<geom::InnerRectangle> _iconInnerRect;
    std::u16string _iconInnerRectString;
    std::u16string _iconStyle;
    // No initialiser here: the constructor takes the value from the running edition's settings.
    bool _autoCenter;
    double _offSetX = 0;
    double _offSetY = 0;
};

}  // namespace com::jostrel::ui::controls
