/*
 * Builds a text field on a dark bordered box and refills it when the tip's data is set. The
 * registration at the end publishes the class and its accessors under runtime names, so that a
 * caller that looks the class up by name ends in the same setters as one that uses the C++
 * interface.
 */
#include "standin/client/kavor/view/tips/OneLineTip.h"

#include "flash/core/Registration.h"
#include "flash/text/TextFieldAutoSize.h"
#include "flash/text/TextFormat.h"
#include "standin/client/ClientModule.h"

namespace kavor::view::tips {

using flash::Value;

void OneLineTip::initialize() {
    Sprite::initialize();
    // A tip never takes the pointer from the display it describes.
    setMouseEnabled(false);
    setMouseChildren(false);
    text_ = flash::create<flash::text::TextField>();
    text_->setDefaultTextFormat(flash::create<flash::text::TextFormat>(Value(u"DejaVu Sans"), Value(12), Value(0xFFFFFFu)));
    text_->setAutoSize(flash::text::TextFieldAutoSize::LEFT);
    text_->setWordWrap(false);
    text_->setMultiline(false);
    text_->setSelectable(false);
    text_->setBackground(true);
    text_->setBackgroundColor(0x1A1A1A);
    text_->setBorder(true);
    text_->setBorderColor(0x8C7A4A);
    addChild(text_);
}

// Null or undefined data gives an empty line; the value itself is kept as it came for tipData() to
// return. The field must exist by now, so initialize() has to run first.
void OneLineTip::setTipData(const Value& value) {
    data_ = value;
    // The field sizes itself to the text at once, and the view's size is the field's.
    text_->setText(value.isNullish() ? std::u16string() : value.toString());
}

const auto registration =
    flash::Registration<OneLineTip>(u"kavor.view.tips.OneLineTip", u"flash.display.Sprite", standin::ClientModule::LIBRARY)
        .accessor(u"tipData", &OneLineTip::tipData, &OneLineTip::setTipData)
        .accessor(u"isFollowMouse", &OneLineTip::isFollowMouse, &OneLineTip::setIsFollowMouse)
        .accessor(u"isSingleToneTip", &OneLineTip::isSingleToneTip, &OneLineTip::setIsSingleToneTip)
        .setter(u"direction", &OneLineTip::setDirection);

}  // namespace kavor::view::tips
