/*
 * Adds an owned icon to a text button and keeps it placed as the button changes. The setters for
 * the icon and its inner rectangle mark a change key, and the redraw places the icon first and
 * then adds it above what the base class added. The centring switch and the offsets skip that
 * cycle and call the placement step directly. Placement takes one of two ways: centring on the
 * background for bitmaps, or layout by the inner rectangle within the button's logical size.
 */
#include "com/jostrel/ui/controls/IconButton.h"

#include "com/jostrel/geom/InnerRectangle.h"
#include "com/jostrel/ui/core/StyleObjects.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "com/jostrel/utils/DisplayUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"
#include "flash/display/Bitmap.h"

namespace com::jostrel::ui::controls {

using flash::Value;
using flash::display::DisplayObject;

// The running edition supplies the starting mode. It is set in the constructor, so it is ready
// before any placement step reads it.
IconButton::IconButton() : _autoCenter(edition::controls().iconAutoCenter) {}
IconButton::~IconButton() = default;

// The comparison is with the last style text, not the current icon. setIcon leaves _iconStyle
// alone, so after a direct setIcon call, setting the same style again does not bring the styled
// icon back.
void IconButton::setIconStyle(const std::u16string& value) {
    if (value == _iconStyle) return;
    _iconStyle = value;
    setIcon(core::displayFromStyle(value));
}

// The button owns its icon: the old one is disposed here, so a caller must not go on using it. The
// equality check keeps the button from disposing the very object it is being given. Null removes
// the icon, and the layout steps and addChildren skip it.
void IconButton::setIcon(const std::shared_ptr<DisplayObject>& value) {
    if (value == _icon) return;
    utils::ObjectUtils::disposeObject(Value(_icon));
    _icon = value;
    onPropertiesChanged(P_icon);
}

void IconButton::setIconInnerRectString(const std::u16string& value) {
    if (value == _iconInnerRectString) return;
    _iconInnerRectString = value;
    _iconInnerRect = core::instanceFromList<geom::InnerRectangle>(utils::ClassUtils::INNERRECTANGLE, value);
    onPropertiesChanged(P_iconInnerRect);
}

// Switching centring off without an inner rectangle leaves the icon where it was, since
// updateIconPos then returns early.
void IconButton::setAutoCenter(bool value) {
    _autoCenter = value;
    updataOtherPropperties();
}

// Only autoDisplayCenter reads the offsets, so they do not shift an icon placed by its inner
// rectangle.
void IconButton::setOffSetX(double value) {
    _offSetX = value;
    updataOtherPropperties();
}

void IconButton::setOffSetY(double value) {
    _offSetY = value;
    updataOtherPropperties();
}

// The icon goes in after the base children and so lies above them. Adding a child again moves it
// to the top, which restores this order on each redraw.
void IconButton::addChildren() {
    AbstractTextButton::addChildren();
    if (_icon) addChild(_icon);
}

// The base update goes first, so whatever it does to the background is done before centring
// measures it. Changes to other keys, such as the tip settings, leave the icon in place.
void IconButton::onProppertiesUpdate() {
    AbstractTextButton::onProppertiesUpdate();
    if (hasChangedKey(P_width) || hasChangedKey(P_height) || hasChangedKey(P_iconInnerRect) || hasChangedKey(P_icon))
        updataOtherPropperties();
}

void IconButton::updataOtherPropperties() {
    if (_autoCenter)
        autoDisplayCenter();
    else
        updateIconPos();
}

void IconButton::autoDisplayCenter() {
    if (!_back || !_icon) return;
    // Only a bitmap is centred: another icon keeps its place.
    if (!dynamic_cast<flash::display::Bitmap*>(_icon.get())) return;
    const double w = _back->width(), h = _back->height();
    // Written as a negated test so that a NaN size is turned away along with zero and negative
    // ones.
    if (!(w > 0 && h > 0)) return;
    // The scale goes back to 1 before the icon is measured, because width and height include it.
    _icon->setScaleX(1);
    _icon->setScaleY(1);
    _back->setX(0);
    _back->setY(0);
    // A 100 by 40 background with a 20 by 20 icon and offsets 0 and 2 gives x = 40 and y = 10 + 2
    // = 12. An icon wider than the background gets a negative x and sticks out evenly on both
    // sides.
    _icon->setX((w - _icon->width()) / 2 + _offSetX);
    _icon->setY((h - _icon->height()) / 2 + _offSetY);
}

void IconButton::updateIconPos() {
    if (!_icon || !_iconInnerRect) return;
    // The casts drop any fraction: a logical width of 50.9 is laid out as 50.
    utils::DisplayUtils::layoutDisplayWithInnerRect(_icon, _iconInnerRect, static_cast<int32_t>(_width),
                                                    static_cast<int32_t>(_height));
}

// With iconFrameChange false, the button changes frame while the icon keeps its own.
void IconButton::setFrame(int32_t frameIndex) {
    AbstractTextButton::setFrame(frameIndex);
    if (iconFrameChange) utils::DisplayUtils::setFrame(_icon, frameIndex);
}

// The field is emptied before the icon is disposed, so code that runs during disposal finds no
// icon here. The base dispose then deals with the remaining children.
void IconButton::dispose() {
    utils::ObjectUtils::disposeObject(Value(std::exchange(_icon, nullptr)));
    AbstractTextButton::dispose();
}

namespace {
using I = IconButton;
// A static object, so the class is registered during static initialisation. The texts are the
// names used for access by name and must stay as callers spell them.
const auto registration =
    flash::Registration<I>(u"com.jostrel.ui.controls.IconButton", u"com.jostrel.ui.controls.AbstractTextButton", "preloader")
        .staticField(u"P_icon", &I::P_icon)
        .staticField(u"P_iconInnerRect", &I::P_iconInnerRect)
        .field(u"iconFrameChange", &I::iconFrameChange)
        .accessor(u"iconStyle", &I::iconStyle, &I::setIconStyle)
        .accessor(u"icon", &I::icon, &I::setIcon)
        .accessor(u"iconInnerRectString", &I::iconInnerRectString, &I::setIconInnerRectString)
        .accessor(u"autoCenter", &I::autoCenter, &I::setAutoCenter)
        .accessor(u"offSetX", &I::offSetX, &I::setOffSetX)
        .accessor(u"offSetY", &I::offSetY, &I::setOffSetY)
        .method(u"setFrame", &I::setFrame)
        .method(u"dispose", &I::dispose);
}  // namespace

}  // namespace com::jostrel::ui::controls
