/*
 * Publishes the switch by its address, so code that finds the class by name works on the same
 * variable as startAfresh().
 */
#include "standin/client/kavor/datas/VersionSwitch.h"

#include "flash/core/Registration.h"
#include "standin/client/ClientModule.h"

namespace kavor::datas {

const auto registration =
    flash::Registration<VersionSwitch>(u"kavor.datas.VersionSwitch", u"Object", standin::ClientModule::LIBRARY)
        .staticField(u"OUTCITY_3D", &VersionSwitch::OUTCITY_3D);

}  // namespace kavor::datas
