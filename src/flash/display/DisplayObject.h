// The base of everything on the display list: transform, colour, visibility, bounds, hit tests.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "flash/display/BlendMode.h"
#include "flash/events/EventDispatcher.h"
#include "flash/filters/BitmapFilter.h"
#include "flash/geom/ColorTransform.h"
#include "flash/geom/Matrix.h"
#include "flash/geom/Point.h"
#include "flash/geom/Rectangle.h"
#include "flash/render/RenderRecord.h"

namespace flash::geom {
class Transform;
}

namespace flash::display {

class DisplayObjectContainer;
class Stage;

class DisplayObject : public events::EventDispatcher {
public:
    DisplayObject();
    ~DisplayObject() override;

    double x() const { return matrix_.tx; }
    // Virtual so that subclasses can keep their own rules for a position (whole pixels, say).
    virtual void setX(double v);
    double y() const { return matrix_.ty; }
    virtual void setY(double v);
    double scaleX() const { return scaleX_; }
    void setScaleX(double v);
    double scaleY() const { return scaleY_; }
    void setScaleY(double v);
    // Degrees, kept within -180..180.
    double rotation() const { return rotation_; }
    void setRotation(double v);
    // The size in the parent's space; setting it scales the object to that size.
    virtual double width() const;
    virtual void setWidth(double v);
    virtual double height() const;
    virtual void setHeight(double v);
    double alpha() const { return color_.am; }
    void setAlpha(double v);
    bool visible() const { return visible_; }
    void setVisible(bool v);
    const std::u16string& name() const { return name_; }
    void setName(std::u16string v) { name_ = std::move(v); }

    // The matrix and colour transform as plain values (Transform is the runtime's object view).
    const geom::Affine& matrix() const { return matrix_; }
    void setMatrix(const geom::Affine& m);
    const geom::ColorAdjust& colorAdjust() const { return color_; }
    void setColorAdjust(const geom::ColorAdjust& c);
    std::shared_ptr<geom::Transform> transform();
    void setTransform(const std::shared_ptr<geom::Transform>& t);
    // From this object's space to the space of its top-most ancestor (the stage when on it).
    geom::Affine concatenatedMatrix() const;
    geom::ColorAdjust concatenatedColor() const;

    // An object shows only inside its mask's shape; an object that is a mask is not drawn itself.
    std::shared_ptr<DisplayObject> mask() const { return mask_; }
    void setMask(const std::shared_ptr<DisplayObject>& m);
    DisplayObject* maskedObject() const { return maskOf_; }
    // A timeline's clip layer: placed with a clip depth, it masks the siblings at the depths above
    // its own up to that one, and is not drawn itself (0: none).
    int32_t clipDepth() const { return clipDepth_; }
    void setClipDepth(int32_t depth);
    // The clip layer whose range this object stands in (the innermost of nested ones), or null.
    DisplayObject* clipMask() const { return clipMask_; }
    // Masks, by code or as clip layers, are neither drawn nor hit themselves.
    bool isMask() const { return maskOf_ || clipDepth_ > 0; }

    // How its pixels combine with what lies below.
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode mode);
    const std::u16string& blendModeValue() const { return blendModeName(blendMode_); }
    // ArgumentError for a name that is no blend mode.
    void setBlendModeValue(const std::u16string& name);

    // Copies in, copies out, as the runtime does.
    std::vector<std::shared_ptr<filters::BitmapFilter>> filters() const;
    void setFilters(const std::vector<std::shared_ptr<filters::BitmapFilter>>& list);
    const std::vector<std::shared_ptr<filters::BitmapFilter>>& activeFilters() const { return filters_; }
    Value filtersValue() const;
    void setFiltersValue(const Value& list);
    // True also while filters are set: filtered objects are always cached.
    bool cacheAsBitmap() const { return cacheAsBitmap_ || !filters_.empty(); }
    void setCacheAsBitmap(bool v);

    DisplayObjectContainer* parent() const { return parent_; }
    std::shared_ptr<DisplayObjectContainer> parentObject() const;
    Stage* stage() const;
    std::shared_ptr<Stage> stageObject() const;
    // The movie root above this object (marked by the movie loader), else the stage when on it.
    std::shared_ptr<DisplayObject> root() const;
    // The loader's record of the movie this object belongs to (its LoaderInfo), or null.
    std::shared_ptr<Object> loaderInfo() const;
    // Marks this object as the root of a loaded movie, carrying that movie's loader record.
    void setMovieRoot(std::shared_ptr<Object> movieInfo);
    bool isMovieRoot() const { return movieRoot_; }

    double mouseX() const;
    double mouseY() const;

    // Bounds in target's space (null: this object's own space), with strokes (getBounds) or
    // without (getRect).
    std::shared_ptr<geom::Rectangle> getBounds(const std::shared_ptr<DisplayObject>& target) const;
    std::shared_ptr<geom::Rectangle> getRect(const std::shared_ptr<DisplayObject>& target) const;
    geom::Rect boundsIn(const DisplayObject* target, bool withStrokes) const;
    // Own content and children, in this object's space.
    virtual geom::Rect localBounds(bool withStrokes) const;

    std::shared_ptr<geom::Point> localToGlobal(const std::shared_ptr<geom::Point>& p) const;
    std::shared_ptr<geom::Point> globalToLocal(const std::shared_ptr<geom::Point>& p) const;
    // A point in stage coordinates against the bounding box, or the drawn shapes with shapeFlag.
    bool hitTestPoint(double x, double y, bool shapeFlag = false) const;
    bool hitTestObject(const std::shared_ptr<DisplayObject>& other) const;
    // Shape test of a point in this object's space: inside the mask, then own content or a
    // visible child.
    bool hitsShape(double localX, double localY) const;
    bool insideMask(double localX, double localY) const;
    virtual bool childrenHit(double, double) const { return false; }

    // The object's own drawn content, without children, in its own space.
    virtual geom::Rect contentBounds(bool withStrokes) const;
    virtual bool contentHits(double localX, double localY) const;

    // Depth at which a movie's timeline placed this object (0: placed by code).
    int32_t timelineDepth() const { return timelineDepth_; }
    void setTimelineDepth(int32_t d);

    events::EventDispatcher* eventParent() const override;

    // Every change that shows goes through here (the setters, drawing, pixels, text), so that the
    // stage redraws only what changed: a RenderRecord::Change.
    void renderChanged(uint8_t change);
    render::RenderRecord& renderRecord() const { return record_; }

private:
    friend class DisplayObjectContainer;

    void rebuildMatrix();
    void decomposeMatrix();
    // Marks every ancestor as holding a change, up to one that is marked already.
    void markAncestors();

    DisplayObjectContainer* parent_ = nullptr;
    geom::Affine matrix_;
    double scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    geom::ColorAdjust color_;
    bool visible_ = true;
    bool cacheAsBitmap_ = false;
    bool movieRoot_ = false;
    std::u16string name_;
    std::shared_ptr<DisplayObject> mask_;
    DisplayObject* maskOf_ = nullptr;
    int32_t clipDepth_ = 0;
    DisplayObject* clipMask_ = nullptr;  // a sibling, kept by the parent while both are its children
    BlendMode blendMode_ = BlendMode::Normal;
    std::vector<std::shared_ptr<filters::BitmapFilter>> filters_;
    std::shared_ptr<Object> movieInfo_;
    int32_t timelineDepth_ = 0;
    mutable render::RenderRecord record_;
};

}  // namespace flash::display
