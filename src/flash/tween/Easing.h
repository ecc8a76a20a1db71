// Easing curves for tweens: progress 0..1 in, eased progress out (0 at 0, 1 at 1).
#pragma once

namespace flash::tween {

using Ease = double (*)(double t);

// Stateless curves with the signature of Ease, so a tween can keep one as a plain function
// pointer; Tween falls back to quadOut when given none.
class Easing {
public:
    Easing() = delete;

    static double linear(double t);
    // The suffix tells where the motion is slow: In at the start, Out at the end, InOut at both.
    // At t = 0.5 the quad forms give 0.25, 0.75 and 0.5.
    static double quadIn(double t);
    static double quadOut(double t);
    static double quadInOut(double t);
    static double cubicIn(double t);
    static double cubicOut(double t);
    static double cubicInOut(double t);
    static double quartIn(double t);
    static double quartOut(double t);
    static double quartInOut(double t);
    static double quintIn(double t);
    static double quintOut(double t);
    static double quintInOut(double t);
    static double sineIn(double t);
    static double sineOut(double t);
    static double sineInOut(double t);
    static double expoIn(double t);
    static double expoOut(double t);
    static double expoInOut(double t);
    static double circIn(double t);
    static double circOut(double t);
    static double circInOut(double t);
    // Overshoots: back goes past the ends, elastic rings, bounce bounces at the end.
    static double backIn(double t);
    // Peaks near 1.1, so a tweened property passes its end value before settling.
    static double backOut(double t);
    static double backInOut(double t);
    static double elasticIn(double t);
    static double elasticOut(double t);
    static double elasticInOut(double t);
    // Unlike back and elastic, the bounce curves stay within 0..1.
    static double bounceIn(double t);
    static double bounceOut(double t);
    static double bounceInOut(double t);
};

}  // namespace flash::tween
