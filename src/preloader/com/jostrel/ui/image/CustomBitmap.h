// The framework's bitmap: a bitmap display that carries a style name and takes its pixels from a
// library pixel-buffer class named by its resource link.
#pragma once
#include <memory>
#include <string>

#include "com/jostrel/ui/core/Disposeable.h"
#include "flash/display/Bitmap.h"

namespace com::jostrel::ui::image {

class CustomBitmap : public flash::display::Bitmap, public core::Disposeable {
public:
    inline static const std::u16string CLASS_NAME = u"com.jostrel.ui.image.CustomBitmap";

    explicit CustomBitmap(std::shared_ptr<flash::display::BitmapData> bitmapData = nullptr,
                          std::u16string pixelSnapping = u"auto", bool smoothing = false);

    const std::u16string& stylename() const { return _stylename; }
    void setStylename(const std::u16string& value) { _stylename = value; }
    const std::u16string& resourceLink() const { return _resourceLink; }
    // A new name frees the pixels shown, then takes an argument-less instance of the class it names.
    void setResourceLink(const std::u16string& value);
    // Frees the pixels and forgets the resource link; the style name stays.
    void dispose() override;

private:
    void freePixels();

    std::u16string _stylename;
    std::u16string _resourceLink;
};

}  // namespace com::jostrel::ui::image
