#include "loading/MaxLoading.h"

#include "flash/core/Registration.h"

namespace loading {
namespace {

const auto registration =
    flash::Registration<MaxLoading>(u"loading.MaxLoading", u"flash.display.Sprite", "preloader")
        .staticAccessor(
            u"loadingSusliks", +[] { return *MaxLoading::loadingSusliks; },
            +[](bool on) { MaxLoading::loadingSusliks = on; })
        .staticAccessor(
            u"showNetTips", +[] { return *MaxLoading::showNetTips; }, +[](bool on) { MaxLoading::showNetTips = on; });

}  // namespace
}  // namespace loading
