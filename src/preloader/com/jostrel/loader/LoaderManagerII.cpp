#include "com/jostrel/loader/LoaderManagerII.h"

#include "edition/ResetRegistry.h"
#include "flash/core/Registration.h"

namespace com::jostrel::loader {
namespace {
edition::PreloaderStatic<std::shared_ptr<LoaderManagerII>> single;
}

LoaderManagerII::LoaderManagerII(Token) : notExist(flash::create<flash::utils::Dictionary>()) {}

std::shared_ptr<LoaderManagerII> LoaderManagerII::instance() {
    if (!*single) single = flash::create<LoaderManagerII>(Token{});
    return *single;
}

bool LoaderManagerII::hasFailed(const std::u16string& url) const {
    return notExist && notExist->get(flash::Value(url)).toBoolean();
}

void LoaderManagerII::markFailed(const std::u16string& url) {
    if (!notExist) notExist = flash::create<flash::utils::Dictionary>();
    notExist->set(flash::Value(url), flash::Value(true));
}

namespace {
const auto registration = flash::Registration<LoaderManagerII>(u"com.jostrel.loader.LoaderManagerII", u"Object", "preloader")
                              .noConstructor()
                              .staticAccessor(u"instance", &LoaderManagerII::instance)
                              .field(u"notExist", &LoaderManagerII::notExist);
}

}  // namespace com::jostrel::loader
