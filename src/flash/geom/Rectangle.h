// An axis-aligned rectangle by its top-left corner and size (the runtime's flash.geom.Rectangle).
#pragma once
#include <memory>
#include <string>

#include "flash/core/Object.h"
#include "flash/geom/Point.h"

namespace flash::geom {

// The plain value behind Rectangle, used by the display list for bounds without allocating.
struct Rect {
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
    // Zero, negative and NaN sizes all count as empty, which is why the tests are negated rather
    // than written as <= 0.
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    // The union of two rectangles; an empty one adds nothing.
    Rect united(const Rect& o) const;
    // Disjoint or merely touching rectangles give the default all-zero Rect.
    Rect intersected(const Rect& o) const;
    // Half-open on both axes, so a point on the border between two adjoining rectangles belongs to
    // just one of them.
    bool contains(double px, double py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    // Compares the fields exactly, so two empty rectangles at different positions are not equal.
    bool operator==(const Rect&) const = default;
};

// The mutable, shared object form of Rect. Its fields are public and unchecked, and right and
// bottom are derived on each call, so writing x or y directly moves the whole rectangle.
class Rectangle : public Object {
public:
    explicit Rectangle(double x = 0, double y = 0, double width = 0, double height = 0)
        : x(x), y(y), width(width), height(height) {}
    explicit Rectangle(const Rect& r) : x(r.x), y(r.y), width(r.width), height(r.height) {}

    double x, y, width, height;

    // A snapshot by value; later changes to this object do not reach it.
    Rect rect() const { return {x, y, width, height}; }

    double left() const { return x; }
    // Moving the left or top edge keeps the opposite edge in place.
    void setLeft(double v);
    double right() const { return x + width; }
    // Only the width changes. A value left of x makes it negative, and the rectangle then counts
    // as empty.
    void setRight(double v) { width = v - x; }
    double top() const { return y; }
    void setTop(double v);
    double bottom() const { return y + height; }
    void setBottom(double v) { height = v - y; }
    std::shared_ptr<Point> topLeft() const;
    void setTopLeft(const std::shared_ptr<Point>& p);
    std::shared_ptr<Point> bottomRight() const;
    void setBottomRight(const std::shared_ptr<Point>& p);
    std::shared_ptr<Point> size() const;
    void setSize(const std::shared_ptr<Point>& p);

    std::shared_ptr<Rectangle> clone() const;
    bool contains(double px, double py) const;
    bool containsPoint(const std::shared_ptr<Point>& p) const;
    bool containsRect(const std::shared_ptr<Rectangle>& r) const;
    // Null compares as unequal, whereas the other methods taking a pointer throw on it.
    bool equals(const std::shared_ptr<Rectangle>& r) const;
    bool intersects(const std::shared_ptr<Rectangle>& r) const;
    std::shared_ptr<Rectangle> intersection(const std::shared_ptr<Rectangle>& r) const;
    std::shared_ptr<Rectangle> union_(const std::shared_ptr<Rectangle>& r) const;
    bool isEmpty() const;
    void setEmpty();
    void inflate(double dx, double dy);
    void inflatePoint(const std::shared_ptr<Point>& p);
    void offset(double dx, double dy);
    void offsetPoint(const std::shared_ptr<Point>& p);
    void copyFrom(const std::shared_ptr<Rectangle>& r);
    void setTo(double nx, double ny, double nw, double nh);

    std::u16string toString() const override;
};

}  // namespace flash::geom
