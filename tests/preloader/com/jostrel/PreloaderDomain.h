// Test helper: a fresh application domain holding the preloader's classes, as a started preloader has.
#pragma once
#include <memory>

#include "flash/core/NativeLibrary.h"
#include "flash/system/ApplicationDomain.h"

namespace testing_preloader {

inline std::shared_ptr<flash::system::ApplicationDomain> preloaderDomain() {
    auto domain = std::make_shared<flash::system::ApplicationDomain>();
    domain->bind(flash::NativeLibrary::named("preloader"));
    return domain;
}

}  // namespace testing_preloader
