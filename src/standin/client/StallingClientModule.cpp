/*
 * Starts the client module as usual, then gives its start-up loader the step to halt at.
 */
#include "standin/client/StallingClientModule.h"

#include "flash/core/Registration.h"
#include "standin/client/kavor/lunch/StartupResourcesLoader.h"

namespace standin {

void StallingClientModule::initialize() {
    // This must come first: it may replace the loader, and a stall step set earlier would go with
    // the old one.
    ClientModule::initialize();
    if (auto loader = kavor::lunch::StartupResourcesLoader::instance()) loader->setStallStep(STALL_STEP);
}

const auto registration =
    flash::Registration<StallingClientModule>(StallingClientModule::NAME, ClientModule::NAME, ClientModule::LIBRARY);

}  // namespace standin
