// A position or vector in two dimensions (the runtime's flash.geom.Point).
#pragma once
#include <memory>
#include <string>

#include "flash/core/Object.h"

namespace flash::geom {

class Point : public Object {
public:
    explicit Point(double x = 0, double y = 0) : x(x), y(y) {}

    double x;
    double y;

    double length() const;
    std::shared_ptr<Point> add(const std::shared_ptr<Point>& v) const;
    std::shared_ptr<Point> subtract(const std::shared_ptr<Point>& v) const;
    std::shared_ptr<Point> clone() const;
    bool equals(const std::shared_ptr<Point>& other) const;
    // Scales the vector to the given length; a zero vector stays zero.
    void normalize(double thickness);
    void offset(double dx, double dy);
    void setTo(double nx, double ny);
    void copyFrom(const std::shared_ptr<Point>& source);

    static double distance(const std::shared_ptr<Point>& a, const std::shared_ptr<Point>& b);
    // f = 1 gives a, f = 0 gives b, as the runtime defines it.
    static std::shared_ptr<Point> interpolate(const std::shared_ptr<Point>& a, const std::shared_ptr<Point>& b, double f);
    static std::shared_ptr<Point> polar(double len, double angle);

    std::u16string toString() const override;
};

}  // namespace flash::geom
