/*
 * Notes in the client record that a config was handed over and what came with it; it takes nothing
 * out of the config itself.
 */
#include "standin/client/kavor/lunch/ConfigParaser.h"

#include "flash/core/Registration.h"
#include "flash/xml/XML.h"
#include "standin/client/ClientModule.h"
#include "standin/client/ClientRecord.h"

namespace kavor::lunch {

void ConfigParaser::paras(const flash::Value& config, const flash::Value& rootInfo) {
    auto& record = standin::ClientRecord::last();
    record.road.push_back(u"paras");
    if (rootInfo.isObject()) record.sawRootInfo = true;
    if (!config.as<flash::xml::XML>()) record.parasLackedConfig = true;
    // A call without an object sets this back to false, and Kavor::lunch then calls paras again
    // with its own config.
    isInit = config.isObject();
}

const auto registration =
    flash::Registration<ConfigParaser>(u"kavor.lunch.ConfigParaser", u"Object", standin::ClientModule::LIBRARY)
        .staticField(u"isInit", &ConfigParaser::isInit)
        .staticMethod(u"paras", &ConfigParaser::paras);

}  // namespace kavor::lunch
