/*
 * Puts a tip view on the stage when the pointer rolls onto a registered target and takes it off
 * when the pointer leaves. showTip finds or builds the view for the target's style, fills it with
 * the target's data, then either lets follow() keep it at the pointer or lets showNormalTip()
 * choose a side of the target. Built views stay in views_ and are shared by targets of the same
 * style. A style that cannot be built leads to startLoader(), and a later showing tries again.
 * setup() has to run first, because showing and hiding do nothing without a container.
 */
#include "com/jostrel/ui/ShowTipManager.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "com/jostrel/instance/IManualSize.h"
#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/loader/data/LoaderPriority.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/ui/core/ComponentLinks.h"
#include "com/jostrel/ui/core/ITipedDisplay.h"
#include "com/jostrel/ui/core/ITransformableTipedDisplay.h"
#include "com/jostrel/ui/core/SpriteLayer.h"
#include "com/jostrel/ui/tip/IManualTipTargetSize.h"
#include "com/jostrel/ui/tip/ITip.h"
#include "com/jostrel/ui/tip/ITransformableTip.h"
#include "com/jostrel/ui/vo/DirectionPos.h"
#include "com/jostrel/utils/DisplayUtils.h"
#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "flash/core/Registration.h"
#include "flash/display/Stage.h"
#include "flash/events/MouseEvent.h"
#include "flash/geom/Point.h"

namespace com::jostrel::ui {

using flash::Value;
using flash::display::DisplayObject;
using flash::events::MouseEvent;
using flash::geom::Point;
using toplevel::StageReferance;
using vo::DirectionPos;

namespace {

const char16_t* const kClassName = u"com.jostrel.ui.ShowTipManager";

edition::PreloaderStatic<std::shared_ptr<ShowTipManager>> instance;
edition::PreloaderStatic<bool> testSwitchHide(false);

std::u16string text(flash::Object& o, std::u16string_view name) {
    return flash::fromValue<std::u16string>(o.getProperty(name));
}

double number(flash::Object& o, std::u16string_view name) {
    return o.getProperty(name).toNumber();
}

// A tip target is read through its interface; showTip also takes any object with the two
// properties by name.
flash::Value tipDataOf(flash::Object& target) {
    if (auto* tiped = dynamic_cast<core::ITipedDisplay*>(&target)) return tiped->tipData();
    return target.getProperty(u"tipData");
}

std::u16string tipStyleOf(flash::Object& target) {
    if (auto* tiped = dynamic_cast<core::ITipedDisplay*>(&target)) return tiped->tipStyle();
    return text(target, u"tipStyle");
}

// Toward zero, within the 32-bit range.
int32_t truncated(double v) {
    // The clamp comes before the cast because converting a double outside the int32_t range is
    // undefined behaviour in C++.
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

}  // namespace

// The constructor is public so that flash::create can call it, but Token is private to the class,
// so outside code cannot name it and goes through Instance().
ShowTipManager::ShowTipManager(Token) {}

ShowTipManager::~ShowTipManager() = default;

std::shared_ptr<ShowTipManager> ShowTipManager::Instance() {
    if (!*instance) instance = flash::create<ShowTipManager>(Token{});
    return *instance;
}

bool ShowTipManager::TEST_CMD_SWITCH_HIDE() {
    return *testSwitchHide;
}

void ShowTipManager::setTEST_CMD_SWITCH_HIDE(bool value) {
    testSwitchHide = value;
}

std::shared_ptr<Point> ShowTipManager::StartPoint() {
    // Callers all get the same Point, and showNormalTip falls back on it as its anchor, so
    // changing its coordinates would move later tips.
    static const auto origin = flash::create<Point>(0, 0);
    return origin;
}

void ShowTipManager::addTip(const std::shared_ptr<flash::Object>& tipedDisplay) {
    if (!tipedDisplay) return;
    // Adding a target again first drops its old entry, so it is listed once and its listeners are
    // registered once. The list holds a strong reference, which keeps the target alive until
    // removeTip.
    unregister(tipedDisplay.get());
    targets_.push_back(tipedDisplay);
    // List iterators stay valid while other entries come and go, so the index can store them and
    // removal needs no search.
    targetIndex_[tipedDisplay.get()] = std::prev(targets_.end());
    if (auto* dispatcher = dynamic_cast<flash::events::EventDispatcher*>(tipedDisplay.get())) {
        dispatcher->addEventListener(MouseEvent::ROLL_OVER, this, &ShowTipManager::onRollOver);
        dispatcher->addEventListener(MouseEvent::ROLL_OUT, this, &ShowTipManager::onRollOut);
    }
    // A target whose tip is showing is shown again, so changed tip settings appear without a new
    // roll over.
    if (current_ == tipedDisplay) showTip(tipedDisplay);
}

void ShowTipManager::unregister(const flash::Object* target) {
    auto it = targetIndex_.find(target);
    if (it == targetIndex_.end()) return;
    auto keep = *it->second;  // the listeners go before the last reference
    if (auto* dispatcher = dynamic_cast<flash::events::EventDispatcher*>(keep.get())) {
        dispatcher->removeEventListener(MouseEvent::ROLL_OVER, this, &ShowTipManager::onRollOver);
        dispatcher->removeEventListener(MouseEvent::ROLL_OUT, this, &ShowTipManager::onRollOut);
    }
    // The list entry goes before the index entry, because the iterator used to erase it is stored
    // in that index entry.
    targets_.erase(it->second);
    targetIndex_.erase(it);
}

ShowTipManager::Offset ShowTipManager::offsetFor(int32_t direction, Size view, Size target, double gapH,
                                                 double gapV) const {
    // The result is the distance from the target's anchor to the view's top left corner. Codes 0
    // to 3 are above, left, right and below, centred on the other axis; 4 to 7 are the corners.
    // For a 60x20 view, a 100x40 target and gaps of 5, code 0 gives (20, -25), code 3 gives (20,
    // 45) and code 7 gives (105, 45). Other codes put the view on the anchor itself.
    const double w = view.width, h = view.height, W = target.width, H = target.height;
    switch (direction) {
    case 0: return {(W - w) / 2, -h - gapV};
    case 1: return {-w - gapH, (H - h) / 2};
    case 2: return {W + gapH, (H - h) / 2};
    case 3: return {(W - w) / 2, H + gapV};
    case 4: return {-w - gapH, -h - gapV};
    case 5: return {W + gapH, -h - gapV};
    case 6: return {-w - gapH, H + gapV};
    case 7: return {W + gapH, H + gapV};
    default: return {0, 0};
    }
}

ShowTipManager::Size ShowTipManager::targetSize(flash::Object& target) const {
    // The order of these tests matters: a display object that also states its own tip size or view
    // rectangle must be caught before its plain width and height are read.
    if (auto* manual = dynamic_cast<tip::IManualTipTargetSize*>(&target)) return {manual->manualWidth(), manual->manualHeight()};
    if (auto* stated = dynamic_cast<instance::IManualSize*>(&target)) {
        auto r = stated->viewRectangle();
        return {r->width, r->height};
    }
    // A component answers its set size, not its drawn one.
    if (auto* display = dynamic_cast<DisplayObject*>(&target)) return {display->width(), display->height()};
    return {number(target, u"width"), number(target, u"height")};
}

std::shared_ptr<Point> ShowTipManager::getTipPosByDirction(const std::shared_ptr<flash::Object>& tip,
                                                          const std::shared_ptr<flash::Object>& target,
                                                          int32_t direction) const {
    // The returned point is relative to the target, with no test against the stage. Sizes and gaps
    // are read by property name, so neither object needs a tip interface here, but a null one
    // raises an error.
    if (!tip || !target) throw flash::errors::nullReference();
    const Offset o = offsetFor(direction, {number(*tip, u"width"), number(*tip, u"height")}, targetSize(*target),
                               number(*target, u"tipGapH"), number(*target, u"tipGapV"));
    return flash::create<Point>(o.dx, o.dy);
}

std::shared_ptr<DirectionPos> ShowTipManager::creatDirectionPos(int32_t direction, double startX, double startY,
                                                                double endX, double endY) const {
    // An offset of 0 on both axes means that the view fits as it stands. NO_FIT marks an axis on
    // which this direction cannot work, and other values are the shift that brings the view back
    // inside the stage.
    const double sw = StageReferance::stageWidth(), sh = StageReferance::stageHeight();
    auto pos = flash::create<DirectionPos>();
    pos->direction = direction;
    // Shifts along the other axis test the left or top edge first: a tip larger than the stage
    // starts at 0.
    auto shift = [](double start, double end, double limit) -> int32_t {
        // With a stage width of 1000, a start of -12 gives 12 and an end of 1030 gives -30. An
        // overlap of less than one pixel truncates to 0 and so counts as fitting.
        if (start < 0) return truncated(-start);
        if (end > limit) return truncated(limit - end);
        return 0;
    };
    switch (direction) {
    case 0:
        // Above and below may slide sideways but not vertically, since a vertical shift would push
        // the tip over its target. Left and right follow the same rule with the axes swapped.
        pos->offsetY = startY < 0 ? DirectionPos::NO_FIT : 0;
        pos->offsetX = shift(startX, endX, sw);
        break;
    case 3:
        pos->offsetY = endY > sh ? DirectionPos::NO_FIT : 0;
        pos->offsetX = shift(startX, endX, sw);
        break;
    case 1:
        pos->offsetX = startX < 0 ? DirectionPos::NO_FIT : 0;
        pos->offsetY = shift(startY, endY, sh);
        break;
    case 2:
        pos->offsetX = endX > sw ? DirectionPos::NO_FIT : 0;
        pos->offsetY = shift(startY, endY, sh);
        break;
    default: {
        // Corner placements are not shifted: either both opposite corners lie in the stage, or
        // both axes are marked and the candidate's sum becomes twice that of a single mark.
        const bool inside = utils::DisplayUtils::isInTheStage(flash::create<Point>(startX, startY)) &&
                            utils::DisplayUtils::isInTheStage(flash::create<Point>(endX, endY));
        pos->offsetX = pos->offsetY = inside ? 0 : DirectionPos::NO_FIT;
    }
    }
    return pos;
}

void ShowTipManager::showTip(const std::shared_ptr<flash::Object>& target) {
    // Empty tip data ends the call before a view is built, so a target without a tip never
    // triggers the resource loading below.
    if (!target || !tipDataOf(*target).toBoolean() || !container_) return;
    const std::u16string style = tipStyleOf(*target);
    auto view = viewFor(style);
    if (!view) {
        try {
            view = std::dynamic_pointer_cast<DisplayObject>(ComponentFactory::Instance()->creat(style));
        } catch (const flash::Error&) {
            view = nullptr;
        }
        // Only a display object that is a tip view can serve; anything else counts as a style
        // that cannot be built.
        if (!dynamic_cast<tip::ITip*>(view.get())) {
            // The cast also gives null for a null view, so a failed build and a wrong type both
            // end here. Nothing is stored for the style, which lets the next showing try to build
            // it again.
            startLoader();
            return;
        }
        // Only views that passed the ITip test are stored, which is why the reference casts to
        // ITip further on cannot throw.
        views_[style] = view;
    }
    // A target that only has the properties by name skips this block: it does not become current_,
    // and the view gets no data or position from it.
    if (auto* tiped = dynamic_cast<core::ITipedDisplay*>(target.get())) {
        current_ = target;
        auto* sized = dynamic_cast<core::ITransformableTipedDisplay*>(tiped);
        if (auto* transformable = dynamic_cast<tip::ITransformableTip*>(view.get()); sized && transformable) {
            // The wanted size is set first, then the data, and the placement comes last, because
            // follow() and showNormalTip() read the view's width and height.
            transformable->setTipWidth(sized->tipWidth());
            transformable->setTipHeight(sized->tipHeight());
        }
        view->setVisible(true);
        dynamic_cast<tip::ITip&>(*view).setTipData(tiped->tipData());
        if (tiped->isFollowMouse()) {
            following_ = view;
            // The old hold is let go before listen() runs. With the assignment alone it would end
            // only after the new registration of the same method had been made.
            pointerMoves_.reset();
            pointerMoves_ =
                edition::PreloaderRun::listen(StageReferance::stage(), MouseEvent::MOUSE_MOVE, this, &ShowTipManager::onStageMove);
            // Places the tip at once, so it does not wait at an old position for the first pointer
            // move.
            follow();
        } else {
            showNormalTip(target, view);
        }
    }
    if (!style.empty()) container_->addChild(view);
}

void ShowTipManager::showNormalTip(const std::shared_ptr<flash::Object>& target, const std::shared_ptr<DisplayObject>& view) {
    auto& tiped = dynamic_cast<core::ITipedDisplay&>(*target);
    auto display = tiped.asDisplayObject();
    const Size target_ = targetSize(*target);
    const Size size{view->width(), view->height()};
    const double gapH = tiped.tipGapH(), gapV = tiped.tipGapV();
    auto anchor = tiped.startPoint();
    if (!anchor) anchor = StartPoint();
    // The anchor is given in the target's own coordinates. Going through stage coordinates turns
    // it into the container's, in which the view's x and y are set.
    const auto p = container_->globalToLocal(display->localToGlobal(anchor));

    // The first entry that fits without a shift wins at once; else the least shift, earlier
    // entries first among equals.
    std::shared_ptr<DirectionPos> chosen;
    int64_t least = 0;
    const std::u16string list = tiped.tipDirctions();
    size_t start = 0;
    // The body runs at least once, even for an empty list, so chosen is set when the loop ends.
    // For "0,3" the first pass reads "0" and moves start to 2, and the second finds no further
    // comma and reads "3".
    while (true) {
        const size_t comma = list.find(u',', start);
        const int32_t code =
            Value(list.substr(start, comma == std::u16string::npos ? std::u16string::npos : comma - start)).toInt32();
        const Offset o = offsetFor(code, size, target_, gapH, gapV);
        const double sx = p->x + o.dx, sy = p->y + o.dy;
        auto candidate = creatDirectionPos(code, sx, sy, sx + size.width, sy + size.height);
        if (candidate->offsetX == 0 && candidate->offsetY == 0) {
            chosen = candidate;
            break;
        }
        // NO_FIT takes part in the sum, so a direction that does not fit can still win when
        // nothing better is listed. With sums of 30, 12 and 12 the second entry is chosen, because
        // the comparison is strict.
        const int64_t sum = std::llabs(candidate->offsetX) + std::llabs(candidate->offsetY);
        if (!chosen || sum < least) {
            chosen = candidate;
            least = sum;
        }
        if (comma == std::u16string::npos) break;
        start = comma + 1;
    }

    dynamic_cast<tip::ITip&>(*view).setDirection(chosen->direction);
    const Offset o = offsetFor(chosen->direction, size, target_, gapH, gapV);
    // NO_FIT is a mark and not a distance, so it adds nothing: a tip that fits nowhere stands at
    // its unshifted place beside the target.
    auto counted = [](int32_t offset) { return offset < DirectionPos::NO_FIT ? offset : 0; };
    double x = p->x + o.dx + counted(chosen->offsetX);
    double y = p->y + o.dy + counted(chosen->offsetY);

    const auto rule = edition::framework().wideTips;
    const bool centre = size.width > WIDE_TIP &&
                        (rule == edition::WideTipRule::CentreAlways ||
                         (rule == edition::WideTipRule::CentreExceptOneLineTip && tiped.tipStyle() != ONE_LINE_TIP_STYLE));
    // Centring replaces the position worked out above, though the view has already been told its
    // direction.
    if (centre) {
        const auto g = container_->localToGlobal(flash::create<Point>(container_->x(), container_->y()));
        x = (StageReferance::stageWidth() - size.width) * 0.5 - g->x;
        y = (StageReferance::stageHeight() - size.height) * 0.5 - g->y;
    }
    if (edition::framework().tipPositionsRounded) {
        // Halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2, where std::round
        // would give -3.
        x = std::floor(x + 0.5);
        y = std::floor(y + 0.5);
    }
    view->setX(x);
    view->setY(y);
}

void ShowTipManager::follow() {
    auto stage = StageReferance::stage();
    auto* tiped = dynamic_cast<core::ITipedDisplay*>(current_.get());
    if (!following_ || !tiped || !stage) return;
    const double sw = StageReferance::stageWidth(), sh = StageReferance::stageHeight();
    double x = stage->mouseX() + tiped->tipGapH();
    double y = stage->mouseY() + tiped->tipGapV();
    const double w = following_->width(), h = following_->height();
    // Only the right and bottom edges are held. On a 1000 wide stage, a pointer at 950 with a gap
    // of 10 and a 100 wide tip gives 960, which is pulled back to 900. A tip wider than the stage
    // gets a negative x.
    if (x + w > sw) x = sw - w;
    if (y + h > sh) y = sh - h;
    following_->setX(x);
    following_->setY(y);
}

void ShowTipManager::onStageMove(MouseEvent&) {
    follow();
}

void ShowTipManager::stopFollowing() {
    // Ends only the listening. The callers, hideTip and removeAllTip, clear following_ themselves.
    pointerMoves_.reset();
}

std::shared_ptr<DisplayObject> ShowTipManager::viewFor(std::u16string_view style) const {
    // find() is used because operator[] would store a null view for an unknown style, and
    // removeAllTip dereferences the stored views without a test.
    auto it = views_.find(style);
    return it == views_.end() ? nullptr : it->second;
}

void ShowTipManager::hideTip(const std::shared_ptr<flash::Object>& target) {
    if (!target || !container_) return;
    // The view is found through the target's style and not through current_. A style with no built
    // view leaves the state as it is.
    auto view = viewFor(tipStyleOf(*target));
    if (!view) return;
    stopFollowing();
    view->setVisible(false);
    if (view->parent() == container_.get()) container_->removeChild(view);
    // removeCurrentTip passes current_ itself by reference, so target becomes null with this line
    // and must not be used after it.
    current_ = nullptr;
    following_ = nullptr;
}

void ShowTipManager::removeCurrentTip() {
    if (current_) hideTip(current_);
}

void ShowTipManager::removeAllTip() {
    // The views are taken from whatever parent they have but stay in views_ for the next showing.
    // Registered targets keep their listeners.
    for (const auto& [style, view] : views_)
        if (auto* parent = view->parent()) parent->removeChild(view);
    stopFollowing();
    current_ = nullptr;
    following_ = nullptr;
}

void ShowTipManager::removeTip(const std::shared_ptr<flash::Object>& tipedDisplay) {
    if (!tipedDisplay) return;
    unregister(tipedDisplay.get());
    // Only the current target's tip is hidden, since another target may be using the shared view
    // of the same style.
    if (current_ == tipedDisplay) hideTip(tipedDisplay);
}

void ShowTipManager::setSimpleTip(const std::shared_ptr<flash::Object>&, const std::u16string&) {}

void ShowTipManager::setup() {
    // Until this has stored the layer, showTip and hideTip return without doing anything.
    container_ = LayerManager::Instance()->getLayerByType(LayerManager::STAGE_TOP_LAYER);
}

void ShowTipManager::startLoader() {
    // Some editions request the resources on the first call and never again. The others request
    // both again on each call until two completions have been counted.
    if (edition::framework().tipResourcesRequestedOnce) {
        if (loading_) return;
        loading_ = true;
    } else if (completions_ >= 2) {
        return;
    }
    requestResources();
}

// Both arrive as code modules: their classes are then found by name, and a later showing of the
// style that failed builds its view.
void ShowTipManager::requestResources() {
    const std::u16string urls[] = {ComponentSetting::getProjectSourcePath(u"16.png"),
                                   ComponentSetting::getUISourcePath(u"tips")};
    // A load can finish after the manager is gone. The callback therefore checks the weak token
    // before it touches this.
    std::weak_ptr<void> alive = lifeToken();
    for (const std::u16string& url : urls) {
        auto complete = flash::makeFunction(
            [this, alive](std::span<const Value>) -> Value {
                if (!alive.expired()) ++completions_;
                return {};
            },
            2);
        loader::LoaderManagerII::instance()->load(Value(url), loader::data::LoaderInfo::MODULE_LOADER,
                                                  loader::data::LoaderPriority::Priority_8, complete);
    }
}

void ShowTipManager::onRollOver(MouseEvent& event) {
    // The current target is the object the listener was added to, which is the registered target
    // even when the pointer entered over one of its children.
    auto target = event.currentTargetObject();
    if (target && tipDataOf(*target).toBoolean()) showTip(target);
}

void ShowTipManager::onRollOut(MouseEvent& event) {
    // Both the switch and the loader's debug state are needed to keep a tip up after the pointer
    // has left.
    if (*testSwitchHide) {
        if (loader::DisplayLoader::isDebug()) return;
    }
    hideTip(event.currentTargetObject());
}

namespace {

using Manager = ShowTipManager;
using flash::Object;

// Members are looked up through these strings, so their spelling has to stay even if a C++ name
// changes.
const auto registration =
    flash::Registration<Manager>(kClassName, u"Object", "preloader")
        .noConstructor()
        .staticAccessor(u"Instance", &Manager::Instance)
        .staticAccessor(u"TEST_CMD_SWITCH_HIDE", &Manager::TEST_CMD_SWITCH_HIDE, &Manager::setTEST_CMD_SWITCH_HIDE)
        .staticAccessor(u"StartPoint", &Manager::StartPoint)
        .method(u"addTip", &Manager::addTip)
        .method(u"getTipPosByDirction", &Manager::getTipPosByDirction)
        .method(u"hideTip", &Manager::hideTip)
        .method(u"removeCurrentTip", &Manager::removeCurrentTip)
        .method(u"removeAllTip", &Manager::removeAllTip)
        .method(u"removeTip", &Manager::removeTip)
        .method(u"setSimpleTip", &Manager::setSimpleTip, std::u16string())
        .method(u"setup", &Manager::setup)
        .method(u"showTip", &Manager::showTip)
        .rawMethod(u"startLoader", [](Manager& m, std::span<const Value>) -> Value {
            // The edition check guards only access by name. showTip calls startLoader() directly
            // and works in editions where the member is not public.
            edition::requireMember(edition::framework().tipStartLoaderPublic, kClassName, u"startLoader");
            m.startLoader();
            return {};
        });

// Components register themselves when a tip setting changes and leave when disposed; before the
// manager exists nothing is registered to leave.
const bool linked = [] {
    // The flag exists only so that the lambda runs during static initialisation and fills in the
    // hooks. The manager itself is created later, by the first addTip call or other use of
    // Instance().
    auto& links = core::ComponentLinks::get();
    links.addTip = [](const std::shared_ptr<core::Component>& c) { Manager::Instance()->addTip(c); };
    links.removeTip = [](const std::shared_ptr<core::Component>& c) {
        if (*instance) (*instance)->removeTip(c);
    };
    return true;
}();

}  // namespace

}  // namespace com::jostrel::ui
