/*
 * Adds a label to the base button and lets an inner rectangle place it and, with auto size on,
 * size the button around it. The setters store a value and report a changed property;
 * onProppertiesUpdate then writes the text, measures the label and adjusts the background. The
 * button owns its label and disposes of it when it is replaced or when the button goes.
 */
#include "com/jostrel/ui/controls/AbstractTextButton.h"

#include "com/jostrel/geom/InnerRectangle.h"
#include "com/jostrel/ui/core/StyleObjects.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "com/jostrel/utils/DisplayUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "flash/core/Registration.h"

namespace com::jostrel::ui::controls {

using flash::Value;
using flash::display::DisplayObject;
using geom::InnerRectangle;

// Gives layout a rectangle to work with before a rectangle string is set, as onProppertiesUpdate
// uses it without a null test.
AbstractTextButton::AbstractTextButton() : _backgoundInnerRect(flash::create<InnerRectangle>(0, 0, 0, 0, -1)) {}
AbstractTextButton::~AbstractTextButton() = default;

void AbstractTextButton::setText(const std::u16string& value) {
    if (value == _text) return;
    _text = value;
    onPropertiesChanged(P_text);
}

void AbstractTextButton::setTextStyle(const std::u16string& value) {
    if (value == _textStyle) return;
    _textStyle = value;
    setTextField(core::displayFromStyle(value));
}

void AbstractTextButton::setTextField(const std::shared_ptr<DisplayObject>& value) {
    if (value == _textField) return;
    utils::ObjectUtils::disposeObject(Value(_textField));
    _textField = value;
    onPropertiesChanged(P_textField);
}

void AbstractTextButton::setBackgoundInnerRectString(const std::u16string& value) {
    if (value == _backgoundInnerRectString) return;
    _backgoundInnerRectString = value;
    // "left,right,top,bottom,mode" are the rectangle's constructor arguments.
    _backgoundInnerRect = core::instanceFromList<InnerRectangle>(utils::ClassUtils::INNERRECTANGLE, value);
    onPropertiesChanged(P_backOuterRect);
}

void AbstractTextButton::addChildren() {
    // The base adds the background first, so the label is drawn above it.
    BaseButton::addChildren();
    if (_textField) addChild(_textField);
}

void AbstractTextButton::onProppertiesUpdate() {
    BaseButton::onProppertiesUpdate();
    if (!_textField) return;
    // The text goes in before the size is read, because the automatic size below depends on the
    // label's new width and height.
    _textField->setProperty(enableHtml ? u"htmlText" : u"text", Value(_text));
    if (_autoSizeAble) {
        const auto box = _backgoundInnerRect->innerRect(static_cast<int32_t>(_textField->width()),
                                                        static_cast<int32_t>(_textField->height()));
        _width = box.width;
        _height = box.height;
    }
    _textField->setProperty(u"x", _backgoundInnerRect->para1);
    _textField->setProperty(u"y", _backgoundInnerRect->para3);
    // The base update ran before the label was measured, so the background has to take the final
    // size here.
    if (_back) {
        _back->setWidth(_width);
        _back->setHeight(_height);
    }
}

void AbstractTextButton::setFrame(int32_t frameIndex) {
    BaseButton::setFrame(frameIndex);
    // The base update ends with a call to this override, so a replaced label also receives the
    // current state.
    if (textFrameChange) utils::DisplayUtils::setFrame(_textField, frameIndex);
}

void AbstractTextButton::dispose() {
    // The field is already null while the label is being disposed of, so nothing reaches it
    // through the button.
    utils::ObjectUtils::disposeObject(Value(std::exchange(_textField, nullptr)));
    BaseButton::dispose();
}

namespace {
using T = AbstractTextButton;
const auto registration =
    flash::Registration<T>(u"com.jostrel.ui.controls.AbstractTextButton", u"com.jostrel.ui.controls.BaseButton", "preloader")
        .staticField(u"P_backOuterRect", &T::P_backOuterRect)
        .staticField(u"P_text", &T::P_text)
        .staticField(u"P_textField", &T::P_textField)
        .field(u"enableHtml", &T::enableHtml)
        .field(u"textFrameChange", &T::textFrameChange)
        .accessor(u"text", &T::text, &T::setText)
        .accessor(u"textStyle", &T::textStyle, &T::setTextStyle)
        .accessor(u"textField", &T::textField, &T::setTextField)
        .accessor(u"backgoundInnerRectString", &T::backgoundInnerRectString, &T::setBackgoundInnerRectString)
        .method(u"setFrame", &T::setFrame)
        .method(u"dispose", &T::dispose);
}  // namespace

}  // namespace com::jostrel::ui::controls
