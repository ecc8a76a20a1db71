// A 2D affine transform (the runtime's flash.geom.Matrix), and the plain value the display list uses.
#pragma once
#include <memory>
#include <string>

#include "flash/core/Object.h"
#include "flash/geom/Point.h"
#include "flash/geom/Rectangle.h"

namespace flash::geom {

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    // This transform followed by `then` (the runtime's concat).
    Affine then(const Affine& n) const;
    // The inverse; a singular matrix inverts to a zero-scale one at the negated translation.
    Affine inverted() const;
    bool isIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    void apply(double x, double y, double& ox, double& oy) const {
        ox = a * x + c * y + tx;
        oy = b * x + d * y + ty;
    }
    // The axis-aligned box around the transformed rectangle.
    Rect mapRect(const Rect& r) const;
    bool operator==(const Affine&) const = default;
};

class Matrix : public Object {
public:
    explicit Matrix(double a = 1, double b = 0, double c = 0, double d = 1, double tx = 0, double ty = 0)
        : a(a), b(b), c(c), d(d), tx(tx), ty(ty) {}
    explicit Matrix(const Affine& m) : a(m.a), b(m.b), c(m.c), d(m.d), tx(m.tx), ty(m.ty) {}

    double a, b, c, d, tx, ty;

    Affine affine() const { return {a, b, c, d, tx, ty}; }
    void setAffine(const Affine& m);

    std::shared_ptr<Matrix> clone() const;
    void concat(const std::shared_ptr<Matrix>& m);
    void identity();
    void invert();
    void rotate(double angle);
    void scale(double sx, double sy);
    void translate(double dx, double dy);
    void createBox(double scaleX, double scaleY, double rotation = 0, double tx = 0, double ty = 0);
    // The gradient square (1638.4 units wide, centred on 0) mapped onto a box of width by height.
    void createGradientBox(double width, double height, double rotation = 0, double tx = 0, double ty = 0);
    std::shared_ptr<Point> transformPoint(const std::shared_ptr<Point>& p) const;
    std::shared_ptr<Point> deltaTransformPoint(const std::shared_ptr<Point>& p) const;
    void copyFrom(const std::shared_ptr<Matrix>& m);
    void setTo(double na, double nb, double nc, double nd, double ntx, double nty);

    std::u16string toString() const override;
};

}  // namespace flash::geom
