/*
 * Computes the easing curves from a few base functions that start slowly, deriving the other forms
 * by mirroring them. out() turns a base curve around and inOut() joins both halves, so each family
 * needs only one formula. Bounce is the exception: its out form is the base, and its in form is
 * mirrored from it.
 */
#include "flash/tween/Easing.h"

#include <cmath>

namespace flash::tween {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kBack = 1.70158;

// The in-out form of an in-curve: the in-curve over the first half, mirrored over the second.
template <double (*In)(double)>
double inOut(double t) {
    // Both halves meet at 0.5. For power2, t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5 ? In(t * 2) / 2 : 1 - In((1 - t) * 2) / 2;
}
template <double (*In)(double)>
double out(double t) {
    // The in-curve turned by half a circle: for power2, t = 0.25 gives 1 - 0.5625 = 0.4375.
    return 1 - In(1 - t);
}

double power2(double t) { return t * t; }
double power3(double t) { return t * t * t; }
double power4(double t) { return t * t * t * t; }
double power5(double t) { return t * t * t * t * t; }
double sine(double t) { return 1 - std::cos(t * kPi / 2); }
// The power alone would give about 0.001 at t = 0, so the start is set to exactly 0.
double expo(double t) { return t <= 0 ? 0 : std::pow(2, 10 * (t - 1)); }
double circ(double t) { return 1 - std::sqrt(1 - t * t); }
// Negative until t passes kBack / (kBack + 1), about 0.63, with a lowest value near -0.1; at t = 1
// the terms cancel to 1.
double back(double t) { return t * t * ((kBack + 1) * t - kBack); }
double elastic(double t) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A sine of period 0.3 whose swing doubles with every 0.1 of t.
    return -std::pow(2, 10 * (t - 1)) * std::sin((t - 1.075) * (2 * kPi) / 0.3);
}
// Four pieces of one parabola. Each later branch moves t to the middle of its arc and adds the
// height of its lowest point, so neighbouring arcs meet at 1; the second dips to 0.75.
double bounceOutCurve(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return t -= 1.5 / 2.75, 7.5625 * t * t + 0.75;
    if (t < 2.5 / 2.75) return t -= 2.25 / 2.75, 7.5625 * t * t + 0.9375;
    return t -= 2.625 / 2.75, 7.5625 * t * t + 0.984375;
}
double bounceInCurve(double t) { return 1 - bounceOutCurve(1 - t); }

}  // namespace

double Easing::linear(double t) { return t; }
double Easing::quadIn(double t) { return power2(t); }
double Easing::quadOut(double t) { return out<power2>(t); }
double Easing::quadInOut(double t) { return inOut<power2>(t); }
double Easing::cubicIn(double t) { return power3(t); }
double Easing::cubicOut(double t) { return out<power3>(t); }
double Easing::cubicInOut(double t) { return inOut<power3>(t); }
double Easing::quartIn(double t) { return power4(t); }
double Easing::quartOut(double t) { return out<power4>(t); }
double Easing::quartInOut(double t) { return inOut<power4>(t); }
double Easing::quintIn(double t) { return power5(t); }
double Easing::quintOut(double t) { return out<power5>(t); }
double Easing::quintInOut(double t) { return inOut<power5>(t); }
double Easing::sineIn(double t) { return sine(t); }
double Easing::sineOut(double t) { return out<sine>(t); }
double Easing::sineInOut(double t) { return inOut<sine>(t); }
double Easing::expoIn(double t) { return expo(t); }
double Easing::expoOut(double t) { return t >= 1 ? 1 : out<expo>(t); }
double Easing::expoInOut(double t) { return t <= 0 ? 0 : (t >= 1 ? 1 : inOut<expo>(t)); }
double Easing::circIn(double t) { return circ(t); }
double Easing::circOut(double t) { return out<circ>(t); }
double Easing::circInOut(double t) { return inOut<circ>(t); }
double Easing::backIn(double t) { return back(t); }
double Easing::backOut(double t) { return out<back>(t); }
double Easing::backInOut(double t) { return inOut<back>(t); }
double Easing::elasticIn(double t) { return elastic(t); }
double Easing::elasticOut(double t) { return out<elastic>(t); }
double Easing::elasticInOut(double t) { return inOut<elastic>(t); }
double Easing::bounceIn(double t) { return bounceInCurve(t); }
double Easing::bounceOut(double t) { return bounceOutCurve(t); }
double Easing::bounceInOut(double t) { return inOut<bounceInCurve>(t); }

}  // namespace flash::tween
