/*
 * Builds a new application domain with the art and preloader classes and sets the framework up
 * around it in one call.
 */
#include "standin/art/DialogModule.h"

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "flash/core/NativeLibrary.h"
#include "flash/xml/XML.h"
#include "standin/art/DialogArt.h"
#include "standin/art/DialogStyles.h"

namespace standin::art {

std::shared_ptr<flash::system::ApplicationDomain> installDialogModule(const std::shared_ptr<flash::display::Stage>& stage) {
    auto domain = std::make_shared<flash::system::ApplicationDomain>();
    domain->bind(flash::NativeLibrary::named(LIBRARY));
    domain->bind(flash::NativeLibrary::named("preloader"));
    // The domain is filled and made current before the framework is set up, so that class names
    // looked up from here on, such as the art the styles use, can be found in it.
    flash::system::ApplicationDomain::setCurrentDomain(domain);
    com::jostrel::utils::ClassUtils::setUiSourceDomain(domain);
    com::jostrel::toplevel::StageReferance::setup(stage);
    com::jostrel::ui::LayerManager::Instance()->setup(stage);
    com::jostrel::ui::ComponentFactory::Instance()->setup(flash::xml::XML::parse(dialogStyles()));
    return domain;
}

}  // namespace standin::art
