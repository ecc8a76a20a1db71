/*
 * Puts a module's progress clip into a container given by the caller. The sprite itself is not
 * added there: it owns the clip and remembers the container. When the module is not loaded yet,
 * show only records its container, and the download callback builds the clip and shows it again.
 * Hiding disposes the clip and frees the shared slot, so the next Instance call starts afresh.
 */
#include "loading/MaxLoadingII.h"

#include "com/jostrel/loader/ModuleLoader.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"
#include "flash/display/MovieClip.h"
#include "loading/LoadingArt.h"
#include "loading/ProgressClip.h"

namespace loading {

using flash::display::DisplayObject;
using flash::display::MovieClip;

namespace {

const char16_t* const kClipClass = u"asset.loading.MainLoadingAssetII";

edition::PreloaderStatic<std::shared_ptr<MaxLoadingII>> single;

}  // namespace

std::shared_ptr<MaxLoadingII> MaxLoadingII::Instance() {
    if (!*single) single = flash::create<MaxLoadingII>();
    return *single;
}

void MaxLoadingII::initialize() {
    Sprite::initialize();
    if (com::jostrel::loader::ModuleLoader::hasDefinition(kClipClass)) {
        buildClip();
        return;
    }
    // The request holds the panel weakly and does not prolong its life.
    const std::weak_ptr<MaxLoadingII> self = sharedAs<MaxLoadingII>();
    LoadingArt::requestModule(com::jostrel::ui::ComponentSetting::getUISourcePath(u"mainloadingii"), [self] {
        auto panel = self.lock();
        // A download that ends after hide must not build a clip that nobody would remove.
        if (!panel || panel->_hidden) return;
        if (!panel->_mc) panel->buildClip();
        // The container is held weakly too. If it has gone meanwhile, show gets null and places
        // nothing.
        if (panel->_shown) panel->show(panel->_container.lock());
    });
}

void MaxLoadingII::buildClip() {
    _mc = std::dynamic_pointer_cast<MovieClip>(LoadingArt::moduleArt(kClipClass));
    if (!_mc) return;
    ProgressClip::quietTexts(*_mc);
    if (edition::loading().panelHidesNotice)
        if (auto notice = LoadingArt::child<DisplayObject>(_mc.get(), u"notice")) notice->setVisible(false);
    // Resets both bars, as progress reported before the clip existed was dropped.
    setProgress(1);
    setItemLoaderInfo(0, flash::Value(u""));
}

void MaxLoadingII::show(const std::shared_ptr<flash::display::DisplayObjectContainer>& container) {
    _container = container;
    _shown = true;
    if (!_mc || !container) return;
    _mc->setX(edition::loading().panelX);
    _mc->setY(edition::loading().panelY);
    container->addChild(_mc);
    // A repeated show moves the clip to the new container but keeps the first hold.
    if (!ending_) {
        const std::weak_ptr<MaxLoadingII> self = sharedAs<MaxLoadingII>();
        ending_ = edition::PreloaderRun::hold([self] {
            if (auto panel = self.lock()) panel->hide();
        });
    }
}

void MaxLoadingII::setProgress(int32_t value) {
    if (_mc) ProgressClip::setTotal(*_mc, value, edition::loading().panelTexts);
}

void MaxLoadingII::setItemLoaderInfo(double pro, const flash::Value& proName) {
    if (_mc) ProgressClip::setItem(*_mc, pro, proName, edition::loading().panelTexts);
}

void MaxLoadingII::hide() {
    // Gives up the hold first, since the run's end has nothing left to hide.
    ending_.release();
    com::jostrel::utils::ObjectUtils::disposeViolentMc(_mc);
    _mc = nullptr;
    _container.reset();
    _hidden = true;
    // Only the shared panel empties the slot; a separately constructed one leaves it untouched.
    if (*single == sharedAs<MaxLoadingII>()) single = nullptr;
}

namespace {

const auto registration =
    flash::Registration<MaxLoadingII>(u"loading.MaxLoadingII", u"flash.display.Sprite", "preloader")
        .constructor<>()
        .staticAccessor(u"Instance", &MaxLoadingII::Instance)
        .method(u"show", &MaxLoadingII::show)
        .method(u"setProgress", &MaxLoadingII::setProgress)
        .method(u"setItemLoaderInfo", &MaxLoadingII::setItemLoaderInfo)
        .method(u"hide", &MaxLoadingII::hide);

}  // namespace
}  // namespace loading
