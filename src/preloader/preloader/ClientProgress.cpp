/*
 * Picks the reader of the client's overall progress for the running edition: TotalOnly gets
 * TotalProgress, and every other form gets StepProgress.
 */
#include "preloader/ClientProgress.h"

#include "edition/RunningPreloader.h"
#include "preloader/StepProgress.h"
#include "preloader/TotalProgress.h"

namespace preloader {

std::unique_ptr<ClientProgress> ClientProgress::ofEdition() {
    if (edition::launcher().clientProgress == edition::ClientProgressForm::TotalOnly)
        return std::make_unique<TotalProgress>();
    return std::make_unique<StepProgress>();
}

}  // namespace preloader
