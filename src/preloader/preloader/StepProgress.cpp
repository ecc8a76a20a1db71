/*
 * Reduces the client's template progress and start-up step to one total for the progress panel.
 */
#include "preloader/StepProgress.h"

#include "preloader/WholePart.h"

namespace preloader {

ClientProgress::Total StepProgress::read(flash::Object& startupLoader) const {
    const double t = startupLoader.callProperty(u"templateProgress").toNumber();
    const int32_t s = startupLoader.getProperty(u"step").toInt32();
    // A template progress of 12.7 gives 87.7, shown as 87. At 0 or NaN the step decides.
    if (t > 0) return {Total::Kind::Fixed, wholePart(TEMPLATE_BASE + t)};
    if (s == LAST_STEP) return {Total::Kind::Fixed, LAST_STEP_TOTAL};
    if (s < LAST_STEP) return {Total::Kind::Band, 0};
    return {Total::Kind::Keep, 0};
}

}  // namespace preloader
