/*
 * Keeps one shared loading view whose clip is chosen by edition settings when the view is built.
 * instance() builds it on demand, setProgress moves the clip to a frame, and show and hide put the
 * view on its layer and take it off without touching the clip. dispose ends that cycle for good:
 * it drops the clip and the shared reference, so the next instance() call builds a fresh view.
 */
#include "loading/RegisterLoading.h"

#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/utils/DisplayUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"
#include "flash/display/MovieClip.h"
#include "loading/LoadingArt.h"

namespace loading {

using com::jostrel::ui::ComponentSetting;
using com::jostrel::ui::LayerManager;
using com::jostrel::utils::ObjectUtils;
using flash::display::MovieClip;

namespace {

edition::PreloaderStatic<std::shared_ptr<RegisterLoading>> single;

// The frame is a Value because it carries either a frame label from the profile or a frame number.
struct ClipChoice {
    const char16_t* clip;
    flash::Value backgroundFrame;
};

// Partner-zone sites and the studio edition get the second clip; lineage B always the first.
ClipChoice choice() {
    const auto& profile = edition::loading();
    if (!profile.registerClipBySettings)
        return {u"asset.smallloading.RegisterLoadingMc", flash::Value(profile.registerBackgroundLabel)};
    // The order matters: when both tests hold, this one wins and the backgrounds stand on frame 2
    // instead of 1.
    if (ComponentSetting::isZhanQu()) return {u"asset.smallloading.RegisterLoadingMc2", flash::Value(2)};
    if (ComponentSetting::isQuillon()) return {u"asset.smallloading.RegisterLoadingMc2", flash::Value(1)};
    return {u"asset.smallloading.RegisterLoadingMc", flash::Value(1)};
}

}  // namespace

std::shared_ptr<RegisterLoading> RegisterLoading::instance() {
    if (!*single) single = flash::create<RegisterLoading>();
    return *single;
}

void RegisterLoading::initialize() {
    Sprite::initialize();
    const auto pick = choice();
    _loadingMc = std::dynamic_pointer_cast<MovieClip>(LoadingArt::ownArt(pick.clip));
    // Without its art the view stays empty, yet instance() still returns it.
    if (!_loadingMc) return;
    for (const auto* name : {u"bg1", u"bg2"})
        if (auto bg = LoadingArt::child<MovieClip>(_loadingMc.get(), name)) bg->gotoAndStop(pick.backgroundFrame);
    com::jostrel::utils::DisplayUtils::setDisplayObjectNotEnable(_loadingMc);
    // The clip is stopped on its first frame before it is added, so it never plays through its
    // percentages by itself.
    setProgress(1);
    addChild(_loadingMc);
}

void RegisterLoading::show() {
    LayerManager::Instance()->addToLayer(sharedAs<DisplayObject>(), LayerManager::STAGE_TOP_LAYER, true, true,
                                         LayerManager::ALPHA_BLOCKGOUND);
    // A repeated show keeps the hold already taken.
    if (!onStage_) onStage_ = edition::PreloaderRun::show(sharedAs<DisplayObject>());
}

void RegisterLoading::hide() {
    onStage_.release();
    // A view that has no parent is left as it is, so hide may come before any show.
    if (auto p = parent()) p->removeChild(sharedAs<DisplayObject>());
}

void RegisterLoading::setProgress(int32_t value) {
    LoadingArt::stopAt(_loadingMc.get(), value);
}

void RegisterLoading::exit(const std::shared_ptr<flash::Function>& callback, const flash::Value& args) {
    // Disposal comes first, so the callback can ask instance() for a new view. After it only the
    // parameters are used, and args goes over as a single argument, even when it is null.
    dispose();
    if (callback) callback->call(std::span<const flash::Value>(&args, 1));
}

void RegisterLoading::dispose() {
    ObjectUtils::disposeViolentMc(_loadingMc);
    _loadingMc = nullptr;
    ObjectUtils::disposeAllChildren(sharedAs<DisplayObjectContainer>());
    hide();
    // The shared reference goes last, since it may be what keeps this view alive while the steps
    // above still use it.
    single = nullptr;
}

namespace {

const auto registration =
    flash::Registration<RegisterLoading>(u"loading.RegisterLoading", u"flash.display.Sprite", "preloader")
        .constructor<>()
        .staticAccessor(u"instance", &RegisterLoading::instance)
        .method(u"show", &RegisterLoading::show)
        .method(u"hide", &RegisterLoading::hide)
        .setter(u"progress", &RegisterLoading::setProgress)
        .method(u"exit", &RegisterLoading::exit, std::shared_ptr<flash::Function>(), flash::null)
        .method(u"dispose", &RegisterLoading::dispose);

}  // namespace
}  // namespace loading
