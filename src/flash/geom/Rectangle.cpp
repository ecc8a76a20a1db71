/*
 * Implements rectangle arithmetic, with unions and intersections computed on the plain Rect value
 * and wrapped into new Rectangle objects. Edge and corner setters work by rewriting position and
 * size, as these are the only stored state. Sizes are never forced to be positive, so an edge
 * moved past its opposite leaves a negative size, which isEmpty() reports as empty. Corner and
 * size getters return fresh points, so changing one does not move the rectangle.
 */
#include "flash/geom/Rectangle.h"

#include <algorithm>

#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"

namespace flash::geom {
namespace {
// Checks for null and gives back a reference; several setters rely on it running before their
// plain p-> access.
template <class T>
const T& need(const std::shared_ptr<T>& p) {
    if (!p) throw errors::nullReference();
    return *p;
}
}  // namespace

Rect Rect::united(const Rect& o) const {
    // Without these early returns, an empty rectangle would still stretch the result to its
    // position. When both are empty, this one is returned, position included.
    if (o.isEmpty()) return *this;
    if (isEmpty()) return o;
    const double l = std::min(x, o.x), t = std::min(y, o.y);
    // The far edges are compared and then turned back into a size: x 0, width 10 united with x 5,
    // width 20 gives x 0, width 25.
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
}

Rect Rect::intersected(const Rect& o) const {
    const double l = std::max(x, o.x), t = std::max(y, o.y);
    const double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    // Rectangles that only touch overlap by zero and also give the all-zero Rect, not an empty one
    // at the shared edge. The negated form catches NaN edges too.
    if (!(r > l) || !(b > t)) return {};
    return {l, t, r - l, b - t};
}

void Rectangle::setLeft(double v) {
    // The width has to be updated while x still holds the old edge. From x 10, width 20, moving
    // left to 15 gives width 15, and the right edge stays at 30.
    width += x - v;
    x = v;
}

void Rectangle::setTop(double v) {
    height += y - v;
    y = v;
}

std::shared_ptr<Point> Rectangle::topLeft() const {
    return create<Point>(x, y);
}

// The bottom-right corner stays in place, so this resizes the rectangle; offset() is the way to
// move it whole.
void Rectangle::setTopLeft(const std::shared_ptr<Point>& p) {
    setLeft(need(p).x);
    setTop(p->y);
}

std::shared_ptr<Point> Rectangle::bottomRight() const {
    return create<Point>(right(), bottom());
}

// The top-left corner stays fixed and only width and height change.
void Rectangle::setBottomRight(const std::shared_ptr<Point>& p) {
    setRight(need(p).x);
    setBottom(p->y);
}

std::shared_ptr<Point> Rectangle::size() const {
    return create<Point>(width, height);
}

void Rectangle::setSize(const std::shared_ptr<Point>& p) {
    // The point is read as a size here: x is the width and y the height.
    width = need(p).x;
    height = p->y;
}

std::shared_ptr<Rectangle> Rectangle::clone() const {
    return create<Rectangle>(x, y, width, height);
}

bool Rectangle::contains(double px, double py) const {
    // Left and top edges are inside, right and bottom are not, so a rectangle at 0 with width 10
    // holds x 0 but not x 10.
    return px >= x && py >= y && px < x + width && py < y + height;
}

bool Rectangle::containsPoint(const std::shared_ptr<Point>& p) const {
    const Point& q = need(p);
    return contains(q.x, q.y);
}

bool Rectangle::containsRect(const std::shared_ptr<Rectangle>& r) const {
    const Rectangle& o = need(r);
    // An empty rectangle is never contained, even when its position lies inside.
    if (o.isEmpty()) return false;
    // The far edges may coincide, unlike in contains(), so a non-empty rectangle contains itself.
    return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
}

bool Rectangle::equals(const std::shared_ptr<Rectangle>& r) const {
    return r && r->x == x && r->y == y && r->width == width && r->height == height;
}

// Needs an overlap of positive area; sharing an edge or a corner does not count.
bool Rectangle::intersects(const std::shared_ptr<Rectangle>& r) const {
    return !rect().intersected(need(r).rect()).isEmpty();
}

std::shared_ptr<Rectangle> Rectangle::intersection(const std::shared_ptr<Rectangle>& r) const {
    return create<Rectangle>(rect().intersected(need(r).rect()));
}

// The trailing underscore is needed because union is a C++ keyword; the runtime name is registered
// without it.
std::shared_ptr<Rectangle> Rectangle::union_(const std::shared_ptr<Rectangle>& r) const {
    return create<Rectangle>(rect().united(need(r).rect()));
}

bool Rectangle::isEmpty() const {
    return rect().isEmpty();
}

void Rectangle::setEmpty() {
    x = y = width = height = 0;
}

// Grows by dx and dy on both sides, so the size changes by twice that and the centre stays put.
// Negative amounts shrink with no floor: width 10 with dx -6 ends at -2.
void Rectangle::inflate(double dx, double dy) {
    x -= dx;
    width += 2 * dx;
    y -= dy;
    height += 2 * dy;
}

void Rectangle::inflatePoint(const std::shared_ptr<Point>& p) {
    const Point& q = need(p);
    inflate(q.x, q.y);
}

void Rectangle::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

void Rectangle::offsetPoint(const std::shared_ptr<Point>& p) {
    const Point& q = need(p);
    offset(q.x, q.y);
}

void Rectangle::copyFrom(const std::shared_ptr<Rectangle>& r) {
    const Rectangle& o = need(r);
    // The plain doubles are passed by value, so copying a rectangle onto itself is harmless.
    setTo(o.x, o.y, o.width, o.height);
}

void Rectangle::setTo(double nx, double ny, double nw, double nh) {
    x = nx;
    y = ny;
    width = nw;
    height = nh;
}

std::u16string Rectangle::toString() const {
    return u"(x=" + numberToString(x) + u", y=" + numberToString(y) + u", w=" + numberToString(width) +
           u", h=" + numberToString(height) + u")";
}

namespace {
// The constructor defaults are listed again here, separately from those in the header, so keep the
// two in step.
const auto registration = Registration<Rectangle>(u"flash.geom.Rectangle", u"Object")
                              .constructor<double, double, double, double>(0.0, 0.0, 0.0, 0.0)
                              .field(u"x", &Rectangle::x)
                              .field(u"y", &Rectangle::y)
                              .field(u"width", &Rectangle::width)
                              .field(u"height", &Rectangle::height)
                              .accessor(u"left", &Rectangle::left, &Rectangle::setLeft)
                              .accessor(u"right", &Rectangle::right, &Rectangle::setRight)
                              .accessor(u"top", &Rectangle::top, &Rectangle::setTop)
                              .accessor(u"bottom", &Rectangle::bottom, &Rectangle::setBottom)
                              .accessor(u"topLeft", &Rectangle::topLeft, &Rectangle::setTopLeft)
                              .accessor(u"bottomRight", &Rectangle::bottomRight, &Rectangle::setBottomRight)
                              .accessor(u"size", &Rectangle::size, &Rectangle::setSize)
                              .method(u"clone", &Rectangle::clone)
                              .method(u"contains", &Rectangle::contains)
                              .method(u"containsPoint", &Rectangle::containsPoint)
                              .method(u"containsRect", &Rectangle::containsRect)
                              .method(u"equals", &Rectangle::equals)
                              .method(u"intersects", &Rectangle::intersects)
                              .method(u"intersection", &Rectangle::intersection)
                              .method(u"union", &Rectangle::union_)
                              .method(u"isEmpty", &Rectangle::isEmpty)
                              .method(u"setEmpty", &Rectangle::setEmpty)
                              .method(u"inflate", &Rectangle::inflate)
                              .method(u"inflatePoint", &Rectangle::inflatePoint)
                              .method(u"offset", &Rectangle::offset)
                              .method(u"offsetPoint", &Rectangle::offsetPoint)
                              .method(u"copyFrom", &Rectangle::copyFrom)
                              .method(u"setTo", &Rectangle::setTo)
                              .method(u"toString", &Rectangle::toString);
}  // namespace

}  // namespace flash::geom
