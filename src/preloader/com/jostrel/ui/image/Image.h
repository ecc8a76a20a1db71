// The framework's image: a component that shows one display made by the component factory from
// its resource link, at the image's size, with an optional scale-nine grid and one filter list per
// visual state.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/ui/core/Component.h"
#include "flash/core/Array.h"

namespace com::jostrel::ui::image {

class Image : public core::Component {
public:
    static constexpr int32_t BITMAP_IMAGE = 1;
    static constexpr int32_t COMPONENT_IMAGE = 0;
    inline static const std::u16string P_frameFilters = u"frameFilters";
    inline static const std::u16string P_reourceLink = u"resourceLink";
    inline static const std::u16string P_scale9Grid = u"scale9Grid";

    Image();
    ~Image() override;
    // The display object's own filter setter, beside the update step of the same name.
    using core::Component::setFilters;

    const std::u16string& resourceLink() const { return _resourceLink; }
    void setResourceLink(const std::u16string& value);
    // "left,top,right,bottom" in the display's own pixels.
    const std::u16string& scaleGridString() const { return _scaleGridString; }
    void setScaleGridString(const std::u16string& value);
    // One comma item per visual state: "null" or filter-set names joined by "|".
    const std::u16string& filterString() const { return _filterString; }
    void setFilterString(const std::u16string& value);
    void setFrameFilters(const std::shared_ptr<flash::Array>& value);
    const std::shared_ptr<flash::display::DisplayObject>& display() const { return _display; }

    // The image's own filters become those of the state; the display keeps state 1's.
    virtual void setFrame(int32_t frameIndex);
    void dispose() override;

protected:
    void addChildren() override;
    void onProppertiesUpdate() override;
    virtual void resetDisplay();
    virtual void updateSize();
    virtual void updateScale9Grid();
    virtual void setFilters();
    // Disposes the display shown and forgets it.
    void dropDisplay();
    // Writes a key into the change set without starting a draw.
    void recordKey(const std::u16string& key);

    bool _isFirst = true;
    std::shared_ptr<flash::display::DisplayObject> _display;
    std::u16string _filterString;
    std::shared_ptr<flash::Array> _frameFilter;
    std::u16string _resourceLink;
    std::vector<std::u16string> _scaleGridArgs;
    std::u16string _scaleGridString;
};

}  // namespace com::jostrel::ui::image
