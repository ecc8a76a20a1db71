// How a movie loader loads: into which application domain, whether code may come in from bytes,
// and the parameters the loaded movie gets.
#pragma once
#include <memory>

#include "flash/core/Object.h"
#include "flash/system/ApplicationDomain.h"

namespace flash::display {
class DisplayObjectContainer;
}

namespace flash::system {

class LoaderContext : public Object {
public:
    explicit LoaderContext(bool checkPolicyFile = false, std::shared_ptr<ApplicationDomain> applicationDomain = nullptr)
        : checkPolicyFile(checkPolicyFile), applicationDomain(std::move(applicationDomain)) {}

    bool checkPolicyFile;
    // Null: a new child of the loading movie's domain (of the system domain when none loads it).
    std::shared_ptr<ApplicationDomain> applicationDomain;
    // Movies with code load from bytes only when this is set.
    bool allowCodeImport = false;
    // Name-value pairs that become the loaded movie's LoaderInfo.parameters; null for none.
    std::shared_ptr<Object> parameters;
    // Where the loaded content is placed instead of inside the loader; null for the loader.
    std::shared_ptr<display::DisplayObjectContainer> requestedContentParent;
};

}  // namespace flash::system
