/*
 * Builds an image's display by constructing the linked library class at the image's size and
 * wrapping the resulting pixel buffer in a nine-slice bitmap. The class is looked up by name
 * through ClassUtils, so the source domain there must be set before the first reset.
 */
#include "com/jostrel/ui/image/ScaleBitmapImage.h"

#include "com/jostrel/utils/ClassUtils.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/NineSliceBitmap.h"

namespace com::jostrel::ui::image {

using flash::Value;

void ScaleBitmapImage::resetDisplay() {
    dropDisplay();
    // The logical size so far (0 while unset) is the pixel buffer's constructor arguments.
    const Value size[] = {Value(_width), Value(_height)};
    auto made = utils::ClassUtils::CreatInstance(_resourceLink, size);
    // The lookup accepts a class of any kind, so the type can only be checked after construction.
    auto pixels = std::dynamic_pointer_cast<flash::display::BitmapData>(made);
    if (!pixels) throw flash::errors::coercionFailed(made->toString(), u"flash.display::BitmapData");
    _display = flash::create<flash::display::NineSliceBitmap>(pixels);
}

namespace {
const auto registration = flash::Registration<ScaleBitmapImage>(u"com.jostrel.ui.image.ScaleBitmapImage",
                                                                u"com.jostrel.ui.image.Image", "preloader");
}  // namespace

}  // namespace com::jostrel::ui::image
