/*
 * Turns numbers and positions into attribute text and supplies the filter entries that style
 * documents refer to by name.
 */
#include "register/StyleDocument.h"

#include "flash/core/NumberText.h"

namespace register_ {

// One filter name per button frame, in frame order; the pressed frame goes back to the unchanged
// colours of the normal one.
const std::u16string StyleDocument::FRAME_FILTERS = u"core.DefaultFilter,core.LightFilter,core.DefaultFilter,core.GrayFilter";

std::u16string StyleDocument::number(double value) {
    return flash::numberToString(value);
}

// Begins with a space, so it can be appended straight after another attribute.
std::u16string StyleDocument::place(double x, double y) {
    return u" x='" + number(x) + u"' y='" + number(y) + u"'";
}

std::u16string StyleDocument::coreFilterSets() {
    // The args are four rows of five, for red, green, blue and alpha; the fifth number is added to
    // the channel. LightFilter thus turns 100 into 125, and DarkFilter turns it into 0.8 * 100 +
    // 6.1 = 86.1.
    const auto matrix = [](const char16_t* stylename, const char16_t* args) {
        return u"<set type='flash.filters.ColorMatrixFilter' stylename='" + std::u16string(stylename) + u"' args='" + args + u"'/>";
    };
    return u"<set type='flash.filters.GlowFilter' stylename='core.normal_f' args='0x000000,1,5,5,3'/>" +
           matrix(u"core.DefaultFilter", u"1,0,0,0,0,0,1,0,0,0,0,0,1,0,0,0,0,0,1,0") +
           matrix(u"core.LightFilter", u"1,0,0,0,25,0,1,0,0,25,0,0,1,0,25,0,0,0,1,0") +
           matrix(u"core.GrayFilter", u"0.3,0.59,0.11,0,0,0.3,0.59,0.11,0,0,0.3,0.59,0.11,0,0,0,0,0,1,0") +
           matrix(u"core.DarkGrayFilter", u"0.1,0.59,0.11,0,0,0.1,0.59,0.11,0,0,0.1,0.59,0.11,0,0,0,0,0,1,0") +
           matrix(u"core.DarkFilter", u"0.8,0,0,0,6.1,0,0.8,0,0,6.1,0,0,0.8,0,6.1,0,0,0,1,0");
}

}  // namespace register_
