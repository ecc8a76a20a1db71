// A block of 32-bit pixels, transparent or opaque: pixel access, fills, copies, drawing and search.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flash/core/Object.h"
#include "flash/geom/ColorTransform.h"
#include "flash/geom/Matrix.h"
#include "flash/geom/Point.h"
#include "flash/geom/Rectangle.h"
#include "flash/render/PixelView.h"

namespace flash::filters {
class BitmapFilter;
}

namespace flash::display {

class DisplayObject;

class BitmapData : public Object {
public:
    // The runtime's limits: at most 8191 pixels a side and 16777215 pixels in all.
    static constexpr int32_t MAX_SIDE = 8191;
    static constexpr int64_t MAX_PIXELS = 16777215;

    // Invalid sizes are an ArgumentError; the fill colour is 0xAARRGGBB (alpha ignored when opaque).
    BitmapData(int32_t width, int32_t height, bool transparent = true, uint32_t fillColor = 0xFFFFFFFF);
    ~BitmapData() override;
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    // A new bitmap from unpremultiplied 0xAARRGGBB rows (decoders and movie art).
    static std::shared_ptr<BitmapData> fromPixels(int32_t width, int32_t height, bool transparent,
                                                  const uint32_t* argb);
    static bool validSize(int64_t width, int64_t height);

    int32_t width() const;
    int32_t height() const;
    bool transparent() const;
    std::shared_ptr<geom::Rectangle> rect() const;
    bool disposed() const { return surface_ == nullptr; }

    uint32_t getPixel(int32_t x, int32_t y) const;
    uint32_t getPixel32(int32_t x, int32_t y) const;
    void setPixel(int32_t x, int32_t y, uint32_t rgb);
    void setPixel32(int32_t x, int32_t y, uint32_t argb);
    void fillRect(const std::shared_ptr<geom::Rectangle>& rect, uint32_t argb);
    void fillRect(const geom::Rect& rect, uint32_t argb);
    // Copies a rectangle of source pixels to destPoint; with mergeAlpha the source is laid over the
    // destination, and an alpha bitmap (read from alphaPoint) masks the source.
    void copyPixels(const std::shared_ptr<BitmapData>& source, const std::shared_ptr<geom::Rectangle>& sourceRect,
                    const std::shared_ptr<geom::Point>& destPoint,
                    const std::shared_ptr<BitmapData>& alphaBitmapData = nullptr,
                    const std::shared_ptr<geom::Point>& alphaPoint = nullptr, bool mergeAlpha = false);
    // Draws a display object (its own transform ignored) or a bitmap through the matrix and colour
    // transform, clipped to clipRect.
    void draw(const std::shared_ptr<Object>& source, const std::shared_ptr<geom::Matrix>& matrix = nullptr,
              const std::shared_ptr<geom::ColorTransform>& colorTransform = nullptr, const Value& blendMode = Value(null),
              const std::shared_ptr<geom::Rectangle>& clipRect = nullptr, bool smoothing = false);
    void drawObject(DisplayObject& source, const geom::Affine& matrix = {}, const geom::ColorAdjust& color = {},
                    const geom::Rect* clip = nullptr, bool smoothing = false);
    // The smallest rectangle holding every pixel whose (pixel & mask) equals color (or differs, when
    // findColor is false); an empty rectangle when none does.
    std::shared_ptr<geom::Rectangle> getColorBoundsRect(uint32_t mask, uint32_t color, bool findColor = true) const;
    geom::Rect colorBounds(uint32_t mask, uint32_t color, bool findColor = true) const;
    std::shared_ptr<BitmapData> clone() const;
    void applyFilter(const std::shared_ptr<BitmapData>& source, const std::shared_ptr<geom::Rectangle>& sourceRect,
                     const std::shared_ptr<geom::Point>& destPoint,
                     const std::shared_ptr<filters::BitmapFilter>& filter);
    void colorTransform(const std::shared_ptr<geom::Rectangle>& rect,
                        const std::shared_ptr<geom::ColorTransform>& transform);
    void lock() {}
    void unlock(const Value& = Value()) {}
    void dispose();

    // The pixels for the renderer and codecs; the surface is null once disposed.
    cairo_surface_t* surface() const { return surface_; }
    render::PixelView pixels() const;
    // Tell Cairo that the pixels changed behind its back; the objects that show them redraw.
    void markDirty() const;
    // Differs after every change of the pixels, and between any two bitmaps.
    uint64_t version() const { return version_; }
    // The display objects that show these pixels, told of every change.
    void addViewer(DisplayObject* viewer) const;
    void removeViewer(DisplayObject* viewer) const;

private:
    void check() const;
    uint32_t* at(int32_t x, int32_t y) const;

    void changed() const;

    cairo_surface_t* surface_ = nullptr;
    bool transparent_;
    mutable uint64_t version_;
    mutable std::vector<DisplayObject*> viewers_;
};

}  // namespace flash::display
