/*
 * Shows a BitmapData by registering with it as a viewer, so that changes to the pixels reach this
 * object as renderChanged calls. The data keeps only a raw pointer to the viewer, so the
 * constructor, the setter and the destructor must keep adding and removing in step. Changed
 * settings are reported as content changes too.
 */
#include "flash/display/Bitmap.h"

#include "flash/core/Registration.h"

namespace flash::display {

Bitmap::Bitmap(std::shared_ptr<BitmapData> bitmapData, std::u16string pixelSnapping, bool smoothing)
    : bitmapData_(std::move(bitmapData)), smoothing_(smoothing) {
    // This throws on an unknown value, so it runs before addViewer: the destructor does not run
    // after a failed constructor, and the data would keep a dangling pointer.
    setPixelSnapping(pixelSnapping);
    if (bitmapData_) bitmapData_->addViewer(this);
}

Bitmap::~Bitmap() {
    if (bitmapData_) bitmapData_->removeViewer(this);
}

void Bitmap::setBitmapData(const std::shared_ptr<BitmapData>& data) {
    if (data == bitmapData_) return;
    if (bitmapData_) bitmapData_->removeViewer(this);
    bitmapData_ = data;
    if (bitmapData_) bitmapData_->addViewer(this);
    renderChanged(render::RenderRecord::Content);
}

void Bitmap::setSmoothing(bool v) {
    if (v == smoothing_) return;
    smoothing_ = v;
    renderChanged(render::RenderRecord::Content);
}

const std::u16string& Bitmap::pixelSnapping() const {
    return snapping_ == Snapping::Always ? PixelSnapping::ALWAYS
           : snapping_ == Snapping::Never ? PixelSnapping::NEVER
                                          : PixelSnapping::AUTO;
}

void Bitmap::setPixelSnapping(const std::u16string& v) {
    if (v == PixelSnapping::AUTO) snapping_ = Snapping::Auto;
    else if (v == PixelSnapping::ALWAYS) snapping_ = Snapping::Always;
    else if (v == PixelSnapping::NEVER) snapping_ = Snapping::Never;
    else throw errors::notAcceptedValue(u"pixelSnapping");
    renderChanged(render::RenderRecord::Content);
}

geom::Rect Bitmap::contentBounds(bool) const {
    // The disposed test must come first, because width() and height() throw on disposed data.
    if (!bitmapData_ || bitmapData_->disposed()) return {};
    return {0, 0, static_cast<double>(bitmapData_->width()), static_cast<double>(bitmapData_->height())};
}

// The whole rectangle counts, so transparent pixels are hit as well.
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
