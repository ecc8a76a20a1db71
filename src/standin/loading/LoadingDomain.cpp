/*
 * Makes one application domain current and gives it to the framework's loader and class lookup,
 * then loads single movies on request. Passing the returned domain to loadInto() puts those movies
 * beside the preloader's classes, since both functions build their loader context alike.
 */
#include "standin/loading/LoadingDomain.h"

#include <stdexcept>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Utf8.h"
#include "flash/display/Loader.h"
#include "flash/system/LoaderContext.h"
#include "flash/utils/ByteArray.h"

namespace standin::loading {

namespace {

std::shared_ptr<flash::system::LoaderContext> contextOf(const std::shared_ptr<flash::system::ApplicationDomain>& domain) {
    auto context = flash::create<flash::system::LoaderContext>(false, domain);
    // In AIR, loadBytes() refuses a movie with code unless its context allows the import.
    context->allowCodeImport = true;
    return context;
}

}  // namespace

std::shared_ptr<flash::system::ApplicationDomain> installLoadingDomain(const std::shared_ptr<flash::display::Stage>& stage) {
    auto domain = std::make_shared<flash::system::ApplicationDomain>();
    domain->bind(flash::NativeLibrary::named("preloader"));
    flash::system::ApplicationDomain::setCurrentDomain(domain);
    com::jostrel::loader::DisplayLoader::setContext(contextOf(domain));
    com::jostrel::utils::ClassUtils::setUiSourceDomain(domain);
    com::jostrel::toplevel::StageReferance::setup(stage);
    com::jostrel::ui::LayerManager::Instance()->setup(stage);
    com::jostrel::ui::ComponentFactory::Instance();
    return domain;
}

void loadInto(flash::Player& player, const std::shared_ptr<flash::system::ApplicationDomain>& domain,
              const std::string& bytes, const std::u16string& probe) {
    auto loader = flash::create<flash::display::Loader>();
    loader->loadBytes(flash::utils::ByteArray::fromText(bytes), contextOf(domain));
    // The load finishes while the loop runs, and the local loader is held until then. The probe
    // should be a class that only this movie brings: one the domain knows already would end the
    // wait before the movie is in.
    if (!player.runUntil([&] { return domain->hasDefinition(probe); }, 5000))
        throw std::runtime_error("a movie did not load: " + flash::toUtf8(probe));
}

}  // namespace standin::loading
