/*
 * Makes FrameLabel available by name at start-up, with a constructor taking a string and an
 * integer and two getters without setters.
 */
#include "flash/display/FrameLabel.h"

#include "flash/core/Registration.h"

namespace flash::display {
namespace {
const auto registration = Registration<FrameLabel>(u"flash.display.FrameLabel", u"Object")
                              .constructor<std::u16string, int32_t>()
                              .getter(u"name", &FrameLabel::name)
                              .getter(u"frame", &FrameLabel::frame);
}  // namespace
}  // namespace flash::display
