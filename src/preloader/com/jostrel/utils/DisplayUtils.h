// The framework's static operations on display objects: frame switching of multi-state displays,
// layout by a layout rectangle, stage tests, visible extents, hit areas from pixels, the grey
// filter, text measures and simple shapes.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "flash/core/Object.h"
#include "flash/geom/Point.h"
#include "flash/geom/Rectangle.h"

namespace flash::display {
// Forward declarations are enough here because these types appear only behind shared_ptr. A source
// file that creates one, or calls a member on one, must include the full header itself.
class BitmapData;
class DisplayObject;
class Shape;
class Sprite;
}  // namespace flash::display
namespace flash::filters {
class ColorMatrixFilter;
}
namespace flash::text {
class TextField;
class TextFormat;
}  // namespace flash::text
namespace com::jostrel::geom {
// It lives in com::jostrel::geom, so inside com::jostrel::utils the short geom::InnerRectangle
// finds it. For the same reason Point and Rectangle are spelled flash::geom in full: a bare
// geom::Point would be looked up in com::jostrel::geom.
class InnerRectangle;
}

namespace com::jostrel::utils {

// The operations are all static, so a call needs no instance, and the class declares no data
// beyond its two compile-time constants.
class DisplayUtils final : public flash::Object {
public:
    // The widest line that getTextFieldMaxLineWidth counts, in editions that hold it.
    static constexpr double MAX_LINE_WIDTH = 800;
    // The off-screen square that getVisibleSize draws into.
    static constexpr int32_t VISIBLE_SIZE_CANVAS = 2000;

    // The display comes as a flash::Object, wider than the DisplayObject that the neighbours ask
    // for, so a caller can pass it without a cast.
    static void setFrame(const std::shared_ptr<flash::Object>& display, int32_t frameIndex);
    static void layoutDisplayWithInnerRect(const std::shared_ptr<flash::display::DisplayObject>& coms,
                                           const std::shared_ptr<geom::InnerRectangle>& innerRect, double width,
                                           double height);
    // When parent is left out the definition receives null, and has to tell that case from a real
    // container.
    static bool isInTheStage(const std::shared_ptr<flash::geom::Point>& point,
                             const std::shared_ptr<flash::display::DisplayObject>& parent = nullptr);
    static bool isTargetOrContain(const std::shared_ptr<flash::display::DisplayObject>& target,
                                  const std::shared_ptr<flash::display::DisplayObject>& container);
    static std::shared_ptr<flash::geom::Point> getPointFromObject(
        const std::shared_ptr<flash::geom::Point>& pt, const std::shared_ptr<flash::display::DisplayObject>& pointInDisplay,
        const std::shared_ptr<flash::display::DisplayObject>& targetDisplay);
    // The default threshold is compiled into the callers, so a change of the 2 reaches them only
    // when they are rebuilt.
    static std::shared_ptr<flash::display::Sprite> getHitArea(const std::shared_ptr<flash::display::BitmapData>& bmd,
                                                              int32_t threshold = 2);
    static std::shared_ptr<flash::filters::ColorMatrixFilter> grayFilter();
    static std::shared_ptr<flash::geom::Rectangle> getVisibleSize(const std::shared_ptr<flash::display::DisplayObject>& o);
    static double getTextFieldMaxLineWidth(const std::u16string& value,
                                           const std::shared_ptr<flash::text::TextFormat>& format, bool isHtmlText);
    static std::shared_ptr<flash::geom::Rectangle> fullInRect(const std::shared_ptr<flash::display::DisplayObject>& obj,
                                                              const std::shared_ptr<flash::geom::Rectangle>& rect,
                                                              bool zoomOut = true);
    static int32_t getTextFieldLineHeight(const std::shared_ptr<flash::text::TextField>& field);
    static double getTextFieldCareLinePosY(const std::shared_ptr<flash::text::TextField>& field);
    static double getTextFieldCareLinePosX(const std::shared_ptr<flash::text::TextField>& field);
    static void setDisplayObjectNotEnable(const std::shared_ptr<flash::display::DisplayObject>& display);
    // The span does not own its values: the storage behind it must live until the call returns.
    // The elements are loose Values, so the signature does not guarantee that each one is a
    // display object.
    static void handleDisplay(bool show, std::span<const flash::Value> displays);
    static std::shared_ptr<flash::display::Shape> drawRectShape(double width, double height,
                                                                const std::shared_ptr<flash::display::Shape>& target = nullptr);
    static std::shared_ptr<flash::display::Shape> drawTextShape(const std::shared_ptr<flash::text::TextField>& sourceTextField);
};

}  // namespace com::jostrel::utils
