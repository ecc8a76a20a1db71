// A display object that shows a BitmapData's pixels.
#pragma once
#include <memory>
#include <string>

#include "flash/display/BitmapData.h"
#include "flash/display/DisplayObject.h"
#include "flash/display/GraphicsConstants.h"

namespace flash::display {

class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> bitmapData = nullptr, std::u16string pixelSnapping = u"auto",
                    bool smoothing = false);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& bitmapData() const { return bitmapData_; }
    virtual void setBitmapData(const std::shared_ptr<BitmapData>& data);
    // "auto" snaps to whole pixels when the bitmap is drawn unrotated at scale 1, "always" at any
    // scale, "never" not at all.
    const std::u16string& pixelSnapping() const;
    void setPixelSnapping(const std::u16string& v);
    Snapping snapping() const { return snapping_; }
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v);

    geom::Rect contentBounds(bool withStrokes) const override;
    bool contentHits(double localX, double localY) const override;

private:
    std::shared_ptr<BitmapData> bitmapData_;
    Snapping snapping_ = Snapping::Auto;
    bool smoothing_;
};

}  // namespace flash::display
