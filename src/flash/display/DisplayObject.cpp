/*
 * Holds an object's placement in two forms, a matrix and separate scale and rotation values:
 * setting scale, rotation or size rebuilds the matrix, and setting a matrix recomputes the
 * separate values. Setters that change the picture set bits in the render record and mark the
 * ancestors. Points, bounds and hit tests climb the parent links to the top-most ancestor's space
 * and come down through inverted matrices. An object owns its mask and the mask points back at it,
 * so both ends must change together.
 */
#include "flash/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/Stage.h"
#include "flash/display/ValueLists.h"
#include "flash/geom/Transform.h"

namespace flash::display {
namespace {
uint64_t instanceCounter = 0;

const DisplayObject* topOf(const DisplayObject* o) {
    while (o->parent()) o = o->parent();
    return o;
}

// fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270 becomes
// -90 and 540 becomes 180. Both 180 and -180 stay as they are.
double normalizedDegrees(double v) {
    if (!std::isfinite(v)) return 0;
    v = std::fmod(v, 360);
    if (v > 180) v -= 360;
    if (v < -180) v += 360;
    return v;
}

// Exact values at the quarter turns keep axis-aligned objects free of rounding noise.
void cosSin(double degrees, double& cs, double& sn) {
    // The cosine of pi / 2 in doubles is about 6e-17, not 0. Both half turns are listed because
    // normalizedDegrees can return either.
    if (degrees == 0) cs = 1, sn = 0;
    else if (degrees == 90) cs = 0, sn = 1;
    else if (degrees == -90) cs = 0, sn = -1;
    else if (degrees == 180 || degrees == -180) cs = -1, sn = 0;
    else {
        const double r = degrees * std::numbers::pi / 180;
        cs = std::cos(r);
        sn = std::sin(r);
    }
}

std::shared_ptr<geom::Point> pointArg(const std::shared_ptr<geom::Point>& p) {
    if (!p) throw errors::nullParameter(u"point");
    return p;
}
}  // namespace

DisplayObject::DisplayObject() : name_(u"instance" + intToString(static_cast<int64_t>(++instanceCounter))) {}

// The mask may outlive this object, so its back pointer is cleared and it shows again. An object
// in use as a mask is itself kept alive by its owner's mask_.
DisplayObject::~DisplayObject() {
    if (mask_) {
        mask_->maskOf_ = nullptr;
        mask_->renderChanged(render::RenderRecord::Placement);
    }
}

void DisplayObject::renderChanged(uint8_t change) {
    // change may hold several bits; the early return needs all of them set, so a new bit beside an
    // old one is still recorded.
    if ((record_.changes & change) == change) return;  // marked already, and so are the ancestors
    record_.changes |= change;
    markAncestors();
}

// Stopping at the first marked ancestor is right only while everything above a marked one is
// marked too, so marks must not be cleared halfway up a chain.
void DisplayObject::markAncestors() {
    for (DisplayObject* p = parent_; p && !(p->record_.changes & render::RenderRecord::Descendant); p = p->parent_)
        p->record_.changes |= render::RenderRecord::Descendant;
}

void DisplayObject::setX(double v) {
    v = std::isfinite(v) ? v : 0;
    if (v == matrix_.tx) return;
    matrix_.tx = v;
    renderChanged(render::RenderRecord::Placement);
}

void DisplayObject::setY(double v) {
    v = std::isfinite(v) ? v : 0;
    if (v == matrix_.ty) return;
    matrix_.ty = v;
    renderChanged(render::RenderRecord::Placement);
}

void DisplayObject::setScaleX(double v) {
    scaleX_ = std::isfinite(v) ? v : 0;
    rebuildMatrix();
}

void DisplayObject::setScaleY(double v) {
    scaleY_ = std::isfinite(v) ? v : 0;
    rebuildMatrix();
}

void DisplayObject::setRotation(double v) {
    rotation_ = normalizedDegrees(v);
    rebuildMatrix();
}

// Each axis is its scale times the rotated unit vector; tx and ty stay. With scaleX 2, scaleY 1
// and rotation 90 the result is a 0, b 2, c -1, d 0. The axes come out at right angles, so a skew
// given to setMatrix is not carried over.
void DisplayObject::rebuildMatrix() {
    double cs, sn;
    cosSin(rotation_, cs, sn);
    const geom::Affine before = matrix_;
    matrix_.a = scaleX_ * cs;
    matrix_.b = scaleX_ * sn;
    matrix_.c = -scaleY_ * sn;
    matrix_.d = scaleY_ * cs;
    if (!(matrix_ == before)) renderChanged(render::RenderRecord::Placement);
}

// The scales are the lengths of the two axes, the rotation the direction of the x axis. A negative
// determinant means mirroring, which is put on scaleY: a -1, d 1 reads as scaleX 1, scaleY -1,
// rotation 180, and that rebuilds to the same matrix.
void DisplayObject::decomposeMatrix() {
    scaleX_ = std::hypot(matrix_.a, matrix_.b);
    scaleY_ = std::hypot(matrix_.c, matrix_.d);
    if (matrix_.a * matrix_.d - matrix_.b * matrix_.c < 0) scaleY_ = -scaleY_;
    rotation_ = scaleX_ == 0 ? 0 : normalizedDegrees(std::atan2(matrix_.b, matrix_.a) * 180 / std::numbers::pi);
}

void DisplayObject::setMatrix(const geom::Affine& m) {
    if (!(m == matrix_)) renderChanged(render::RenderRecord::Placement);
    matrix_ = m;
    decomposeMatrix();
}

double DisplayObject::width() const {
    return matrix_.mapRect(localBounds(true)).width;
}

double DisplayObject::height() const {
    return matrix_.mapRect(localBounds(true)).height;
}

// The scale that gives the wanted size in the parent's space, the other axis and the rotation kept.
void DisplayObject::setWidth(double v) {
    const geom::Rect lb = localBounds(true);
    // Without a width there is nothing to scale and the division below would be by zero; the
    // negated test also turns away NaN.
    if (!(lb.width > 0) || !std::isfinite(v)) return;
    double cs, sn;
    cosSin(rotation_, cs, sn);
    cs = std::abs(cs), sn = std::abs(sn);
    // Near 90 degrees the width comes from the y axis alone, so no scaleX could give it.
    if (cs < 1e-12) return;
    // The rotated box is cs * scaleX * width + sn * scaleY * height wide, solved here for scaleX.
    // At 60 degrees, a 100 by 100 box with scaleY 1 and v 186.6 gives (186.6 - 86.6) / (0.5 *
    // 100), about 2. Where the y axis alone is wider than v, the scale stops at 0.
    const double magnitude = std::max(0.0, (v - sn * std::abs(scaleY_) * lb.height) / (cs * lb.width));
    scaleX_ = scaleX_ < 0 ? -magnitude : magnitude;
    rebuildMatrix();
}

void DisplayObject::setHeight(double v) {
    const geom::Rect lb = localBounds(true);
    if (!(lb.height > 0) || !std::isfinite(v)) return;
    double cs, sn;
    cosSin(rotation_, cs, sn);
    cs = std::abs(cs), sn = std::abs(sn);
    if (cs < 1e-12) return;
    const double magnitude = std::max(0.0, (v - sn * std::abs(scaleX_) * lb.width) / (cs * lb.height));
    scaleY_ = scaleY_ < 0 ? -magnitude : magnitude;
    rebuildMatrix();
}

void DisplayObject::setAlpha(double v) {
    // Not clamped to 0..1. The value is the colour transform's alpha multiplier, so setColorAdjust
    // replaces it too.
    v = std::isnan(v) ? 0 : v;
    if (v == color_.am) return;
    color_.am = v;
    renderChanged(render::RenderRecord::Placement);
}

void DisplayObject::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    renderChanged(render::RenderRecord::Placement);
}

void DisplayObject::setColorAdjust(const geom::ColorAdjust& c) {
    if (c == color_) return;
    color_ = c;
    renderChanged(render::RenderRecord::Placement);
}

void DisplayObject::setCacheAsBitmap(bool v) {
    if (v == cacheAsBitmap_) return;
    cacheAsBitmap_ = v;
    renderChanged(render::RenderRecord::Placement);
}

std::shared_ptr<geom::Transform> DisplayObject::transform() {
    return create<geom::Transform>(sharedAs<DisplayObject>());
}

void DisplayObject::setTransform(const std::shared_ptr<geom::Transform>& t) {
    if (!t) throw errors::nullParameter(u"transform");
    setMatrix(t->matrixValue());
    setColorAdjust(t->colorValue());
}

geom::Affine DisplayObject::concatenatedMatrix() const {
    geom::Affine m = matrix_;
    // The own matrix applies first and the parents' after it: an origin at x 10 in a parent scaled
    // by 2 lands at 20, where the other order would give 10.
    for (const DisplayObject* p = parent_; p; p = p->parent_) m = m.then(p->matrix_);
    return m;
}

geom::ColorAdjust DisplayObject::concatenatedColor() const {
    geom::ColorAdjust c = color_;
    for (const DisplayObject* p = parent_; p; p = p->parent_) c = p->color_.over(c);
    return c;
}

void DisplayObject::setMask(const std::shared_ptr<DisplayObject>& m) {
    if (mask_ == m) return;
    constexpr auto placement = render::RenderRecord::Placement;
    // A mask is not drawn itself: the old one shows again, the new one no longer does.
    if (mask_) {
        mask_->maskOf_ = nullptr;
        mask_->renderChanged(placement);
    }
    if (m) {
        // A mask serves one object at a time: taking it over leaves its earlier owner unmasked,
        // and that one must be redrawn too.
        if (m->maskOf_ && m->maskOf_ != this) {
            m->maskOf_->mask_.reset();
            m->maskOf_->renderChanged(placement);
        }
        m->maskOf_ = this;
        m->renderChanged(placement);
    }
    mask_ = m;
    renderChanged(placement);
}

void DisplayObject::setClipDepth(int32_t depth) {
    depth = std::max(0, depth);
    if (depth == clipDepth_) return;
    clipDepth_ = depth;
    renderChanged(render::RenderRecord::Placement);
    // The parent reads the stored depth, so this follows the assignment. Going back to 0 works
    // too, since the parent still remembers having had a clip layer.
    if (parent_) parent_->assignClips(this);
}

void DisplayObject::setTimelineDepth(int32_t d) {
    if (d == timelineDepth_) return;
    timelineDepth_ = d;
    if (parent_) parent_->assignClips(this);
}

void DisplayObject::setBlendMode(BlendMode mode) {
    if (mode == blendMode_) return;
    blendMode_ = mode;
    renderChanged(render::RenderRecord::Placement);
}

void DisplayObject::setBlendModeValue(const std::u16string& name) {
    BlendMode mode;
    if (!blendModeNamed(name, mode)) throw errors::notAcceptedValue(u"blendMode");
    setBlendMode(mode);
}

std::vector<std::shared_ptr<filters::BitmapFilter>> DisplayObject::filters() const {
    std::vector<std::shared_ptr<filters::BitmapFilter>> out;
    for (const auto& f : filters_) out.push_back(f->clone());
    return out;
}

void DisplayObject::setFilters(const std::vector<std::shared_ptr<filters::BitmapFilter>>& list) {
    if (filters_.empty() && list.empty()) return;
    // list must not be this object's own activeFilters(), which this empties. Null entries are
    // skipped, and equal filters set again still count as a change.
    filters_.clear();
    for (const auto& f : list)
        if (f) filters_.push_back(f->clone());
    // Filters change the drawing itself (a kept layer is made again), and where it reaches.
    renderChanged(render::RenderRecord::Placement | render::RenderRecord::Content);
}

Value DisplayObject::filtersValue() const {
    std::vector<Value> out;
    for (const auto& f : filters_) out.emplace_back(f->clone());
    return arrayOf(out);
}

void DisplayObject::setFiltersValue(const Value& list) {
    // The whole list is parsed first, so one bad entry throws and leaves the current filters as
    // they were.
    std::vector<std::shared_ptr<filters::BitmapFilter>> parsed;
    for (const Value& v : valuesOf(list)) {
        auto f = v.as<filters::BitmapFilter>();
        if (!f) throw ArgumentError(u"Error #2005: Parameter 0 is of the incorrect type. Should be type Filter.", 2005);
        parsed.push_back(std::move(f));
    }
    setFilters(parsed);
}

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentObject() const {
    return parent_ ? parent_->sharedAs<DisplayObjectContainer>() : nullptr;
}

Stage* DisplayObject::stage() const {
    // The cast gives null when the top-most ancestor is not a stage. A stage asked for its own
    // stage returns itself.
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(topOf(this)));
}

std::shared_ptr<Stage> DisplayObject::stageObject() const {
    Stage* s = stage();
    return s ? s->sharedAs<Stage>() : nullptr;
}

std::shared_ptr<DisplayObject> DisplayObject::root() const {
    // The walk starts at this object and ends at the nearest marked one, so a movie loaded inside
    // another finds its own root.
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (o->movieRoot_) return const_cast<DisplayObject*>(o)->sharedAs<DisplayObject>();
    return stageObject();
}

std::shared_ptr<Object> DisplayObject::loaderInfo() const {
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (o->movieRoot_) return o->movieInfo_;
    return nullptr;
}

void DisplayObject::setMovieRoot(std::shared_ptr<Object> movieInfo) {
    movieRoot_ = true;
    movieInfo_ = std::move(movieInfo);
}

double DisplayObject::mouseX() const {
    Stage* s = stage();
    if (!s) return 0;
    double x, y;
    concatenatedMatrix().inverted().apply(s->mouseX(), s->mouseY(), x, y);
    return x;
}

double DisplayObject::mouseY() const {
    Stage* s = stage();
    if (!s) return 0;
    double x, y;
    concatenatedMatrix().inverted().apply(s->mouseX(), s->mouseY(), x, y);
    return y;
}

geom::Rect DisplayObject::boundsIn(const DisplayObject* target, bool withStrokes) const {
    const geom::Rect local = localBounds(withStrokes);
    if (target == this) return local;
    if (local == geom::Rect{}) return {};  // nothing drawn: no position either
    geom::Affine m = concatenatedMatrix();
    // Up to the top-most ancestor, then down into target, which has to hang under the same one. A
    // null target leaves the result in the top-most space, while getBounds and getRect turn null
    // into this object.
    if (target) m = m.then(target->concatenatedMatrix().inverted());
    return m.mapRect(local);
}

std::shared_ptr<geom::Rectangle> DisplayObject::getBounds(const std::shared_ptr<DisplayObject>& target) const {
    return create<geom::Rectangle>(boundsIn(target ? target.get() : this, true));
}

std::shared_ptr<geom::Rectangle> DisplayObject::getRect(const std::shared_ptr<DisplayObject>& target) const {
    return create<geom::Rectangle>(boundsIn(target ? target.get() : this, false));
}

geom::Rect DisplayObject::localBounds(bool withStrokes) const {
    return contentBounds(withStrokes);
}

geom::Rect DisplayObject::contentBounds(bool) const {
    return {};
}

bool DisplayObject::contentHits(double, double) const {
    return false;
}

std::shared_ptr<geom::Point> DisplayObject::localToGlobal(const std::shared_ptr<geom::Point>& p) const {
    double x, y;
    const auto& q = pointArg(p);
    concatenatedMatrix().apply(q->x, q->y, x, y);
    return create<geom::Point>(x, y);
}

std::shared_ptr<geom::Point> DisplayObject::globalToLocal(const std::shared_ptr<geom::Point>& p) const {
    double x, y;
    const auto& q = pointArg(p);
    concatenatedMatrix().inverted().apply(q->x, q->y, x, y);
    return create<geom::Point>(x, y);
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    if (!shapeFlag) {
        // Edges count as inside and an empty box is never hit. This object's own mask plays no
        // part here, while the shape test below honours it.
        const geom::Rect b = boundsIn(topOf(this), true);
        return x >= b.x && x <= b.right() && y >= b.y && y <= b.bottom() && !b.isEmpty();
    }
    double lx, ly;
    concatenatedMatrix().inverted().apply(x, y, lx, ly);
    return hitsShape(lx, ly);
}

bool DisplayObject::hitTestObject(const std::shared_ptr<DisplayObject>& other) const {
    if (!other) throw errors::nullParameter(u"obj");
    // Only boxes are compared, each in the space of its own top-most ancestor, so the two objects
    // need to share one.
    const geom::Rect a = boundsIn(topOf(this), true), b = other->boundsIn(topOf(other.get()), true);
    return !a.intersected(b).isEmpty();
}

bool DisplayObject::insideMask(double lx, double ly) const {
    if (!mask_ && !clipMask_) return true;
    double gx, gy;
    // The mask may sit elsewhere in the tree, so the point goes through the common top-most space.
    // Both the mask and the clip layer, where present, must contain it.
    concatenatedMatrix().apply(lx, ly, gx, gy);
    // A clip layer tests the clip layers around it in turn.
    for (const DisplayObject* m : {mask_.get(), clipMask_}) {
        if (!m) continue;
        double mx, my;
        m->concatenatedMatrix().inverted().apply(gx, gy, mx, my);
        if (!m->hitsShape(mx, my)) return false;
    }
    return true;
}

bool DisplayObject::hitsShape(double lx, double ly) const {
    // Visibility and isMask are left to the parent's childrenHit, because insideMask calls this on
    // masks, which would otherwise never be hit.
    return insideMask(lx, ly) && (contentHits(lx, ly) || childrenHit(lx, ly));
}

events::EventDispatcher* DisplayObject::eventParent() const {
    return static_cast<events::EventDispatcher*>(parent_);
}

namespace {
// Filters and blend mode are bound through the forms that check element types and names, so bad
// values from code throw.
const auto registration =
    Registration<DisplayObject>(u"flash.display.DisplayObject", u"flash.events.EventDispatcher")
        .noConstructor()
        .accessor(u"x", &DisplayObject::x, &DisplayObject::setX)
        .accessor(u"y", &DisplayObject::y, &DisplayObject::setY)
        .accessor(u"scaleX", &DisplayObject::scaleX, &DisplayObject::setScaleX)
        .accessor(u"scaleY", &DisplayObject::scaleY, &DisplayObject::setScaleY)
        .accessor(u"rotation", &DisplayObject::rotation, &DisplayObject::setRotation)
        .accessor(u"width", &DisplayObject::width, &DisplayObject::setWidth)
        .accessor(u"height", &DisplayObject::height, &DisplayObject::setHeight)
        .accessor(u"alpha", &DisplayObject::alpha, &DisplayObject::setAlpha)
        .accessor(u"visible", &DisplayObject::visible, &DisplayObject::setVisible)
        .accessor(u"name", &DisplayObject::name, &DisplayObject::setName)
        .accessor(u"mask", &DisplayObject::mask, &DisplayObject::setMask)
        .accessor(u"filters", &DisplayObject::filtersValue, &DisplayObject::setFiltersValue)
        .accessor(u"blendMode", &DisplayObject::blendModeValue, &DisplayObject::setBlendModeValue)
        .accessor(u"cacheAsBitmap", &DisplayObject::cacheAsBitmap, &DisplayObject::setCacheAsBitmap)
        .accessor(u"transform", &DisplayObject::transform, &DisplayObject::setTransform)
        .getter(u"parent", &DisplayObject::parentObject)
        .getter(u"stage", &DisplayObject::stageObject)
        .getter(u"root", &DisplayObject::root)
        .getter(u"loaderInfo", &DisplayObject::loaderInfo)
        .getter(u"mouseX", &DisplayObject::mouseX)
        .getter(u"mouseY", &DisplayObject::mouseY)
        .method(u"getBounds", &DisplayObject::getBounds)
        .method(u"getRect", &DisplayObject::getRect)
        .method(u"localToGlobal", &DisplayObject::localToGlobal)
        .method(u"globalToLocal", &DisplayObject::globalToLocal)
        .method(u"hitTestPoint", &DisplayObject::hitTestPoint, false)
        .method(u"hitTestObject", &DisplayObject::hitTestObject);
}  // namespace

}  // namespace flash::display
