/*
 * Shows a percentage on top of the stage, either alone or after a delay over a logo animation.
 * show() adds the view to the stage, and the resulting event builds the content once, in the form
 * the logo flag asks for. From then on setProgress rewrites the number. exit() ends the view at
 * once, or with a logo after a timer covering its remaining frames, and then calls back. The
 * reveal and exit timers hold the view weakly, so neither keeps it alive.
 */
#include "loading/SmallLoading.h"

#include <algorithm>
#include <cmath>

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/utils/DisplayUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/NumberText.h"
#include "flash/core/Registration.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "flash/text/TextField.h"
#include "loading/LoadingArt.h"

namespace loading {

using com::jostrel::toplevel::StageReferance;
using com::jostrel::utils::DisplayUtils;
using com::jostrel::utils::ObjectUtils;
using flash::display::DisplayObjectContainer;
using flash::display::MovieClip;
using flash::events::Event;

namespace {

edition::PreloaderStatic<std::shared_ptr<SmallLoading>> instance;

std::shared_ptr<MovieClip> clipOf(std::u16string_view name) {
    return std::dynamic_pointer_cast<MovieClip>(LoadingArt::ownArt(name));
}

}  // namespace

double SmallLoading::logoWaitMs(int32_t totalFrames, int32_t currentFrame, double frameRate) {
    // Written as a negation so that not-a-number is refused along with zero and negative rates.
    if (!(frameRate > 0) || !std::isfinite(frameRate)) return 0;
    // With 100 frames in total, frame 40 current and 24 frames a second, 60 / 24 * 1000 gives 2500
    // ms. A current frame beyond the total counts as no frames left.
    return std::max(0, totalFrames - currentFrame) / frameRate * 1000;
}

std::shared_ptr<SmallLoading> SmallLoading::Instance() {
    if (!*instance) instance = flash::create<SmallLoading>();
    return *instance;
}

void SmallLoading::initialize() {
    Sprite::initialize();
    addEventListener(Event::ADDED_TO_STAGE, this, &SmallLoading::__onAddedToStage);
}

int32_t SmallLoading::LOADING_MIX_X() {
    return edition::loading().smallLoadingMixX;
}

int32_t SmallLoading::LOADING_MIX_Y() {
    return edition::loading().smallLoadingMixY;
}

void SmallLoading::show(bool isShowLogo) {
    // Set before the view is added, because build reads it from inside the added-to-stage event.
    _isShowLogo = isShowLogo;
    auto stage = StageReferance::stage();
    if (!stage) return;
    stage->addChild(sharedAs<DisplayObject>());
    if (!onStage_) onStage_ = edition::PreloaderRun::show(sharedAs<DisplayObject>());
}

void SmallLoading::__onAddedToStage(Event&) {
    if (!_hasInit) build();
}

std::shared_ptr<flash::display::DisplayObject> SmallLoading::percentage() const {
    return LoadingArt::child<DisplayObject>(_loadingMc.get(), u"PercentageMc");
}

void SmallLoading::build() {
    _hasInit = true;
    _loadingMc = clipOf(u"asset.loading.SmallLoadingAsset");
    if (_loadingMc && !edition::loading().percentageTakesMouse) DisplayUtils::setDisplayObjectNotEnable(_loadingMc);
    // Needed here as well as below, since the path without a logo returns before the second call.
    placeContent();
    setProgress(1);
    // Without the logo the percentage is visible at once, and neither the reveal delay nor the
    // resize listener is set up.
    if (!_isShowLogo) {
        if (_loadingMc) addChild(_loadingMc);
        return;
    }
    // The backdrop is added before the logo so that it lies beneath. The percentage clip is not
    // added here: revealProgress does that when the delay ends.
    _logoBgMc = clipOf(u"asset.loading.LogoBgAsset");
    if (_logoBgMc) {
        DisplayUtils::setDisplayObjectNotEnable(_logoBgMc);
        addChild(_logoBgMc);
    }
    _logoMc = clipOf(u"asset.loading.LogoAsset");
    if (_logoMc) {
        DisplayUtils::setDisplayObjectNotEnable(_logoMc);
        addChild(_logoMc);
        _logoMc->gotoAndPlay(flash::Value(1));
    }
    // The first call ran before the logo and backdrop existed, so they get their place and size
    // now.
    placeContent();
    setShowProressDealy(PROGRESS_DELAY);
    resize_ = edition::PreloaderRun::listen(StageReferance::stage(), Event::RESIZE, this, &SmallLoading::__onResize);
}

// The percentage clip by the centred rule with its offsets; with the logo, the logo at the centre
// and the backdrop over the whole stage.
void SmallLoading::placeContent() {
    const double w = StageReferance::stageWidth(), h = StageReferance::stageHeight();
    if (_loadingMc) {
        // A clip 200 wide on a stage 1000 wide goes to (1000 - 200) / 2 = 400, plus the offset.
        _loadingMc->setX((w - _loadingMc->width()) / 2 + LOADING_MIX_X());
        _loadingMc->setY((h - _loadingMc->height()) / 2 + LOADING_MIX_Y());
    }
    if (!_isShowLogo) return;
    if (_logoMc) {
        // No half size is taken off here: the logo's own origin, not its left edge, lands on the
        // centre.
        _logoMc->setX(w / 2);
        _logoMc->setY(h / 2);
    }
    if (_logoBgMc) {
        _logoBgMc->setWidth(w);
        _logoBgMc->setHeight(h);
    }
}

void SmallLoading::__onResize(Event&) {
    placeContent();
}

void SmallLoading::setProgress(int32_t value) {
    auto percent = LoadingArt::child<DisplayObjectContainer>(_loadingMc.get(), u"PercentageMc");
    if (auto text = LoadingArt::child<flash::text::TextField>(percent.get(), u"txtPercent"))
        text->setText(flash::numberToString(value));
}

void SmallLoading::setShowProressDealy(double value) {
    if (!_loadingMc) return;
    if (auto percent = percentage()) percent->setVisible(false);
    // The earlier timer is cancelled before a new one starts, so the latest call decides when the
    // percentage appears. An id of 0 stands for no timer.
    edition::PreloaderRun::clearTimeout(_progressTimeId);
    _progressTimeId = 0;
    // Not-a-number also stops here, leaving the percentage hidden with no timer to reveal it.
    if (!(value > 0)) return;
    const std::weak_ptr<SmallLoading> self = sharedAs<SmallLoading>();
    _progressTimeId = edition::PreloaderRun::setTimeout(
        [self] {
            if (auto view = self.lock()) view->revealProgress();
        },
        value);
}

void SmallLoading::revealProgress() {
    edition::PreloaderRun::clearTimeout(_progressTimeId);
    _progressTimeId = 0;
    if (auto percent = percentage()) percent->setVisible(true);
    // Adding the clip now puts it above the logo and backdrop. Without the logo, build has already
    // added it.
    if (_isShowLogo && _loadingMc) addChild(_loadingMc);
}

void SmallLoading::exit(const std::shared_ptr<flash::Function>& callback, const flash::Value& target) {
    // On this path the callback runs before exit returns; on the other it runs later, from the
    // timer.
    if (!_isShowLogo || !_logoMc) {
        finishExit(callback, target);
        return;
    }
    // A second exit replaces the pending one, so only the latest callback is called.
    edition::PreloaderRun::clearTimeout(_logoTimeId);
    const std::weak_ptr<SmallLoading> self = sharedAs<SmallLoading>();
    const auto stage = StageReferance::stage();
    // The callback and its target are captured by copy, because the references passed in may be
    // gone when the timer fires. If the view itself is gone by then, the callback is not called.
    _logoTimeId = edition::PreloaderRun::setTimeout(
        [self, callback, target] {
            if (auto view = self.lock()) view->finishExit(callback, target);
        },
        logoWaitMs(_logoMc->totalFrames(), _logoMc->currentFrame(), stage ? stage->frameRate() : 0));
}

void SmallLoading::finishExit(const std::shared_ptr<flash::Function>& callback, const flash::Value& target) {
    // The view is off the stage and its clips are released before the callback runs.
    dispose();
    if (callback) callback->call(std::span<const flash::Value>(&target, 1));
}

void SmallLoading::dispose() {
    // Timers and the resize listener go before the clips, so neither can act on a view that is
    // half taken down.
    edition::PreloaderRun::clearTimeout(_progressTimeId);
    edition::PreloaderRun::clearTimeout(_logoTimeId);
    _progressTimeId = _logoTimeId = 0;
    resize_.reset();
    ObjectUtils::disposeObject(flash::Value(_logoMc));
    ObjectUtils::disposeObject(flash::Value(_logoBgMc));
    ObjectUtils::disposeObject(flash::Value(_loadingMc));
    _logoMc = _logoBgMc = _loadingMc = nullptr;
    if (auto p = parent()) p->removeChild(sharedAs<DisplayObject>());
    onStage_.reset();
}

namespace {

const auto registration =
    flash::Registration<SmallLoading>(u"loading.SmallLoading", u"flash.display.Sprite", "preloader")
        .constructor<>()
        .staticAccessor(u"Instance", &SmallLoading::Instance)
        .staticAccessor(u"LOADING_MIX_X", &SmallLoading::LOADING_MIX_X)
        .staticAccessor(u"LOADING_MIX_Y", &SmallLoading::LOADING_MIX_Y)
        .method(u"show", &SmallLoading::show, false)
        .setter(u"progress", &SmallLoading::setProgress)
        .setter(u"showProressDealy", &SmallLoading::setShowProressDealy)
        .method(u"exit", &SmallLoading::exit, flash::null)
        .method(u"dispose", &SmallLoading::dispose);

}  // namespace
}  // namespace loading
