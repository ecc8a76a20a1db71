/*
 * Implements affine transforms twice over: Affine is a plain value that does the composing,
 * inverting and mapping, and Matrix is the mutable object registered with the runtime. Most Matrix
 * operations copy their fields out with affine(), compute a new Affine and store it through
 * setAffine() and setTo(). Operations such as rotate() and scale() append to what the matrix
 * already does, while createBox() and setTo() discard it.
 */
#include "flash/geom/Matrix.h"

#include <algorithm>
#include <cmath>

#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"

namespace flash::geom {
namespace {
// Raises the null-reference error before the caller reads or changes anything.
template <class T>
const T& need(const std::shared_ptr<T>& p) {
    if (!p) throw errors::nullReference();
    return *p;
}
}  // namespace

// Order matters. Scaling by 2 and then moving by 5 gives tx 5, but moving by 5 and then scaling by
// 2 gives tx 10, because this translation also passes through n.
Affine Affine::then(const Affine& n) const {
    return {a * n.a + b * n.c,        a * n.b + b * n.d,        c * n.a + d * n.c,
            c * n.b + d * n.d,        tx * n.a + ty * n.c + n.tx, tx * n.b + ty * n.d + n.ty};
}

// For a 2, d 4, tx 6, ty 8 the determinant is 8, so the result has a 0.5, d 0.25, tx -3, ty -2.
// Only a determinant of exactly 0 takes the singular path, since it would otherwise be a divisor.
Affine Affine::inverted() const {
    const double det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, -tx, -ty};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// All four corners are needed, as rotation, skew or a negative scale can make any of them the
// extreme one. A quarter turn (b 1, c -1) takes a 10 by 4 box at the origin to x -4, y 0, width 4,
// height 10.
Rect Affine::mapRect(const Rect& r) const {
    double xs[4], ys[4];
    apply(r.x, r.y, xs[0], ys[0]);
    apply(r.right(), r.y, xs[1], ys[1]);
    apply(r.x, r.bottom(), xs[2], ys[2]);
    apply(r.right(), r.bottom(), xs[3], ys[3]);
    const auto [minX, maxX] = std::minmax_element(xs, xs + 4);
    const auto [minY, maxY] = std::minmax_element(ys, ys + 4);
    return {*minX, *minY, *maxX - *minX, *maxY - *minY};
}

void Matrix::setAffine(const Affine& m) {
    setTo(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

std::shared_ptr<Matrix> Matrix::clone() const {
    return create<Matrix>(affine());
}

void Matrix::concat(const std::shared_ptr<Matrix>& m) {
    setAffine(affine().then(need(m).affine()));
}

void Matrix::identity() {
    setAffine(Affine{});
}

void Matrix::invert() {
    setAffine(affine().inverted());
}

// The angle is in radians. The turn is about the origin and comes after the existing transform, so
// tx and ty are rotated too.
void Matrix::rotate(double angle) {
    const double cs = std::cos(angle), sn = std::sin(angle);
    setAffine(affine().then({cs, sn, -sn, cs, 0, 0}));
}

void Matrix::scale(double sx, double sy) {
    setAffine(affine().then({sx, 0, 0, sy, 0, 0}));
}

// Being the last step, a translation only adds to tx and ty; a to d need no change.
void Matrix::translate(double dx, double dy) {
    tx += dx;
    ty += dy;
}

// Gives the same matrix as identity(), rotate(), scale() and translate() in that order, so the
// scaling acts along the axes after the turn.
void Matrix::createBox(double scaleX, double scaleY, double rotation, double ntx, double nty) {
    const double cs = std::cos(rotation), sn = std::sin(rotation);
    setTo(scaleX * cs, scaleY * sn, -scaleX * sn, scaleY * cs, ntx, nty);
}

void Matrix::createGradientBox(double width, double height, double rotation, double ntx, double nty) {
    // Half the size is added because the gradient square is centred on 0. Unrotated with width 200
    // and ntx 10, its edges at -819.2 and 819.2 land on 10 and 210.
    createBox(width / 1638.4, height / 1638.4, rotation, ntx + width / 2, nty + height / 2);
}

std::shared_ptr<Point> Matrix::transformPoint(const std::shared_ptr<Point>& p) const {
    double x, y;
    const Point& q = need(p);
    affine().apply(q.x, q.y, x, y);
    return create<Point>(x, y);
}

// Leaves out tx and ty, so it suits distances and directions rather than positions.
std::shared_ptr<Point> Matrix::deltaTransformPoint(const std::shared_ptr<Point>& p) const {
    const Point& q = need(p);
    return create<Point>(a * q.x + c * q.y, b * q.x + d * q.y);
}

void Matrix::copyFrom(const std::shared_ptr<Matrix>& m) {
    setAffine(need(m).affine());
}

void Matrix::setTo(double na, double nb, double nc, double nd, double ntx, double nty) {
    a = na;
    b = nb;
    c = nc;
    d = nd;
    tx = ntx;
    ty = nty;
}

std::u16string Matrix::toString() const {
    return u"(a=" + numberToString(a) + u", b=" + numberToString(b) + u", c=" + numberToString(c) + u", d=" +
           numberToString(d) + u", tx=" + numberToString(tx) + u", ty=" + numberToString(ty) + u")";
}

namespace {
// Member pointers carry no default arguments, so the trailing zeros restate the header's defaults
// for rotation, tx and ty. Change both places together.
const auto registration = Registration<Matrix>(u"flash.geom.Matrix", u"Object")
                              .constructor<double, double, double, double, double, double>(1.0, 0.0, 0.0, 1.0, 0.0, 0.0)
                              .field(u"a", &Matrix::a)
                              .field(u"b", &Matrix::b)
                              .field(u"c", &Matrix::c)
                              .field(u"d", &Matrix::d)
                              .field(u"tx", &Matrix::tx)
                              .field(u"ty", &Matrix::ty)
                              .method(u"clone", &Matrix::clone)
                              .method(u"concat", &Matrix::concat)
                              .method(u"identity", &Matrix::identity)
                              .method(u"invert", &Matrix::invert)
                              .method(u"rotate", &Matrix::rotate)
                              .method(u"scale", &Matrix::scale)
                              .method(u"translate", &Matrix::translate)
                              .method(u"createBox", &Matrix::createBox, 0.0, 0.0, 0.0)
                              .method(u"createGradientBox", &Matrix::createGradientBox, 0.0, 0.0, 0.0)
                              .method(u"transformPoint", &Matrix::transformPoint)
                              .method(u"deltaTransformPoint", &Matrix::deltaTransformPoint)
                              .method(u"copyFrom", &Matrix::copyFrom)
                              .method(u"setTo", &Matrix::setTo)
                              .method(u"toString", &Matrix::toString);
}  // namespace

}  // namespace flash::geom
