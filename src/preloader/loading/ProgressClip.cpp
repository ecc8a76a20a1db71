/*
 * Writes progress figures into a loading clip that the caller owns. A call finds its bar and text
 * by name, moves the bar to a frame and rewrites the text; nothing is remembered between calls. A
 * clip without one of the text fields is accepted, and that text is skipped.
 */
#include "loading/ProgressClip.h"

#include "flash/core/NumberText.h"
#include "flash/display/MovieClip.h"
#include "flash/text/TextField.h"
#include "loading/LoadingArt.h"

namespace loading {

using flash::display::DisplayObjectContainer;
using flash::display::MovieClip;
using flash::text::TextField;

namespace {

void showBar(DisplayObjectContainer& clip, std::u16string_view bar, int32_t frame) {
    auto holder = LoadingArt::child<DisplayObjectContainer>(&clip, bar);
    LoadingArt::stopAt(LoadingArt::child<MovieClip>(holder.get(), u"pro").get(), frame);
}

void showText(DisplayObjectContainer& clip, std::u16string_view name, const std::u16string& text) {
    if (auto field = LoadingArt::child<TextField>(&clip, name)) field->setText(text);
}

// With before "(" and after "%)", the number 42 gives "(42%)".
std::u16string line(const edition::ProgressText& text, int32_t number) {
    return text.before + flash::numberToString(number) + text.after;
}

}  // namespace

void ProgressClip::quietTexts(DisplayObjectContainer& clip) {
    for (const auto* name : {u"loadPro", u"childLoadPro"}) {
        auto field = LoadingArt::child<TextField>(&clip, name);
        if (!field) continue;
        field->setSelectable(false);
        field->setMouseEnabled(false);
        field->setMouseWheelEnabled(false);
    }
}

void ProgressClip::setTotal(DisplayObjectContainer& clip, int32_t value, const edition::ProgressTexts& texts) {
    showBar(clip, u"progressBarMc", value);
    showText(clip, u"loadPro", line(texts.total, value));
}

void ProgressClip::setItem(DisplayObjectContainer& clip, double pro, const flash::Value& proName,
                           const edition::ProgressTexts& texts) {
    // Bar and text share this one whole number, so they cannot disagree by a rounding step.
    const int32_t q = itemPercent(pro);
    showBar(clip, u"childProgressBarMc", q);
    const std::u16string label = proName.isNullish() ? u"" : proName.toString();
    showText(clip, u"childLoadPro", label + line(texts.item, q));
}

int32_t ProgressClip::itemPercent(double pro) {
    // The fraction is dropped, not rounded: 0.756 gives 75, and 0.29 gives 28 because the product
    // is just under 29 in binary floating point.
    return flash::toInt32(pro * 100);
}

}  // namespace loading
