/*
 * Builds a role slot from a mask, a select clip and an effect clip, and moves it between two looks
 * with chained fades. init stacks the parts, samples the mask into a hit shape and hooks up the
 * pointer handlers, which dim the whole slot while the pointer is over it. show fades the mask
 * out, then the select clip in, and starts the clips once that second fade ends; hide stops them
 * at once and runs the fades the other way.
 */
#include "register/RoleItem.h"

#include "com/jostrel/utils/DisplayUtils.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "flash/core/Registration.h"
#include "flash/display/BitmapData.h"
#include "flash/display/MovieClip.h"
#include "flash/events/MouseEvent.h"
#include "flash/tween/Tween.h"
#include "register/CreationArt.h"

namespace register_ {

using com::jostrel::utils::ObjectUtils;
using flash::Value;
using flash::display::DisplayObject;
using flash::display::MovieClip;
using flash::events::MouseEvent;
using flash::tween::Tween;

namespace {

// A missing part is skipped, and then `done` is never called.
void fadeTo(const std::shared_ptr<DisplayObject>& part, double alpha, double delay, std::function<void()> done = {}) {
    if (part) Tween::to(part, RoleItem::FADE_SECONDS, {.properties = {{u"alpha", alpha}}, .delay = delay, .onComplete = std::move(done)});
}

}  // namespace

RoleItem::RoleItem(int32_t id) : index(id) {}

RoleItem::~RoleItem() = default;

void RoleItem::init() {
    _mask = CreationArt::bitmap(CreationArt::ART + u"RoleIconMask");
    _select = CreationArt::custom<MovieClip>(CreationArt::ART + u"RoleIconSelect");
    _effect = CreationArt::custom<MovieClip>(CreationArt::ART + u"RoleSelectEffect");
    if (_select) {
        // Starts deselected: the select clip is transparent and both clips stand on frame 1 until
        // playClips.
        _select->setAlpha(0);
        _select->gotoAndStop(Value(1));
    }
    if (auto content = effectContent()) content->gotoAndStop(Value(1));
    // The conversions give the braced list one element type. The order is the stacking order, so
    // the effect lies over the select clip, and that over the mask.
    for (const std::shared_ptr<DisplayObject>& part : {_mask, std::shared_ptr<DisplayObject>(_select), std::shared_ptr<DisplayObject>(_effect)})
        if (part) addChild(part);
    makeHitArea();
    // Pointer events then name the slot itself as their target and not one of its parts.
    setMouseChildren(false);
    setButtonMode(true);
    addEventListener(MouseEvent::MOUSE_OVER, this, &RoleItem::overHandler);
    addEventListener(MouseEvent::MOUSE_OUT, this, &RoleItem::outHandler);
    Component::init();
}

void RoleItem::makeHitArea() {
    // The casts drop fractions, so a mask under one pixel wide or high also counts as none.
    const int32_t width = _mask ? static_cast<int32_t>(_mask->width()) : 0;
    const int32_t height = _mask ? static_cast<int32_t>(_mask->height()) : 0;
    if (width <= 0 || height <= 0) {
        // No mask to sample: a slot that nothing can point at.
        _hitArea = flash::create<flash::display::Sprite>();
    } else {
        // Starts fully transparent, so what the mask draws is all there is to sample. The bitmap
        // is needed just for this and is disposed once the shape is made.
        auto pixels = flash::create<flash::display::BitmapData>(width, height, true, 0u);
        pixels->drawObject(*_mask);
        _hitArea = com::jostrel::utils::DisplayUtils::getHitArea(pixels, HIT_STEP);
        pixels->dispose();
    }
    addChild(_hitArea);
    setHitArea(_hitArea);
}

// Looked up anew at each call; null when there is no effect clip, no child named "content", or
// that child is not a MovieClip.
std::shared_ptr<MovieClip> RoleItem::effectContent() const {
    return _effect ? std::dynamic_pointer_cast<MovieClip>(_effect->getChildByName(u"content")) : nullptr;
}

void RoleItem::show() {
    fadeTo(_mask, 0, 0);
    // A weak pointer, so that a running fade does not keep a removed slot alive. The mask fades
    // from 0 to 0.2 s, the select clip from 0.2 to 0.4 s, and the clips start at 0.4 s.
    const std::weak_ptr<RoleItem> self = sharedAs<RoleItem>();
    fadeTo(_select, 1, FADE_SECONDS, [self] {
        if (auto item = self.lock()) item->playClips();
    });
}

void RoleItem::playClips() {
    if (auto content = effectContent()) content->gotoAndPlay(Value(1));
    if (_select) _select->gotoAndPlay(Value(1));
}

void RoleItem::hide() {
    if (auto content = effectContent()) content->gotoAndStop(Value(1));
    if (_select) _select->gotoAndStop(Value(1));
    fadeTo(_mask, 1, 0);
    fadeTo(_select, 0, FADE_SECONDS);
}

void RoleItem::overHandler(MouseEvent&) {
    setAlpha(0.5);
}

void RoleItem::outHandler(MouseEvent&) {
    setAlpha(1);
}

void RoleItem::dispose() {
    removeEventListener(MouseEvent::MOUSE_OVER, this, &RoleItem::overHandler);
    removeEventListener(MouseEvent::MOUSE_OUT, this, &RoleItem::outHandler);
    ObjectUtils::disposeObject(Value(std::exchange(_mask, nullptr)));
    ObjectUtils::disposeObject(Value(std::exchange(_select, nullptr)));
    // Unhooks the shape from the slot before the reference to it is dropped.
    setHitArea(nullptr);
    _effect = nullptr;
    _hitArea = nullptr;
    if (auto* p = parent()) p->removeChild(sharedAs<DisplayObject>());
    Component::dispose();
}

namespace {

const auto registration = flash::Registration<RoleItem>(u"register.RoleItem", u"com.jostrel.ui.core.Component", "preloader")
                              .constructor<int32_t>(0)
                              .field(u"index", &RoleItem::index)
                              .method(u"show", &RoleItem::show)
                              .method(u"hide", &RoleItem::hide)
                              .method(u"dispose", &RoleItem::dispose);

}  // namespace
}  // namespace register_
