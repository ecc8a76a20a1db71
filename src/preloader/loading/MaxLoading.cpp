/*
 * Builds a full-stage loading screen from a module's clip, keeps it centred on each frame, and
 * takes it down once. The clip may arrive after the first show, so show records the stage and the
 * module callback calls it again; progress set before then is dropped. Two button-and-frame pairs
 * share one set of index-based methods, from opening through minimising with a glow to closing.
 * The optional mouse game is stepped from the same frame handler. Callbacks that can outlast the
 * screen hold it weakly, and hide sets a flag that late module callbacks check.
 */
#include "loading/MaxLoading.h"

#include "com/jostrel/effect/BaseEffect.h"
#include "com/jostrel/effect/EffectManager.h"
#include "com/jostrel/effect/EffectTypes.h"
#include "com/jostrel/loader/ModuleLoader.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentModel.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/AbsentMember.h"
#include "edition/PreloaderRun.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"
#include "flash/display/Bitmap.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Shape.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "flash/events/MouseEvent.h"
#include "flash/ui/Mouse.h"
#include "loading/LoadingArt.h"
#include "loading/MoleGame.h"
#include "loading/ProgressClip.h"

namespace loading {

using com::jostrel::loader::ModuleLoader;
using com::jostrel::ui::ComponentFactory;
using com::jostrel::ui::ComponentSetting;
using com::jostrel::utils::ObjectUtils;
using flash::Value;
using flash::display::DisplayObject;
using flash::display::DisplayObjectContainer;
using flash::display::MovieClip;
using flash::events::Event;
using flash::events::MouseEvent;

namespace {

const char16_t* const kClassName = u"loading.MaxLoading";
constexpr double kFrameOffsetX = 20;

edition::PreloaderStatic<std::shared_ptr<MaxLoading>> single;

// Both bounds count: 1000 by 600 fits, 1001 by 600 does not.
bool fits(const DisplayObject& picture) {
    const double w = picture.width(), h = picture.height();
    return w >= MaxLoading::BG_MIN_WIDTH && w <= MaxLoading::BG_MAX_WIDTH && h >= MaxLoading::BG_MIN_HEIGHT &&
           h <= MaxLoading::BG_MAX_HEIGHT;
}

}  // namespace

// The order matters: index 0 and index 1 are written out as literals throughout this class.
MaxLoading::MaxLoading()
    : kinds_{Kind{u"doctor.DoctorStyle", u"doctor.DoctorFrame", u"doctor", 546, 410},
             Kind{u"notice.NoticeStyle", u"notice.NoticeFrame", u"notice", 635, 427}} {}

// Defined here because the header only declares MoleGame, and the unique_ptr needs the complete
// type to delete it.
MaxLoading::~MaxLoading() = default;

// Created on first use. Since hide empties the slot, a call after it gives a new screen rather
// than the torn-down one.
std::shared_ptr<MaxLoading> MaxLoading::Instance() {
    if (!*single) single = flash::create<MaxLoading>();
    return *single;
}

void MaxLoading::initialize() {
    Sprite::initialize();
    _backdrop = flash::create<flash::display::Shape>();
    auto g = _backdrop->graphics();
    g->beginFill(0x000000);
    // The black area runs from -200 to 1700 across and to 1100 down, so it reaches well past the
    // 1000 by 600 content on each side.
    g->drawRect(-200, -200, 1900, 1300);
    g->endFill();
    addChild(_backdrop);
    _holder = flash::create<flash::display::Sprite>();
    addChild(_holder);
    if (ModuleLoader::hasDefinition(u"asset.loading.MainLoadingAsset")) {
        buildClip();
        return;
    }
    // Weak, so that a pending download does not keep a discarded screen alive.
    const std::weak_ptr<MaxLoading> self = sharedAs<MaxLoading>();
    LoadingArt::requestModule(ComponentSetting::getUISourcePath(u"mainloading"), [self] {
        auto screen = self.lock();
        if (!screen || screen->hidden_) return;
        // The queue may deliver with or without the module. If the clip still cannot be built, the
        // show below merely records the stage again and returns.
        if (!screen->_mc) screen->buildClip();
        if (screen->_shown) screen->show(screen->stage());
    });
}

// Leaves _mc null when the class is missing or is no MovieClip; the setters and show check for
// that and do without it.
void MaxLoading::buildClip() {
    _mc = std::dynamic_pointer_cast<MovieClip>(LoadingArt::moduleArt(u"asset.loading.MainLoadingAsset"));
    if (!_mc) return;
    ProgressClip::quietTexts(*_mc);
    if (auto doctor = button(kinds_[0])) doctor->addEventListener(MouseEvent::CLICK, this, &MaxLoading::__onDoctorClick);
    if (auto notice = button(kinds_[1])) {
        notice->addEventListener(MouseEvent::CLICK, this, &MaxLoading::__onNoticeClick);
        notice->setVisible(edition::loading().noticeShown);
    }
    // Starting values for both bars. Whatever was set before the clip existed has not been kept,
    // so the bars begin here and follow the next calls.
    setProgress(1);
    setItemLoaderInfo(0, Value(u""));
    if (edition::loading().hasNetTips && !*showNetTips)
        if (auto tips = LoadingArt::child<DisplayObject>(_mc.get(), u"netTips")) tips->setVisible(false);
}

// Looked up by name on each call, so the answer is none both before the clip exists and after hide
// has dropped it.
std::shared_ptr<DisplayObject> MaxLoading::button(const Kind& kind) const {
    return LoadingArt::child<DisplayObject>(_mc.get(), kind.button);
}

void MaxLoading::addBgToMc(const Value& target) {
    if (!_mc || !target.isObject()) return;
    const auto record = target.toObject();
    std::shared_ptr<DisplayObject> picture = record->getProperty(u"bg").as<flash::display::Bitmap>();
    // The url is the fallback for a missing bg, a bg that is no Bitmap, and one of the wrong size.
    // The bitmap made from it is not measured.
    if (!picture || !fits(*picture))
        picture = std::dynamic_pointer_cast<DisplayObject>(
            ComponentFactory::Instance()->creatBitmap(record->getProperty(u"url").toString()));
    auto place = LoadingArt::child<DisplayObjectContainer>(_mc.get(), u"maxLoadingBg");
    if (picture && place) place->addChild(picture);
}

// May run more than once, as the module callback repeats it. The game, the frame listener and the
// run hold each have their own guard, so a repeat does not double them.
void MaxLoading::show(const std::shared_ptr<flash::display::Stage>& stage) {
    _stage = stage;
    _shown = true;
    if (!_mc) return;
    // Needs the script's switch, an edition with the game, and all of the game's art. When make
    // returns null, game_ stays empty and a later show tries again.
    if (!game_ && *loadingSusliks && edition::loading().hasMiniGame && (game_ = MoleGame::make(*this))) {
        game_->start(stage);
        // Places the score and the stick at once instead of leaving them at their default position
        // until the next frame event.
        frameStep();
        flash::ui::Mouse::hide();
    }
    _holder->addChild(_mc);
    placeHolder();
    if (!_framing) {
        addEventListener(Event::ENTER_FRAME, this, &MaxLoading::__onEnterFrame);
        _framing = true;
    }
    // Without a stage the clip already sits in the holder and frames are heard, but nothing is
    // placed or displayed until a show brings one.
    if (!stage) return;
    stage->addChild(sharedAs<DisplayObject>());
    // One hold for the life of the screen. It refers to the screen weakly, so the run does not own
    // it.
    if (!ending_) {
        const std::weak_ptr<MaxLoading> self = sharedAs<MaxLoading>();
        ending_ = edition::PreloaderRun::hold([self] {
            if (auto screen = self.lock()) screen->hide();
        });
    }
}

void MaxLoading::placeHolder() {
    auto stage = this->stage();
    if (!stage) return;
    // A 1200 by 700 stage puts the holder at 100, 50. A stage narrower than the design gives a
    // negative x, which crops both sides equally.
    _holder->setX((stage->stageWidth() - DESIGN_WIDTH) / 2);
    _holder->setY((stage->stageHeight() - DESIGN_HEIGHT) / 2);
    if (game_) game_->placeScore(_holder->x(), _holder->y());
}

void MaxLoading::__onEnterFrame(Event&) {
    frameStep();
}

// Recomputed from the current stage size each time, so a resized stage needs no listener of its
// own.
void MaxLoading::frameStep() {
    placeHolder();
    if (auto stage = this->stage()) {
        for (const auto& kind : kinds_) {
            if (!kind.frame) continue;
            // On a 1200 by 700 stage the 546 by 410 frame lands at x 327 + 20 = 347 and y 145.
            kind.frame->setX((stage->stageWidth() - kind.width) / 2 + kFrameOffsetX);
            kind.frame->setY((stage->stageHeight() - kind.height) / 2);
        }
    }
    // These are the places where the game gives the normal cursor back. Entries may be null, as a
    // frame is until it is opened.
    if (game_) game_->step({button(kinds_[0]), button(kinds_[1]), kinds_[0].frame, kinds_[1].frame});
}

void MaxLoading::setProgress(int32_t value) {
    if (_mc) ProgressClip::setTotal(*_mc, value, edition::loading().screenTexts);
}

void MaxLoading::setItemLoaderInfo(double pro, const Value& proName) {
    if (_mc) ProgressClip::setItem(*_mc, pro, proName, edition::loading().screenTexts);
}

// ---- the doctor and notice frames

void MaxLoading::__onDoctorClick(MouseEvent&) {
    openFrame(0);
}

void MaxLoading::__onNoticeClick(MouseEvent&) {
    openFrame(1);
}

// Shows one frame at a time: 1 - kind is the other index, and that frame is disposed, not just
// hidden. A frame that was minimised still exists and only becomes visible again.
void MaxLoading::openFrame(size_t kind) {
    closeFrame(1 - kind);
    if (auto frame = kinds_[kind].frame) {
        frame->setVisible(true);
        return;
    }
    if (ModuleLoader::hasDefinition(kinds_[kind].styleClass)) {
        makeFrame(kind);
        return;
    }
    const std::weak_ptr<MaxLoading> self = sharedAs<MaxLoading>();
    LoadingArt::requestModule(ComponentSetting::getProjectSourcePath(u"18.png"), [self, kind] {
        auto screen = self.lock();
        if (!screen || screen->hidden_) return;
        // Clicks made during the download each queue a request, so a frame may exist by now.
        // Closing both keeps a second callback from leaving an unowned frame on the screen.
        screen->closeFrame(0);
        screen->closeFrame(1);
        screen->makeFrame(kind);
    });
}

void MaxLoading::makeFrame(size_t index) {
    Kind& kind = kinds_[index];
    // The instance itself is dropped. What counts is whether the style can be found by name
    // afterwards.
    if (ModuleLoader::hasDefinition(kind.styleClass)) ModuleLoader::getDefinition(kind.styleClass)->construct();
    auto factory = ComponentFactory::Instance();
    // Leaving here keeps kind.frame empty, so the next click goes through the whole opening again.
    if (!factory->model()->getComonentStyle(kind.styleName)) return;
    auto frame = std::dynamic_pointer_cast<DisplayObject>(factory->creatComponentByStylename(kind.styleName));
    if (!frame) return;
    kind.frame = frame;
    if (index == 1) frame->callProperty(u"load");
    const std::weak_ptr<MaxLoading> self = sharedAs<MaxLoading>();
    // A frame can be disposed from elsewhere, for instance by itself. Forgetting it then makes the
    // next click build a new one instead of showing a dead one.
    kind.onDispose = frame->addEventListener(com::jostrel::ui::core::Component::DISPOSE, [self, index](Event&) {
        if (auto screen = self.lock()) screen->forgetFrame(index);
    });
    kind.onMin = frame->addEventListener(u"min", [self, index](Event&) {
        if (auto screen = self.lock()) screen->minimised(index);
    });
    addChild(frame);
}

// Drops the reference and both listeners without disposing, so it serves a frame that is already
// being disposed as well as closeFrame.
void MaxLoading::forgetFrame(size_t index) {
    Kind& kind = kinds_[index];
    if (!kind.frame) return;
    kind.frame->removeEventListener(u"min", kind.onMin);
    kind.frame->removeEventListener(com::jostrel::ui::core::Component::DISPOSE, kind.onDispose);
    kind.onMin = kind.onDispose = 0;
    kind.frame = nullptr;
}

void MaxLoading::closeFrame(size_t index) {
    // This copy keeps the frame alive after forgetFrame clears the member. Forgetting comes first
    // so that the disposal does not call back into this screen.
    auto frame = kinds_[index].frame;
    if (!frame) return;
    forgetFrame(index);
    ObjectUtils::disposeObject(Value(frame));
}

void MaxLoading::minimised(size_t index) {
    Kind& kind = kinds_[index];
    if (kind.frame) kind.frame->setVisible(false);
    // Ends an earlier glow and its delay, so minimising again within the 3000 ms starts a full new
    // period.
    endGlow(index);
    auto target = button(kind);
    if (!target) return;
    auto options = flash::newObject(
        {{u"color", Value(u"gold")}, {u"speed", Value(0.4)}, {u"blurWidth", Value(10)}, {u"intensity", Value(40)}});
    const Value args[] = {Value(options)};
    kind.glow = com::jostrel::effect::EffectManager::Instance()->creatEffect(
        com::jostrel::effect::EffectTypes::ALPHA_SHINER_ANIMATION, target, args);
    if (!kind.glow) return;
    kind.glow->play();
    const std::weak_ptr<MaxLoading> self = sharedAs<MaxLoading>();
    kind.glowDelay = edition::PreloaderRun::setTimeout(
        [self, index] {
            if (auto screen = self.lock()) screen->endGlow(index);
        },
        GLOW_MS);
}

// The registry keeps the disposed effect: the screen does not ask it to remove one.
void MaxLoading::endGlow(size_t index) {
    Kind& kind = kinds_[index];
    edition::PreloaderRun::clearTimeout(kind.glowDelay);
    kind.glowDelay = 0;
    if (!kind.glow) return;
    // Moving empties kind.glow before the effect is stopped, so a nested call finds no glow and
    // cannot dispose it twice.
    auto glow = std::move(kind.glow);
    glow->stop();
    glow->dispose();
}

// ---- the end

void MaxLoading::hide() {
    if (hidden_) return;
    // Set before any teardown, so a call that comes back in through a disposal returns at once.
    hidden_ = true;
    ending_.release();
    if (_framing) removeEventListener(Event::ENTER_FRAME, this, &MaxLoading::__onEnterFrame);
    _framing = false;
    // Runs while the game still has its clips: end takes them off the screen, and release below
    // disposes them.
    hideSusliksl();
    if (_backdrop->parent() == this) removeChild(_backdrop);
    if (_holder->parent() == this) removeChild(_holder);
    if (_mc) {
        // The buttons are found through _mc, so their listeners must go before the clip is
        // disposed and cleared.
        if (auto doctor = button(kinds_[0])) doctor->removeEventListener(MouseEvent::CLICK, this, &MaxLoading::__onDoctorClick);
        if (auto notice = button(kinds_[1])) notice->removeEventListener(MouseEvent::CLICK, this, &MaxLoading::__onNoticeClick);
        _mc->stop();
    }
    // A glow left running would outlive its button: it ends now, and its delay with it.
    endGlow(0);
    endGlow(1);
    ObjectUtils::disposeViolentMc(_mc);
    _mc = nullptr;
    closeFrame(0);
    closeFrame(1);
    if (game_) game_->release();
    _stage.reset();
    // A screen constructed directly may not be the shared one, and must not clear another screen's
    // slot.
    if (*single == sharedAs<MaxLoading>()) single = nullptr;
    if (auto p = parent()) p->removeChild(sharedAs<DisplayObject>());
}

void MaxLoading::hideSusliksl() {
    if (!edition::loading().hasMiniGame) return;
    if (game_) game_->end();
    // The cursor is restored only while the switch is on. resetCursor turns it off, so a second
    // call leaves the cursor alone.
    if (*loadingSusliks) resetCursor();
}

void MaxLoading::resetCursor() {
    if (!edition::loading().hasMiniGame) return;
    if (game_) game_->removeStick();
    flash::ui::Mouse::show();
    flash::ui::Mouse::setCursor(flash::ui::MouseCursor::AUTO);
    // The switch is static, so this also keeps a later screen from starting the game until it is
    // turned on again.
    loadingSusliks = false;
}

namespace {

// Returns true so that the getter can chain it with && and check the member before reading the
// value.
bool netTipsPresent() {
    edition::requireMember(edition::loading().hasNetTips, kClassName, u"showNetTips");
    return true;
}

const auto registration =
    flash::Registration<MaxLoading>(kClassName, u"flash.display.Sprite", "preloader")
        .constructor<>()
        .staticAccessor(u"Instance", &MaxLoading::Instance)
        .staticAccessor(
            u"loadingSusliks", +[] { return *MaxLoading::loadingSusliks; },
            +[](bool on) { MaxLoading::loadingSusliks = on; })
        .staticAccessor(
            u"showNetTips", +[] { return netTipsPresent() && *MaxLoading::showNetTips; },
            +[](bool on) {
                netTipsPresent();
                MaxLoading::showNetTips = on;
            })
        .method(u"addBgToMc", &MaxLoading::addBgToMc)
        .method(u"show", &MaxLoading::show)
        .method(u"setProgress", &MaxLoading::setProgress)
        .method(u"setItemLoaderInfo", &MaxLoading::setItemLoaderInfo)
        .method(u"hide", &MaxLoading::hide)
        .method(u"hideSusliksl", &MaxLoading::hideSusliksl)
        .method(u"resetCursor", &MaxLoading::resetCursor);

}  // namespace
}  // namespace loading
