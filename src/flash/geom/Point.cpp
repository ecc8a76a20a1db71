/*
 * Provides vector arithmetic on mutable points. Operations that yield a point, such as add(),
 * interpolate() and polar(), return a new object and leave their operands alone, while
 * normalize(), offset(), setTo() and copyFrom() change the point in place. Null arguments raise an
 * error through one shared helper, except in equals(), which treats null as simply unequal.
 */
#include "flash/geom/Point.h"

#include <cmath>

#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"

namespace flash::geom {
namespace {
// Despite its name, a null pointer is not read as the zero point: it throws.
const Point& orZero(const std::shared_ptr<Point>& p) {
    if (!p) throw errors::nullReference();
    return *p;
}
}  // namespace

double Point::length() const {
    // std::hypot avoids the overflow that squaring very large coordinates could cause.
    return std::hypot(x, y);
}

std::shared_ptr<Point> Point::add(const std::shared_ptr<Point>& v) const {
    const Point& o = orZero(v);
    return create<Point>(x + o.x, y + o.y);
}

std::shared_ptr<Point> Point::subtract(const std::shared_ptr<Point>& v) const {
    const Point& o = orZero(v);
    return create<Point>(x - o.x, y - o.y);
}

std::shared_ptr<Point> Point::clone() const {
    return create<Point>(x, y);
}

// Compares exactly, with no tolerance, so rounding differences count and a NaN coordinate makes a
// point unequal even to itself.
bool Point::equals(const std::shared_ptr<Point>& other) const {
    return other && other->x == x && other->y == y;
}

void Point::normalize(double thickness) {
    const double len = length();
    // Guards the divisions below. Otherwise (3, 4) with thickness 10 has length 5 and becomes (6,
    // 8); a negative thickness reverses the direction.
    if (len == 0) return;
    x = x / len * thickness;
    y = y / len * thickness;
}

void Point::offset(double dx, double dy) {
    x += dx;
    y += dy;
}

void Point::setTo(double nx, double ny) {
    x = nx;
    y = ny;
}

void Point::copyFrom(const std::shared_ptr<Point>& source) {
    // This line must come first: its null check covers the direct dereference on the next one.
    x = orZero(source).x;
    y = source->y;
}

double Point::distance(const std::shared_ptr<Point>& a, const std::shared_ptr<Point>& b) {
    const Point &p = orZero(a), &q = orZero(b);
    return std::hypot(p.x - q.x, p.y - q.y);
}

std::shared_ptr<Point> Point::interpolate(const std::shared_ptr<Point>& a, const std::shared_ptr<Point>& b, double f) {
    const Point &p = orZero(a), &q = orZero(b);
    // Starts at b and moves towards a: from x 2 to x 10, f 0.25 gives 4. Values of f outside 0..1
    // are not clamped and extrapolate along the line.
    return create<Point>(q.x + f * (p.x - q.x), q.y + f * (p.y - q.y));
}

// The angle is in radians, measured from the positive x axis towards positive y.
std::shared_ptr<Point> Point::polar(double len, double angle) {
    return create<Point>(len * std::cos(angle), len * std::sin(angle));
}

std::u16string Point::toString() const {
    return u"(x=" + numberToString(x) + u", y=" + numberToString(y) + u")";
}

namespace {
const auto registration = Registration<Point>(u"flash.geom.Point", u"Object")
                              .constructor<double, double>(0.0, 0.0)
                              .field(u"x", &Point::x)
                              .field(u"y", &Point::y)
                              .getter(u"length", &Point::length)
                              .method(u"add", &Point::add)
                              .method(u"subtract", &Point::subtract)
                              .method(u"clone", &Point::clone)
                              .method(u"equals", &Point::equals)
                              .method(u"normalize", &Point::normalize)
                              .method(u"offset", &Point::offset)
                              .method(u"setTo", &Point::setTo)
                              .method(u"copyFrom", &Point::copyFrom)
                              .method(u"toString", &Point::toString)
                              .staticMethod(u"distance", &Point::distance)
                              .staticMethod(u"interpolate", &Point::interpolate)
                              .staticMethod(u"polar", &Point::polar);
}  // namespace

}  // namespace flash::geom
