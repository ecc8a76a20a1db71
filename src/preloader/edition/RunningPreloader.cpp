#include "edition/RunningPreloader.h"

#include "edition/Editions.h"
#include "edition/ResetRegistry.h"

namespace edition {
namespace {
const Edition* running = nullptr;
}

void RunningPreloader::start(const Edition& edition) {
    ResetRegistry::resetAll();
    running = &edition;
}

const Edition& RunningPreloader::edition() {
    return running ? *running : Editions::base();
}

}  // namespace edition
