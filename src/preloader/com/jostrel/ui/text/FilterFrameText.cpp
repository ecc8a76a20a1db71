/*
 * Keeps a text field's filters, format and size in step with a numbered state and with its text. A
 * new filter string or format style rebuilds the matching per-state list and applies state 1,
 * while a new text is fitted, may grow the field and then gets the current state's look again. The
 * recorded width and height are those passed to the setters, growth included. The registration at
 * the end exposes the members by name, and there a text value passes a null check first.
 */
#include "com/jostrel/ui/text/FilterFrameText.h"

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentModel.h"
#include "com/jostrel/ui/core/StateFilters.h"
#include "edition/AbsentMember.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/Stage.h"
#include "flash/text/TextFieldAutoSize.h"
#include "flash/text/TextFormat.h"

namespace com::jostrel::ui::text {

using flash::Value;
using flash::text::TextField;
using flash::text::TextFormat;

FilterFrameText::FilterFrameText() {
    setAutoSize(flash::text::TextFieldAutoSize::LEFT);
    setMouseEnabled(false);
}

void FilterFrameText::setFilterString(const std::u16string& value) {
    // An equal string returns here, so it neither rebuilds the filters nor moves the field back to
    // state 1.
    if (value == _filterString) return;
    _filterString = value;
    setFrameFilters(ComponentFactory::Instance()->creatFrameFilters(value));
    setFrame(1);
}

void FilterFrameText::setFrameFilters(const std::shared_ptr<flash::Array>& value) {
    // Only stores the list; the filters on the field change at the next setFrame.
    _frameFilter = value;
}

void FilterFrameText::setTextFormatStyle(const std::u16string& value) {
    if (value == _textFormatStyle) return;
    _textFormatStyle = value;
    _frameTextFormat.clear();
    auto model = ComponentFactory::Instance()->model();
    // A name that yields no TextFormat still takes a slot, as null, so the formats after it keep
    // their state numbers.
    for (const auto& name : ComponentFactory::parasArgs(value))
        _frameTextFormat.push_back(std::dynamic_pointer_cast<TextFormat>(model->getSet(name)));
    setFrame(1);
}

void FilterFrameText::setFocus() {
    if (auto stage = toplevel::StageReferance::stage()) stage->setFocus(sharedAs<FilterFrameText>());
}

void FilterFrameText::setFrame(int32_t frameIndex) {
    _currentFrameIndex = frameIndex;
    if (auto filters = core::stateFilters(_frameFilter, frameIndex)) setFilters(*filters);
    // A state without a format, or whose set is missing, keeps the format shown.
    if (frameIndex < 1 || static_cast<size_t>(frameIndex) > _frameTextFormat.size()) return;
    // States count from 1 and the list from 0, so state 2 takes the format at index 1.
    if (const auto& format = _frameTextFormat[static_cast<size_t>(frameIndex - 1)]) setTextFormatAll(format);
}

void FilterFrameText::setTextFormatAll(const std::shared_ptr<TextFormat>& format) {
    TextField::setTextFormat(format);
    setDefaultTextFormat(format);
}

void FilterFrameText::setTextValue(const Value& value) {
    if (value.isNullish() && !edition::controls().frameTextNullBecomesEmpty) throw flash::errors::nullParameter(u"text");
    setText(value.isNullish() ? std::u16string() : value.toString());
}

void FilterFrameText::setText(const std::u16string& value) {
    if (edition::controls().frameTextSkipsSameText && value == text()) return;
    // The base setter is named in full, since a plain setText would call this method again.
    TextField::setText(value);
    fitText();
    // Gives a wrapping field its recorded width again after the text change. A recorded height
    // alone is not enough to get here.
    if ((_width > 0 || _height > 0) && wordWrap() && _width > 0) setWidth(_width);
    growToText();
    // Comes after the last text change, because setTextFormat covers only the characters already
    // present.
    setFrame(_currentFrameIndex);
}

void FilterFrameText::fitText() {
    if (!_isAutoFitLength || !(textWidth() + edition::controls().frameTextFitSlack > width())) return;
    // The point lies on the first line: a longer text keeps only the start of it.
    const int32_t cut = getCharIndexAtPoint(width() - FIT_MARGIN, 5);
    TextField::setText(cut < 0 ? std::u16string(u"...") : text().substr(0, static_cast<size_t>(cut)) + u"...");
}

void FilterFrameText::growToText() {
    if (!_autoDisplay || type() == u"input") return;
    // The flag makes this a single step: a text 120 wide in a field 100 wide sets the width to
    // 128, and no later text widens the field here.
    if (!_isHaveMaxWidth && !wordWrap() && !multiline() && textWidth() > width()) {
        setWidth(textWidth() + GROW_MARGIN);
        _isHaveMaxWidth = true;
    }
    if (!_isHaveMaxHeight && textHeight() > height()) {
        setHeight(textHeight() + GROW_MARGIN);
        _isHaveMaxHeight = true;
    }
}

void FilterFrameText::setWidth(double value) {
    // Growth in growToText passes through here too, so a grown width replaces the one given
    // before.
    _width = value;
    TextField::setWidth(value);
}

void FilterFrameText::setHeight(double value) {
    _height = value;
    TextField::setHeight(value);
}

void FilterFrameText::setType(const std::u16string& value) {
    if (value == u"input") setMouseEnabled(true);
    TextField::setType(value);
}

void FilterFrameText::dispose() {
    _frameTextFormat.clear();
    _frameFilter = nullptr;
    // The parent may hold the last reference, so this one keeps the field alive until _id has been
    // read below.
    auto keep = sharedAs<FilterFrameText>();
    if (auto* p = parent()) p->removeChild(keep);
    ComponentFactory::Instance()->removeComponent(_id);
}

void FilterFrameText::removeFromParent(bool dispose) {
    auto keep = sharedAs<FilterFrameText>();
    if (auto* p = parent()) p->removeChild(keep);
    // The field has left its parent by now, so dispose skips its own removal and goes on to the
    // factory.
    if (dispose) this->dispose();
}

namespace {
using F = FilterFrameText;
const auto registration =
    flash::Registration<F>(F::CLASS_NAME, u"flash.text.TextField", "preloader")
        .staticField(u"P_frameFilters", &F::P_frameFilters)
        .accessor(u"stylename", &F::stylename, &F::setStylename)
        .accessor(u"id", &F::id, &F::setId)
        .getter(u"totalFrame", &F::totalFrame)
        .setter(u"filterString", &F::setFilterString)
        .getter(u"idfilterString", &F::idfilterString)
        .setter(u"frameFilters", &F::setFrameFilters)
        .accessor(u"textFormatStyle", &F::textFormatStyle, &F::setTextFormatStyle)
        .setter(u"isAutoFitLength", &F::setIsAutoFitLength)
        .setter(u"autoDisplay", &F::setAutoDisplay)
        .accessor(u"text", &TextField::text, &F::setTextValue)
        .accessor(u"type", &TextField::type, &F::setType)
        .method(u"setFocus", &F::setFocus)
        .method(u"setFrame", &F::setFrame)
        .method(u"dispose", &F::dispose)
        .rawMethod(u"removeFromParent", [](F& field, std::span<const Value> args) -> Value {
            // The edition check comes before the argument count. An omitted argument counts as
            // false, so the field is removed but not disposed.
            edition::requireMember(edition::controls().frameTextHasRemoveFromParent, F::CLASS_NAME, u"removeFromParent");
            if (args.size() > 1) throw flash::errors::argumentCount(u"removeFromParent", 1, args.size());
            field.removeFromParent(!args.empty() && args[0].toBoolean());
            return {};
        });
}  // namespace

}  // namespace com::jostrel::ui::text
