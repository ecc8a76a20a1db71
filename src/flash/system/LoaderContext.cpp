/*
 * Registers LoaderContext with the runtime at start-up, so that its constructor and its five
 * public fields can be reached by name.
 */
#include "flash/system/LoaderContext.h"

#include "flash/core/Registration.h"
#include "flash/display/DisplayObjectContainer.h"

namespace flash::system {
namespace {
// The defaults given here repeat those of the C++ constructor and must be changed together with
// them.
const auto registration = Registration<LoaderContext>(u"flash.system.LoaderContext", u"Object")
                              .constructor<bool, std::shared_ptr<ApplicationDomain>>(false, nullptr)
                              .field(u"checkPolicyFile", &LoaderContext::checkPolicyFile)
                              .field(u"applicationDomain", &LoaderContext::applicationDomain)
                              .field(u"allowCodeImport", &LoaderContext::allowCodeImport)
                              .field(u"parameters", &LoaderContext::parameters)
                              .field(u"requestedContentParent", &LoaderContext::requestedContentParent);
}  // namespace
}  // namespace flash::system
