#include "flash/display/Bitmap.h"

#include "flash/core/Registration.h"

namespace flash::display {

Bitmap::Bitmap(std::shared_ptr<BitmapData> bitmapData, std::u16string pixelSnapping, bool smoothing)
    : bitmapData_(std::move(bitmapData)), smoothing_(smoothing) {
    setPixelSnapping(pixelSnapping);
}

void Bitmap::setPixelSnapping(const std::u16string& v) {
    if (v != u"auto" && v != u"always" && v != u"never")
        throw errors::notAcceptedValue(u"pixelSnapping");
    pixelSnapping_ = v;
}

geom::Rect Bitmap::contentBounds(bool) const {
    if (!bitmapData_ || bitmapData_->disposed()) return {};
    return {0, 0, static_cast<double>(bitmapData_->width()), static_cast<double>(bitmapData_->height())};
}

bool Bitmap::contentHits(double lx, double ly) const {
    return contentBounds(true).contains(lx, ly);
}

namespace {
const auto registration =
    Registration<Bitmap>(u"flash.display.Bitmap", u"flash.display.DisplayObject")
        .constructor<std::shared_ptr<BitmapData>, std::u16string, bool>(std::shared_ptr<BitmapData>(),
                                                                       std::u16string(u"auto"), false)
        .accessor(u"bitmapData", &Bitmap::bitmapData, &Bitmap::setBitmapData)
        .accessor(u"pixelSnapping", &Bitmap::pixelSnapping, &Bitmap::setPixelSnapping)
        .accessor(u"smoothing", &Bitmap::smoothing, &Bitmap::setSmoothing);
}  // namespace

}  // namespace flash::display
