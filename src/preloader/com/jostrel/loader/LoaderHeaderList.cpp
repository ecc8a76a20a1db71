/*
 * Keeps one table for the whole program, made on the first read, so that the avatar loader which
 * writes and the code which reads share the same object; after the setter is given null, the next
 * read makes an empty table.
 */
#include "com/jostrel/loader/LoaderHeaderList.h"

#include "edition/ResetRegistry.h"
#include "flash/core/Registration.h"

namespace com::jostrel::loader {
namespace {
edition::PreloaderStatic<std::shared_ptr<flash::utils::Dictionary>> headers;
}

std::shared_ptr<flash::utils::Dictionary> LoaderHeaderList::avatarShowNamePos() {
    if (!*headers) headers = flash::create<flash::utils::Dictionary>();
    return *headers;
}

void LoaderHeaderList::setAvatarShowNamePos(std::shared_ptr<flash::utils::Dictionary> table) {
    headers = std::move(table);
}

namespace {
const auto registration =
    flash::Registration<LoaderHeaderList>(u"com.jostrel.loader.LoaderHeaderList", u"Object", "preloader")
        .staticAccessor(u"avatarShowNamePos", &LoaderHeaderList::avatarShowNamePos,
                        &LoaderHeaderList::setAvatarShowNamePos);
}  // namespace

}  // namespace com::jostrel::loader
