/*
 * Stacks views in a layer and places up to two full-area backgrounds, black and nearly
 * transparent, beneath the views that ask for them. addTolayer enters a view in the matching list,
 * hooks its events, attaches it through addToContainer and then has arrangeBlockGound place the
 * backgrounds. A view leaving the stage runs the reverse path through onChildLeftStage, so callers
 * need no separate remove call. The last entry of each list decides where its background sits and
 * which view gets the focus on a press. Centring is separate: it reads the flags in the layer
 * manager's setting map on each stage resize.
 */
#include "com/jostrel/ui/core/SpriteLayer.h"

#include <algorithm>

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "flash/events/MouseEvent.h"
#include "flash/utils/Dictionary.h"

namespace com::jostrel::ui::core {

using flash::display::DisplayObject;
using flash::display::Sprite;
using flash::events::Event;
using flash::events::MouseEvent;
using toplevel::StageReferance;

namespace {

// Editions whose layers hold the re-centring size and draw fixed backgrounds.
constexpr int32_t kCappedWidth = 1500;
constexpr int32_t kCappedHeight = 900;

// Matches by object identity. Callers erase before they push, so a view is listed once and adding
// it again moves it to the end, where it becomes the one its background serves.
void removeView(std::vector<std::shared_ptr<DisplayObject>>& list, const DisplayObject* view) {
    list.erase(std::remove_if(list.begin(), list.end(), [view](const auto& v) { return v.get() == view; }), list.end());
}

// Keyboard focus to the view, or none when it cannot take focus.
void focusOn(const std::shared_ptr<DisplayObject>& view) {
    // The cast gives null for a view that is not interactive, and a null focus clears the stage's
    // present one.
    auto stage = StageReferance::stage();
    if (!stage) return;
    stage->setFocus(std::dynamic_pointer_cast<flash::display::InteractiveObject>(view));
}

}  // namespace

// Only stores the flag; initialize applies it to the sprite.
SpriteLayer::SpriteLayer(bool mouseEnable) : mouseEnable_(mouseEnable) {}

SpriteLayer::~SpriteLayer() = default;

void SpriteLayer::initialize() {
    setMouseEnabled(mouseEnable_);
    // Built before the stage reference is set up: the runtime's null-reference error, not a crash.
    const auto stage = StageReferance::stage();
    if (!stage) throw flash::errors::nullReference();
    resize_ = edition::PreloaderRun::listen(stage, Event::RESIZE, this, &SpriteLayer::onResizeEvent);
    // Runs one pass at once, so that placing does not wait for the first resize. The call is
    // virtual and reaches a subclass's override.
    __onResize();
}

void SpriteLayer::onResizeEvent(Event& event) {
    __onResize(&event);
}

void SpriteLayer::__onResize(Event*) {
    const auto& f = edition::current().framework;
    double width = StageReferance::stageWidth(), height = StageReferance::stageHeight();
    // With the cap, a stage 1920 wide counts as 1500, so a view 500 wide goes to x = 500; without
    // it the same view goes to x = 710.
    if (f.layerRecentreCapped) {
        width = std::min<double>(width, kCappedWidth);
        height = std::min<double>(height, kCappedHeight);
    }
    auto& flags = *LayerManager::Instance()->settingMap();
    const auto views = children();  // a move of a view must not disturb the walk
    for (const auto& child : views) {
        // The map is keyed by the view itself, and a view without an entry stays where it is.
        if (!flags.get(flash::Value(child)).toBoolean()) continue;
        child->setProperty(u"x", (width - utils::ObjectUtils::getObjectWidth(child)) / 2);
        child->setProperty(u"y", (height - utils::ObjectUtils::getObjectHeight(child)) / 2);
    }
}

// Any blockGound code other than the two tested gives the view no background, but it is still
// attached and watched. The view must be attached before arrangeBlockGound runs, because
// arrangeOne finds its place by walking up the parents.
void SpriteLayer::addTolayer(const std::shared_ptr<DisplayObject>& child, int32_t blockGound, int32_t containerType) {
    if (!child) throw flash::errors::nullReference();
    if (blockGound == LayerManager::BLCAK_BLOCKGOUND) {
        removeView(_blackGoundList, child.get());
        _blackGoundList.push_back(child);
    } else if (blockGound == LayerManager::ALPHA_BLOCKGOUND) {
        removeView(_alphaGoundList, child.get());
        _alphaGoundList.push_back(child);
    }
    // This listener is what takes the view out of the lists again; without it a background would
    // stay up after its view had gone.
    child->addEventListener(Event::REMOVED_FROM_STAGE, this, &SpriteLayer::onChildLeftStage);
    if (_autoClickTotop) child->addEventListener(MouseEvent::MOUSE_DOWN, this, &SpriteLayer::onChildPressed);
    addToContainer(child, containerType);
    arrangeBlockGound();
}

void SpriteLayer::setAutoClickTotop(bool value) {
    // Views already added are not touched: a press listener they got earlier stays until they
    // leave the stage.
    _autoClickTotop = value;
}

// The base ignores the container code. For a view that is already a child, addChild moves it to
// the front, which is what onChildPressed relies on.
void SpriteLayer::addToContainer(const std::shared_ptr<DisplayObject>& child, int32_t) {
    addChild(child);
}

void SpriteLayer::onChildLeftStage(Event& event) {
    auto child = event.currentTargetAs<DisplayObject>();
    if (!child) return;
    child->removeEventListener(Event::REMOVED_FROM_STAGE, this, &SpriteLayer::onChildLeftStage);
    // Removed without asking whether it was ever added, since the auto-click setting may have
    // changed after the view came in.
    child->removeEventListener(MouseEvent::MOUSE_DOWN, this, &SpriteLayer::onChildPressed);
    removeView(_blackGoundList, child.get());
    removeView(_alphaGoundList, child.get());
    // The centring flag goes with the view, so a view that comes back needs its flag set again.
    LayerManager::Instance()->settingMap()->remove(flash::Value(child));
    // Must follow the list removals: the background then moves beneath the previous view in its
    // list, or is dropped when none is left.
    arrangeBlockGound();
}

void SpriteLayer::onChildPressed(MouseEvent& event) {
    if (auto child = event.currentTargetAs<DisplayObject>()) addToContainer(child, 0);
}

// Both backgrounds come off first, so that the indexes arrangeOne reads count only the other
// children. If both belong beneath the same child, the second lands above the first: from [a,
// view], black gives [a, black, view] and alpha then gives [a, black, alpha, view].
void SpriteLayer::arrangeBlockGound() {
    if (_blackGound && _blackGound->parent()) _blackGound->parent()->removeChild(_blackGound);
    if (_alphaGound && _alphaGound->parent()) _alphaGound->parent()->removeChild(_alphaGound);
    arrangeOne(_blackGound, _blackGoundList, BLACK_ALPHA, true);
    arrangeOne(_alphaGound, _alphaGoundList, NEAR_TRANSPARENT_ALPHA, false);
}

// The black flag must agree with the ground passed in, as it selects which listeners are taken off
// here and which makeGround puts on. A background lives as long as its list has entries and is
// reused between calls.
void SpriteLayer::arrangeOne(std::shared_ptr<Sprite>& ground, const std::vector<std::shared_ptr<DisplayObject>>& list,
                             double alpha, bool black) {
    if (list.empty()) {
        if (!ground) return;
        ground->graphics()->clear();
        if (black) {
            ground->removeEventListener(MouseEvent::MOUSE_DOWN, this, &SpriteLayer::onBlackPressed);
        } else {
            ground->removeEventListener(MouseEvent::MOUSE_DOWN, this, &SpriteLayer::onAlphaPressed);
            ground->removeEventListener(MouseEvent::MOUSE_UP, this, &SpriteLayer::onAlphaReleased);
        }
        ground = nullptr;
        return;
    }
    if (!ground) ground = makeGround(alpha, black);
    // The view may sit inside a child of this layer (the game UI layer's containers): the
    // background then goes beneath that child.
    DisplayObject* holder = list.back().get();
    while (holder && holder->parent() != this) holder = holder->parent();
    // The view is not under this layer, so there is no place for the background; it is kept but
    // stays off the display list.
    if (!holder) return;
    const int32_t index = getChildIndex(holder->sharedAs<DisplayObject>());
    // Inserting at the child's own index pushes that child up by one, which leaves the background
    // directly beneath it.
    addChildAt(ground, index);
}

// Draws the rectangle once, at creation. It starts at negative coordinates and so reaches past the
// layer's origin on the left and top.
std::shared_ptr<Sprite> SpriteLayer::makeGround(double alpha, bool black) {
    auto ground = flash::create<Sprite>();
    auto g = ground->graphics();
    g->beginFill(0x000000, alpha);
    if (edition::current().framework.layerBackgroundsFixed) {
        // Covers x from -500 to 1600 and y from -200 to 1400 for black, or to 910 for the other
        // one.
        g->drawRect(-500, -200, 2100, black ? 1600 : 1110);
    } else {
        auto stage = StageReferance::stage();
        const double w = stage ? stage->stageWidth() : 0, h = stage ? stage->stageHeight() : 0;
        // Leaves a margin of 1000 at the sides and 500 above and below: a 1000 by 600 stage gives
        // a rectangle from (-1000, -500) to (2000, 1100).
        g->drawRect(-1000, -500, w + 2000, h + 1000);
    }
    g->endFill();
    if (black) {
        ground->addEventListener(MouseEvent::MOUSE_DOWN, this, &SpriteLayer::onBlackPressed);
    } else {
        ground->addEventListener(MouseEvent::MOUSE_DOWN, this, &SpriteLayer::onAlphaPressed);
        ground->addEventListener(MouseEvent::MOUSE_UP, this, &SpriteLayer::onAlphaReleased);
    }
    return ground;
}

// A press on the black background belongs to the modal view: nothing else hears it, so the menu
// layer's click-away does not run either.
void SpriteLayer::onBlackPressed(MouseEvent& event) {
    if (!_blackGoundList.empty()) focusOn(_blackGoundList.back());
    event.stopImmediatePropagation();
}

// Moves the focus like the black background does, but lets the event go on to other listeners.
void SpriteLayer::onAlphaPressed(MouseEvent&) {
    if (!_alphaGoundList.empty()) focusOn(_alphaGoundList.back());
}

void SpriteLayer::onAlphaReleased(MouseEvent&) {
    // Releasing the mouse on the background clears all filters of the last listed view.
    if (!_alphaGoundList.empty()) _alphaGoundList.back()->setFilters({});
}

namespace {
const auto registration =
    flash::Registration<SpriteLayer>(u"com.jostrel.ui.core.SpriteLayer", u"flash.display.Sprite", "preloader")
        .constructor<bool>(false)
        .method(u"addTolayer", &SpriteLayer::addTolayer, 0)
        .setter(u"autoClickTotop", &SpriteLayer::setAutoClickTotop);
}

}  // namespace com::jostrel::ui::core
