// Lineage A's client progress: the template progress first (shown as 75 plus it), then the
// start-up step (5 shown as 99), and below step 5 the "totalPro" band.
#pragma once
#include "preloader/ClientProgress.h"

namespace preloader {

class StepProgress : public ClientProgress {
public:
    static constexpr double TEMPLATE_BASE = 75;
    static constexpr int32_t LAST_STEP = 5;
    static constexpr int32_t LAST_STEP_TOTAL = 99;

    Total read(flash::Object& startupLoader) const override;
};

}  // namespace preloader
