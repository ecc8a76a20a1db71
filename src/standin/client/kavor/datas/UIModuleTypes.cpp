/*
 * Publishes the UI module names as constants, so that code which finds the class by name can read
 * them.
 */
#include "standin/client/kavor/datas/UIModuleTypes.h"

#include "flash/core/Registration.h"
#include "standin/client/ClientModule.h"

namespace kavor::datas {

const auto registration =
    flash::Registration<UIModuleTypes>(u"kavor.datas.UIModuleTypes", u"Object", standin::ClientModule::LIBRARY)
        .constant(u"CORE", flash::Value(UIModuleTypes::CORE))
        .constant(u"ARMY", flash::Value(UIModuleTypes::ARMY));

}  // namespace kavor::datas
