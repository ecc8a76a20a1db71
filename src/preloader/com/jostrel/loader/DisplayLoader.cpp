#include "com/jostrel/loader/DisplayLoader.h"

#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"

namespace com::jostrel::loader {
namespace {

const char16_t* const kClassName = u"com.jostrel.loader.DisplayLoader";

edition::PreloaderStatic<std::shared_ptr<flash::system::LoaderContext>> context;
edition::PreloaderStatic<bool> debug(false);
edition::PreloaderStatic<bool> oldres(false);

void requireOldres() {
    edition::requireMember(edition::loader().displayLoaderHasIsOldres, kClassName, u"isOldres");
}

}  // namespace

std::shared_ptr<flash::system::LoaderContext> DisplayLoader::Context() {
    return *context;
}

void DisplayLoader::setContext(std::shared_ptr<flash::system::LoaderContext> value) {
    context = std::move(value);
}

bool DisplayLoader::isDebug() {
    return *debug;
}

void DisplayLoader::setIsDebug(bool value) {
    debug = value;
}

bool DisplayLoader::isOldres() {
    return *oldres;
}

void DisplayLoader::setIsOldres(bool value) {
    oldres = value;
}

namespace {
const auto registration =
    flash::Registration<DisplayLoader>(kClassName, u"flash.events.EventDispatcher", "preloader")
        .staticAccessor(u"Context", &DisplayLoader::Context, &DisplayLoader::setContext)
        .staticAccessor(u"isDebug", &DisplayLoader::isDebug, &DisplayLoader::setIsDebug)
        .staticAccessor(
            u"isOldres",
            +[]() {
                requireOldres();
                return DisplayLoader::isOldres();
            },
            +[](bool v) {
                requireOldres();
                DisplayLoader::setIsOldres(v);
            });
}  // namespace

}  // namespace com::jostrel::loader
