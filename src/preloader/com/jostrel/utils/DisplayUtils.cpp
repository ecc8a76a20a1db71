/*
 * Gathers helpers for display objects: state switching, layout, hit tests, coordinate conversion,
 * text measuring and drawing into shapes. They work on the objects passed in, and the one thing
 * kept here between calls is the grey filter, built on first use. Many of them throw a null
 * reference error on a missing object, while some treat it as nothing to do. Layout writes
 * properties by name, so that an object's own setters run. The registration at the end adds
 * edition checks that direct C++ calls do not pass through, and links the grey filter to the
 * components.
 */
#include "com/jostrel/utils/DisplayUtils.h"

#include <algorithm>
#include <cmath>

#include "com/jostrel/geom/InnerRectangle.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/core/ComponentLinks.h"
#include "com/jostrel/ui/image/Image.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/filters/ColorMatrixFilter.h"
#include "flash/text/TextField.h"
#include "flash/text/TextFieldAutoSize.h"
#include "flash/text/TextFormat.h"

namespace com::jostrel::utils {

using flash::display::BitmapData;
using flash::display::DisplayObject;
using flash::display::DisplayObjectContainer;
using flash::display::Shape;
using flash::display::Sprite;
using flash::geom::Point;
using flash::geom::Rectangle;
using toplevel::StageReferance;

namespace {

const char16_t* const kClassName = u"com.jostrel.utils.DisplayUtils";

const char16_t* const kComponentClass = u"com.jostrel.ui.core.Component";

edition::PreloaderStatic<std::shared_ptr<flash::filters::ColorMatrixFilter>> sharedGrayFilter;

// Compares by registered class name, so the component class itself need not be included here.
bool isA(const flash::Object& object, std::u16string_view className) {
    return object.classInfo().isSubclassOf(className);
}

}  // namespace

// Tries the kinds in turn and hands the number on unchanged. Null and objects of other kinds are
// left as they are.
void DisplayUtils::setFrame(const std::shared_ptr<flash::Object>& display, int32_t frameIndex) {
    if (!display) return;
    if (auto image = std::dynamic_pointer_cast<ui::image::Image>(display)) {
        image->setFrame(frameIndex);
    } else if (auto clip = std::dynamic_pointer_cast<flash::display::MovieClip>(display)) {
        clip->gotoAndStop(flash::Value(frameIndex));
    } else if (auto field = std::dynamic_pointer_cast<ui::text::FilterFrameText>(display)) {
        field->setFrame(frameIndex);
    }
}

void DisplayUtils::layoutDisplayWithInnerRect(const std::shared_ptr<DisplayObject>& coms,
                                              const std::shared_ptr<geom::InnerRectangle>& innerRect, double width,
                                              double height) {
    // Tested before the object, so a call without a rectangle does nothing even when the object is
    // missing too.
    if (!innerRect) return;
    if (!coms) throw flash::errors::nullReference();
    // By name: a component puts its position on whole pixels in its own setters.
    const bool component = isA(*coms, kComponentClass);
    // Opens a change batch around the property writes, which commitChanges closes below. A return
    // added in between would leave it open.
    if (component) coms->callProperty(u"beginChanges");
    // Width and height lose their fractions before the layout is computed: 100.9 counts as 100.
    const flash::geom::Rect r = innerRect->innerRect(static_cast<int32_t>(width), static_cast<int32_t>(height));
    coms->setProperty(u"x", r.x);
    coms->setProperty(u"y", r.y);
    const bool keepZero = edition::framework().layoutKeepsZeroSize;
    // With the edition's switch on, a computed 0 is not written and the object keeps its present
    // size. Width and height are decided separately.
    if (r.width != 0 || !keepZero) coms->setProperty(u"width", r.width);
    if (r.height != 0 || !keepZero) coms->setProperty(u"height", r.height);
    if (component) coms->callProperty(u"commitChanges");
}

bool DisplayUtils::isInTheStage(const std::shared_ptr<Point>& point, const std::shared_ptr<DisplayObject>& parent) {
    if (!point) throw flash::errors::nullReference();
    double x = point->x, y = point->y;
    // Without a parent the point is taken to be in stage coordinates already.
    if (parent) {
        auto global = parent->localToGlobal(point);
        x = global->x;
        y = global->y;
    }
    // The edges count as inside: on a stage 1000 wide, x = 1000 passes and x = 1000.5 does not.
    return !(x < 0 || y < 0 || x > StageReferance::stageWidth() || y > StageReferance::stageHeight());
}

bool DisplayUtils::isTargetOrContain(const std::shared_ptr<DisplayObject>& target,
                                     const std::shared_ptr<DisplayObject>& container) {
    if (!target) return false;
    // An object counts as containing itself, even when it is no container.
    if (target == container) return true;
    auto holder = std::dynamic_pointer_cast<DisplayObjectContainer>(container);
    // The runtime's contains also finds deeper descendants, so the target need not be a direct
    // child.
    return holder && holder->contains(target);
}

std::shared_ptr<Point> DisplayUtils::getPointFromObject(const std::shared_ptr<Point>& pt,
                                                        const std::shared_ptr<DisplayObject>& pointInDisplay,
                                                        const std::shared_ptr<DisplayObject>& targetDisplay) {
    if (!pt || !pointInDisplay || !targetDisplay) throw flash::errors::nullReference();
    // Goes out to stage coordinates and back in, so the two objects need not share a direct
    // parent.
    return targetDisplay->globalToLocal(pointInDisplay->localToGlobal(pt));
}

std::shared_ptr<Sprite> DisplayUtils::getHitArea(const std::shared_ptr<BitmapData>& bmd, int32_t threshold) {
    if (!bmd) throw flash::errors::nullReference();
    // A step below one pixel would never leave the first column.
    const int32_t step = std::max(threshold, 1);
    auto area = flash::create<Sprite>();
    auto g = area->graphics();
    // With alpha 0 the squares stay unseen but still count as filled area for hit tests.
    g->beginFill(0x000000, 0);
    const int32_t w = bmd->width(), h = bmd->height();
    // Samples only the top left pixel of each square, so details between samples are missed. At a
    // step of 2, a width of 5 is sampled at x = 0, 2 and 4, and the last square reaches to 6, past
    // the edge. A pixel value of 0 adds no square.
    for (int32_t x = 0; x < w; x += step)
        for (int32_t y = 0; y < h; y += step)
            if (bmd->getPixel32(x, y) != 0) g->drawRect(x, y, step, step);
    g->endFill();
    return area;
}

std::shared_ptr<flash::filters::ColorMatrixFilter> DisplayUtils::grayFilter() {
    if (!*sharedGrayFilter) {
        // The three colour rows are the same, so red, green and blue come out equal, which is
        // grey. The weights add up to 1, so white stays white, and the last row passes alpha
        // through.
        constexpr double r = 0.3086, g = 0.6094, b = 0.082;
        sharedGrayFilter = flash::create<flash::filters::ColorMatrixFilter>(flash::filters::ColorMatrixFilter::Values{
            r, g, b, 0, 0,  //
            r, g, b, 0, 0,  //
            r, g, b, 0, 0,  //
            0, 0, 0, 1, 0});
    }
    return *sharedGrayFilter;
}

std::shared_ptr<Rectangle> DisplayUtils::getVisibleSize(const std::shared_ptr<DisplayObject>& o) {
    if (!o) throw flash::errors::nullReference();
    // The canvas has a fixed size and starts transparent, so whatever is drawn outside it is not
    // measured.
    auto canvas = flash::create<BitmapData>(VISIBLE_SIZE_CANVAS, VISIBLE_SIZE_CANVAS, true, 0u);
    canvas->drawObject(*o);
    // Masks out all but the alpha byte and asks for the pixels that differ from 0, which gives the
    // box around everything not fully transparent.
    const flash::geom::Rect box = canvas->colorBounds(0xFF000000u, 0u, false);
    canvas->dispose();
    return flash::create<Rectangle>(box.x, box.y, box.x + box.width, box.y + box.height);
}

double DisplayUtils::getTextFieldMaxLineWidth(const std::u16string& value,
                                              const std::shared_ptr<flash::text::TextFormat>& format,
                                              bool isHtmlText) {
    // HTML text carries its own formatting, so only plain text needs a format.
    if (!isHtmlText && !format) throw flash::errors::nullReference();
    auto field = flash::create<flash::text::TextField>();
    // With left auto-size the field's width follows its text, so reading the width measures the
    // line.
    field->setAutoSize(flash::text::TextFieldAutoSize::LEFT);
    std::u16string text = value;
    if (isHtmlText) {
        // Only these four spellings are turned into line breaks; a tag with a slash or attributes
        // stays within its line.
        for (const char16_t* tag : {u"<BR>", u"<Br>", u"<bR>", u"<br>"}) {
            const std::u16string_view t(tag);
            for (size_t at = text.find(t); at != std::u16string::npos; at = text.find(t, at + 1))
                text.replace(at, t.size(), u"\n");
        }
    }
    const bool capped = edition::framework().maxLineWidthCapped;
    double widest = 0;
    size_t start = 0;
    // Measures one line at a time in the same field. The last piece has no newline after it and
    // ends the loop, so an empty text is still measured once, as one empty line.
    while (true) {
        const size_t end = text.find(u'\n', start);
        const std::u16string line = text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
        if (isHtmlText) {
            field->setHtmlText(line);
        } else {
            field->setText(line);
            field->setTextFormat(format);
        }
        widest = std::max(widest, field->width());
        // The cap comes before the closing 2 is added, so a capped result can be as much as
        // MAX_LINE_WIDTH + 2.
        if (capped) widest = std::min(widest, MAX_LINE_WIDTH);
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    return widest + 2;
}

std::shared_ptr<Rectangle> DisplayUtils::fullInRect(const std::shared_ptr<DisplayObject>& obj,
                                                    const std::shared_ptr<Rectangle>& rect, bool zoomOut) {
    if (!obj || !rect) throw flash::errors::nullReference();
    const double w = obj->width(), h = obj->height();
    // Picks the larger of the two ratios, so the scaled object covers the rectangle and may reach
    // past it: 50 x 100 in 100 x 100 scales by 2 to 100 x 200.
    const double scale = w / rect->width > h / rect->height ? rect->height / h : rect->width / w;
    // With zoomOut off, an object that would have to shrink keeps its size, while enlarging still
    // happens. Either way it is placed at the rectangle's top left corner, not centred.
    auto result = (!zoomOut && scale < 1) ? flash::create<Rectangle>(rect->x, rect->y, w, h)
                                          : flash::create<Rectangle>(rect->x, rect->y, w * scale, h * scale);
    obj->setProperty(u"x", result->x);
    obj->setProperty(u"y", result->y);
    obj->setProperty(u"width", result->width);
    obj->setProperty(u"height", result->height);
    return result;
}

int32_t DisplayUtils::getTextFieldLineHeight(const std::shared_ptr<flash::text::TextField>& field) {
    if (!field) throw flash::errors::nullReference();
    // The first line stands for the whole field, and the fraction is dropped: 17.8 gives 17.
    return static_cast<int32_t>(field->getLineMetrics(0)->height);
}

double DisplayUtils::getTextFieldCareLinePosY(const std::shared_ptr<flash::text::TextField>& field) {
    if (!field) throw flash::errors::nullReference();
    const int32_t before = field->caretIndex() - 1;
    // Before the first character the caret stands on the first line.
    if (before < 0) return 0;
    int32_t line = field->getLineIndexOfChar(before);
    // A carriage return (code 13) belongs to the line it ends, so a caret right behind it stands
    // one line further down.
    if (field->text()[static_cast<size_t>(before)] == 13) ++line;
    // Assumes lines of equal height: line index 2 at a height of 17 gives 34.
    return static_cast<double>(line) * getTextFieldLineHeight(field);
}

double DisplayUtils::getTextFieldCareLinePosX(const std::shared_ptr<flash::text::TextField>& field) {
    if (!field) throw flash::errors::nullReference();
    auto box = field->getCharBoundaries(field->caretIndex() - 1);
    // The caret stands at the right edge of the character before it. Where there is no such box,
    // as with the caret at 0, the answer is 0.
    return box ? box->x + box->width : 0;
}

void DisplayUtils::setDisplayObjectNotEnable(const std::shared_ptr<DisplayObject>& display) {
    // The two tests are independent: a container is interactive as well and gets both settings,
    // while a plain shape or null gets neither.
    if (auto interactive = std::dynamic_pointer_cast<flash::display::InteractiveObject>(display))
        interactive->setMouseEnabled(false);
    if (auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(display)) container->setMouseChildren(false);
}

void DisplayUtils::handleDisplay(bool show, std::span<const flash::Value> displays) {
    // Entries that are not display objects are skipped, so a mixed list does not stop the loop.
    for (const auto& v : displays)
        if (auto display = v.as<DisplayObject>()) display->setProperty(u"visible", show);
}

std::shared_ptr<Shape> DisplayUtils::drawRectShape(double width, double height, const std::shared_ptr<Shape>& target) {
    auto shape = target ? target : flash::create<Shape>();
    auto g = shape->graphics();
    // Without this, a reused shape would keep its earlier drawing under the new rectangle.
    g->clear();
    g->beginFill(0xFF0000, 1);
    g->drawRect(0, 0, width, height);
    g->endFill();
    return shape;
}

std::shared_ptr<Shape> DisplayUtils::drawTextShape(const std::shared_ptr<flash::text::TextField>& sourceTextField) {
    if (!sourceTextField) throw flash::errors::nullReference();
    const auto w = static_cast<int32_t>(sourceTextField->width());
    const auto h = static_cast<int32_t>(sourceTextField->height());
    // The alpha byte of the fill is 0, so the buffer starts transparent and only the drawn text
    // leaves alpha behind.
    auto pixels = flash::create<BitmapData>(w, h, true, 0x00FF0000u);
    pixels->drawObject(*sourceTextField);
    auto shape = flash::create<Shape>();
    // The shape can hold a circle for each pixel of the text, and the cached bitmap spares drawing
    // them all again on each redraw.
    shape->setCacheAsBitmap(true);
    auto g = shape->graphics();
    for (int32_t x = 0; x < w; ++x) {
        for (int32_t y = 0; y < h; ++y) {
            const uint32_t alpha = pixels->getPixel32(x, y) >> 24;
            if (alpha == 0) continue;
            // Only the text's alpha is kept and its colour is lost: an alpha of 51 becomes black
            // at opacity 0.2.
            g->beginFill(0x000000, alpha / 255.0);
            // A radius of 1 makes each dot two pixels wide, so neighbouring dots overlap and the
            // text comes out slightly heavier.
            g->drawCircle(x, y, 1);
            g->endFill();
        }
    }
    pixels->dispose();
    return shape;
}

namespace {

using flash::Value;

// The value after a method pointer stands in for an omitted last argument: a step of 2 for
// getHitArea, and shrinking allowed for fullInRect.
const auto registration =
    flash::Registration<DisplayUtils>(kClassName, u"Object", "preloader")
        .noConstructor()
        .staticMethod(u"setFrame", &DisplayUtils::setFrame)
        .staticMethod(u"layoutDisplayWithInnerRect", &DisplayUtils::layoutDisplayWithInnerRect)
        .staticMethod(u"isInTheStage", &DisplayUtils::isInTheStage, std::shared_ptr<DisplayObject>())
        .staticMethod(u"isTargetOrContain", &DisplayUtils::isTargetOrContain)
        .staticMethod(u"getPointFromObject", &DisplayUtils::getPointFromObject)
        .staticMethod(u"getHitArea", &DisplayUtils::getHitArea, 2)
        .staticAccessor(u"grayFilter", +[] {
            // Guards only access by name; disabled components reach the filter through the link
            // below, without this check.
            edition::requireMember(edition::framework().displayUtilsHasGrayFilter, kClassName, u"grayFilter");
            return DisplayUtils::grayFilter();
        })
        .staticMethod(u"getVisibleSize", &DisplayUtils::getVisibleSize)
        .staticMethod(u"getTextFieldMaxLineWidth", &DisplayUtils::getTextFieldMaxLineWidth)
        .staticMethod(u"fullInRect", &DisplayUtils::fullInRect, true)
        .staticMethod(u"getTextFieldLineHeight", &DisplayUtils::getTextFieldLineHeight)
        .staticMethod(u"getTextFieldCareLinePosY", &DisplayUtils::getTextFieldCareLinePosY)
        .staticMethod(u"getTextFieldCareLinePosX", &DisplayUtils::getTextFieldCareLinePosX)
        .staticMethod(u"setDisplayObjectNotEnable", &DisplayUtils::setDisplayObjectNotEnable)
        .rawStaticMethod(u"handleDisplay",
                         [](std::span<const Value> args) -> Value {
                             edition::requireMember(edition::framework().displayUtilsHasHandleDisplay, kClassName,
                                                    u"handleDisplay");
                             if (args.empty()) throw flash::errors::argumentCount(u"handleDisplay", 1, 0);
                             // The first argument is the flag and the rest are the objects, so a
                             // flag on its own is accepted and changes nothing.
                             DisplayUtils::handleDisplay(args[0].toBoolean(), args.subspan(1));
                             return {};
                         })
        .staticMethod(u"drawRectShape", &DisplayUtils::drawRectShape, std::shared_ptr<Shape>())
        .staticMethod(u"drawTextShape", &DisplayUtils::drawTextShape);

// A disabled component carries the shared grey filter.
const bool linked = [] {
    // Stores a function rather than the filter itself, so nothing is built during static
    // initialisation and the filter is made when it is first asked for.
    ui::core::ComponentLinks::get().grayFilter = [] { return DisplayUtils::grayFilter(); };
    return true;
}();

}  // namespace

}  // namespace com::jostrel::utils
