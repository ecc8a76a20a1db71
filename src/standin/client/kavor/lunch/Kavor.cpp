/*
 * Starts the client: records what it was given, makes sure the config parser has run, then starts
 * the start-up loader.
 */
#include "standin/client/kavor/lunch/Kavor.h"

#include "flash/core/Registration.h"
#include "flash/xml/XML.h"
#include "standin/client/ClientModule.h"
#include "standin/client/ClientRecord.h"
#include "standin/client/kavor/lunch/ConfigParaser.h"
#include "standin/client/kavor/lunch/StartupResourcesLoader.h"

namespace kavor::lunch {

using flash::Value;

void Kavor::lunch(const Value& config, const Value& userInfo) {
    auto& record = standin::ClientRecord::last();
    record.road.push_back(u"lunch");
    record.sawConfig = config.as<flash::xml::XML>() != nullptr;
    // Null or a plain value gives no user here, and the property test is then skipped.
    const auto user = userInfo.isObject() ? userInfo.toObject() : nullptr;
    record.sawUserInfo = user && user->hasProperty(u"userId");
    // A background preload may have done this already. The record then reads "paras", "lunch",
    // "start"; otherwise it reads "lunch", "paras", "start".
    if (!ConfigParaser::isInit) ConfigParaser::paras(config, flash::null);
    if (auto loader = StartupResourcesLoader::instance()) loader->start();
}

const auto registration = flash::Registration<Kavor>(u"kavor.lunch.Kavor", u"Object", standin::ClientModule::LIBRARY)
                              .method(u"lunch", &Kavor::lunch);

}  // namespace kavor::lunch
