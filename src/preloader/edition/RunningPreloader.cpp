/*
 * Remembers the address of the edition in force, not a copy, so that object must outlive its use;
 * starting first tears down like stopping.
 */
#include "edition/RunningPreloader.h"

#include "edition/Editions.h"
#include "edition/PreloaderRun.h"
#include "edition/ResetRegistry.h"

namespace edition {
namespace {
const Edition* running = nullptr;
}

void RunningPreloader::start(const Edition& edition) {
    stop();
    running = &edition;
}

void RunningPreloader::stop() {
    PreloaderRun::end();
    ResetRegistry::resetAll();
}

const Edition& RunningPreloader::edition() {
    return running ? *running : Editions::base();
}

}  // namespace edition
