/*
 * Turns class names into display objects, either from the preloader's own domain or from the
 * loaded modules, and queues the module downloads that bring such classes. A lookup that fails
 * gives null instead of an error, so callers test each result.
 */
#include "loading/LoadingArt.h"

#include <algorithm>

#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/ModuleLoader.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "flash/core/Function.h"
#include "flash/display/MovieClip.h"
#include "flash/system/ApplicationDomain.h"

namespace loading {

namespace {

constexpr int32_t kModuleKind = 3;
constexpr int32_t kModulePriority = 8;

std::shared_ptr<flash::display::DisplayObject> made(const std::shared_ptr<flash::ClassInfo>& cls) {
    return cls ? std::dynamic_pointer_cast<flash::display::DisplayObject>(cls->construct()) : nullptr;
}

}  // namespace

std::shared_ptr<flash::display::DisplayObject> LoadingArt::ownArt(std::u16string_view name) {
    // The UI source domain goes first; the current domain is asked only when there is none.
    auto domain = com::jostrel::utils::ClassUtils::uiSourceDomain();
    if (!domain) domain = flash::system::ApplicationDomain::currentDomain();
    return domain ? made(domain->findDefinition(name)) : nullptr;
}

std::shared_ptr<flash::display::DisplayObject> LoadingArt::moduleArt(std::u16string_view name) {
    using com::jostrel::loader::ModuleLoader;
    return ModuleLoader::hasDefinition(name) ? made(ModuleLoader::getDefinition(name)) : nullptr;
}

void LoadingArt::requestModule(const std::u16string& url, std::function<void()> done) {
    // The queue's arguments are dropped, so `done` cannot tell success from failure and must look
    // the class up again.
    auto complete = flash::makeFunction(
        [done = std::move(done)](std::span<const flash::Value>) -> flash::Value {
            done();
            return {};
        },
        2);
    com::jostrel::loader::LoaderManagerII::instance()->load(flash::Value(url), kModuleKind, kModulePriority, complete);
}

void LoadingArt::stopAt(flash::display::MovieClip* clip, int32_t frame) {
    if (!clip) return;
    // With 10 frames, 0 gives 1 and 15 gives 10. The inner max keeps the upper bound at 1 or more,
    // as std::clamp requires.
    clip->gotoAndStop(flash::Value(std::clamp(frame, 1, std::max(1, clip->totalFrames()))));
}

}  // namespace loading
