#include "standin/client/ClientModule.h"

#include <memory>

#include "flash/core/Registration.h"
#include "flash/system/ApplicationDomain.h"
#include "standin/client/ClientRecord.h"
#include "standin/client/com/morvane/game/Director.h"
#include "standin/client/kavor/datas/VersionSwitch.h"
#include "standin/client/kavor/lunch/ConfigParaser.h"
#include "standin/client/kavor/lunch/StartupResourcesLoader.h"

namespace standin {

namespace {
// The domain whose copy of the module's classes the statics belong to.
std::weak_ptr<flash::system::ApplicationDomain> staticsOwner;
}  // namespace

void ClientModule::initialize() {
    Sprite::initialize();
    // The loader makes the root while the module's domain is the current one. The module's
    // classes are shared records, so their statics would outlive the domain that defined them:
    // a module defined anew (a new preloader, a new test) starts them from their defaults, while
    // a second load into the same domain keeps its first classes and their statics.
    auto domain = flash::system::ApplicationDomain::currentDomain();
    if (!domain) return;
    while (domain->parentDomain() && domain->parentDomain()->hasDefinition(NAME)) domain = domain->parentDomain();
    if (staticsOwner.lock() == domain) return;
    staticsOwner = domain;
    ClientRecord::reset();
    kavor::datas::VersionSwitch::startAfresh();
    kavor::lunch::ConfigParaser::startAfresh();
    kavor::lunch::StartupResourcesLoader::startAfresh();
    com::morvane::game::Director::startAfresh();
}

const auto registration = flash::Registration<ClientModule>(ClientModule::NAME, u"flash.display.Sprite", ClientModule::LIBRARY);

}  // namespace standin
