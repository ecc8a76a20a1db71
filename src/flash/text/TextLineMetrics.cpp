/*
 * Registers the line measures as a script class whose six numbers default to 0 and are exposed as
 * plain fields. The registration runs during static initialization, and the constructor's type
 * list must follow the parameter order in the header.
 */
#include "flash/text/TextLineMetrics.h"

#include "flash/core/Registration.h"

namespace flash::text {
namespace {
const auto registration = Registration<TextLineMetrics>(u"flash.text.TextLineMetrics", u"Object")
                              .constructor<double, double, double, double, double, double>(0.0, 0.0, 0.0, 0.0, 0.0, 0.0)
                              .field(u"x", &TextLineMetrics::x)
                              .field(u"width", &TextLineMetrics::width)
                              .field(u"height", &TextLineMetrics::height)
                              .field(u"ascent", &TextLineMetrics::ascent)
                              .field(u"descent", &TextLineMetrics::descent)
                              .field(u"leading", &TextLineMetrics::leading);
}  // namespace
}  // namespace flash::text
