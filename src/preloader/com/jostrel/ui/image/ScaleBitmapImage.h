// An image whose display is a nine-slice bitmap of a library pixel-buffer class, made at the
// image's size.
#pragma once
#include "com/jostrel/ui/image/Image.h"

namespace com::jostrel::ui::image {

class ScaleBitmapImage : public Image {
protected:
    void resetDisplay() override;
};

}  // namespace com::jostrel::ui::image
