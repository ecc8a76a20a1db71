/*
 * Registers the style under its name, so that constructing it hands the doctor document to the
 * component factory.
 */
#include "standin/frames/doctor/DoctorStyle.h"

#include "flash/core/Registration.h"
#include "standin/frames/FrameView.h"

namespace doctor {
namespace {
const auto registration =
    flash::Registration<DoctorStyle>(u"doctor.DoctorStyle", u"Object", standin::frames::LIBRARY).constructor<>();
}  // namespace
}  // namespace doctor
