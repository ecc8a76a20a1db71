/*
 * Shows one factory-made display and keeps its size, grid and filters in step with the image's
 * properties. Setters store the new value and report a key through onPropertiesChanged;
 * onProppertiesUpdate later reads those keys and does the work. A new resource link replaces the
 * display first, since size, grid and filters are all applied to it.
 */
#include "com/jostrel/ui/image/Image.h"

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/core/StateFilters.h"
#include "com/jostrel/ui/core/StyleObjects.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/geom/Rectangle.h"

namespace com::jostrel::ui::image {

using flash::Value;
using flash::display::DisplayObject;

Image::Image() = default;
Image::~Image() = default;

void Image::setResourceLink(const std::u16string& value) {
    if (value == _resourceLink) return;
    _resourceLink = value;
    onPropertiesChanged(P_reourceLink);
}

void Image::setScaleGridString(const std::u16string& value) {
    if (value == _scaleGridString) return;
    _scaleGridString = value;
    // Split once here; updateScale9Grid reads only the pieces.
    _scaleGridArgs = ComponentFactory::parasArgs(value);
    onPropertiesChanged(P_scale9Grid);
}

void Image::setFilterString(const std::u16string& value) {
    if (value == _filterString) return;
    _filterString = value;
    setFrameFilters(ComponentFactory::Instance()->creatFrameFilters(value));
}

void Image::setFrameFilters(const std::shared_ptr<flash::Array>& value) {
    // Compares the array object, not its contents: changing the same array in place and setting it
    // again has no effect.
    if (value == _frameFilter) return;
    _frameFilter = value;
    onPropertiesChanged(P_frameFilters);
}

void Image::setFrame(int32_t frameIndex) {
    // A state outside the list leaves the present filters as they are, while a "null" entry clears
    // them.
    if (auto filters = core::stateFilters(_frameFilter, frameIndex)) setFilters(*filters);
}

void Image::recordKey(const std::u16string& key) {
    // Used inside the update pass, where a key written now is still seen by the later steps of the
    // same pass.
    if (_changedPropeties) _changedPropeties->setDynamic(key, Value(true));
}

void Image::addChildren() {
    if (_display) addChild(_display);
}

// The order matters: resetDisplay may record width and height keys, which updateSize tests right
// after it. Filters are set again on a new link because the fresh display does not carry the old
// one's.
void Image::onProppertiesUpdate() {
    Component::onProppertiesUpdate();
    if (hasChangedKey(P_reourceLink)) resetDisplay();
    updateSize();
    if (hasChangedKey(P_scale9Grid) && _display) updateScale9Grid();
    if (hasChangedKey(P_frameFilters) || hasChangedKey(P_reourceLink)) setFilters();
}

void Image::dropDisplay() {
    // The member is emptied before the disposal starts, so nothing that runs during it can reach
    // the old display through this image.
    utils::ObjectUtils::disposeObject(Value(std::exchange(_display, nullptr)));
}

void Image::resetDisplay() {
    dropDisplay();
    _display = core::displayFromStyle(_resourceLink);
    // The older image takes every new display's size as its own.
    if (!_display || edition::controls().imageFillsSizeOnce) return;
    _width = _display->width();
    _height = _display->height();
    recordKey(P_width);
    recordKey(P_height);
}

// In the fill-once mode the first pass takes the display's size only for a dimension that is still
// 0. With width 0, height 40 and a display of 120 by 80, the image becomes 120 by 40. That first
// pass counts even when there is no display yet.
void Image::updateSize() {
    if (edition::controls().imageFillsSizeOnce && _isFirst) {
        _isFirst = false;
        if (_width == 0 && _display) {
            _width = _display->width();
            recordKey(P_width);
        }
        if (_height == 0 && _display) {
            _height = _display->height();
            recordKey(P_height);
        }
    }
    if (!_display) return;
    // Only a recorded dimension is written, so the display otherwise keeps its own.
    if (hasChangedKey(P_width)) _display->setWidth(_width);
    if (hasChangedKey(P_height)) _display->setHeight(_height);
}

void Image::updateScale9Grid() {
    // Four numbers or no grid: fewer give no rectangle to set.
    if (_scaleGridArgs.size() < 4 || !_display->hasProperty(P_scale9Grid)) return;
    double edge[4];
    for (size_t i = 0; i < 4; ++i) edge[i] = Value(_scaleGridArgs[i]).toNumber();
    // The text gives edges but the rectangle wants a size: "10,10,90,50" becomes x 10, y 10, width
    // 80, height 40.
    auto grid = flash::create<flash::geom::Rectangle>(edge[0], edge[1], edge[2] - edge[0], edge[3] - edge[1]);
    _display->setProperty(P_scale9Grid, Value(grid));
}

// Works on the inner display with state 1's entry; setFrame changes the filters of the image
// around it.
void Image::setFilters() {
    if (!_display) return;
    if (auto filters = core::stateFilters(_frameFilter, 1)) _display->setFilters(*filters);
}

void Image::dispose() {
    // The display and filter list are released before the base class disposes the rest.
    dropDisplay();
    _frameFilter = nullptr;
    Component::dispose();
}

namespace {
using I = Image;
const auto registration = flash::Registration<I>(u"com.jostrel.ui.image.Image", u"com.jostrel.ui.core.Component", "preloader")
                              .constant(u"BITMAP_IMAGE", I::BITMAP_IMAGE)
                              .constant(u"COMPONENT_IMAGE", I::COMPONENT_IMAGE)
                              .staticField(u"P_frameFilters", &I::P_frameFilters)
                              .staticField(u"P_reourceLink", &I::P_reourceLink)
                              .staticField(u"P_scale9Grid", &I::P_scale9Grid)
                              .accessor(u"resourceLink", &I::resourceLink, &I::setResourceLink)
                              .accessor(u"scaleGridString", &I::scaleGridString, &I::setScaleGridString)
                              .accessor(u"filterString", &I::filterString, &I::setFilterString)
                              .setter(u"frameFilters", &I::setFrameFilters)
                              .getter(u"display", &I::display)
                              .method(u"setFrame", &I::setFrame)
                              .method(u"dispose", &I::dispose);
}  // namespace

}  // namespace com::jostrel::ui::image
