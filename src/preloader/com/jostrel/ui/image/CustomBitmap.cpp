/*
 * Ties a bitmap's pixels to a class name: a new resource link frees the old buffer and puts an
 * instance of the named class in its place. The bitmap treats its buffer as its own and disposes
 * it on every change of link.
 */
#include "com/jostrel/ui/image/CustomBitmap.h"

#include "com/jostrel/utils/ClassUtils.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"

namespace com::jostrel::ui::image {

using flash::display::BitmapData;

CustomBitmap::CustomBitmap(std::shared_ptr<BitmapData> bitmapData, std::u16string pixelSnapping, bool smoothing)
    : Bitmap(std::move(bitmapData), std::move(pixelSnapping), smoothing) {}

// Disposes whatever buffer is shown, including one passed to the constructor, so a buffer shared
// with another bitmap loses its pixels there too.
void CustomBitmap::freePixels() {
    if (auto pixels = bitmapData()) pixels->dispose();
    setBitmapData(nullptr);
}

void CustomBitmap::setResourceLink(const std::u16string& value) {
    // The same name again keeps the present pixels and builds nothing.
    if (value == _resourceLink) return;
    _resourceLink = value;
    freePixels();
    // An empty link leaves the bitmap without pixels.
    if (value.empty()) return;
    auto made = utils::ClassUtils::CreatInstance(value);
    auto pixels = std::dynamic_pointer_cast<BitmapData>(made);
    if (!pixels) throw flash::errors::coercionFailed(made->toString(), u"flash.display::BitmapData");
    setBitmapData(pixels);
}

void CustomBitmap::dispose() {
    freePixels();
    // Without this, setting the same link after a dispose would return early and show nothing.
    _resourceLink.clear();
}

namespace {
using C = CustomBitmap;
const auto registration = flash::Registration<C>(C::CLASS_NAME, u"flash.display.Bitmap", "preloader")
                              .constructor<std::shared_ptr<BitmapData>, std::u16string, bool>(
                                  std::shared_ptr<BitmapData>(), std::u16string(u"auto"), false)
                              .accessor(u"stylename", &C::stylename, &C::setStylename)
                              .accessor(u"resourceLink", &C::resourceLink, &C::setResourceLink)
                              .method(u"dispose", &C::dispose);
}  // namespace

}  // namespace com::jostrel::ui::image
