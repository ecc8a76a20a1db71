/*
 * Turns raw pointer and key input into events on display objects. Pointer calls record the
 * position, find the topmost target by hit test, and all but the wheel update the roll-over state
 * before sending their own event. Keys go to the focused object, or to the stage when there is
 * none. The press target, the dragged sprite and the chain under the pointer are kept as weak
 * references between calls, and forget must drop them when objects leave the stage.
 */
#include "flash/display/StageInput.h"

#include <algorithm>

#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/events/FocusEvent.h"
#include "flash/events/KeyboardEvent.h"
#include "flash/events/MouseEvent.h"

namespace flash::display {
namespace {

// What a hit test found: something was hit, and the object that takes the input (none when the
// object hit leaves it to its nearest interactive ancestor).
struct Pick {
    bool hit = false;
    const InteractiveObject* target = nullptr;
};

Pick pick(const DisplayObject& o, double gx, double gy);

// Tries the children from last to first, since later ones are drawn on top. A child that takes the
// input wins if mouseChildren is set; otherwise the container itself takes it when enabled.
Pick pickChildren(const DisplayObjectContainer& c, double gx, double gy, bool& anyHit) {
    const auto& children = c.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const Pick r = pick(**it, gx, gy);
        if (!r.hit) continue;
        if (r.target && c.mouseChildren()) return r;
        if (c.mouseEnabled()) return {true, &c};
        anyHit = true;  // a disabled container lets the input through to what lies below
    }
    return {};
}

Pick pick(const DisplayObject& o, double gx, double gy) {
    if (!o.visible() || o.isMask()) return {};
    const auto* sprite = dynamic_cast<const Sprite*>(&o);
    // Without this the hit area would compete with its owner for the same point.
    if (sprite && sprite->hitAreaOwner()) return {};  // a hit area takes input for its owner only
    double lx, ly;
    o.concatenatedMatrix().inverted().apply(gx, gy, lx, ly);
    if (!o.insideMask(lx, ly)) return {};
    if (sprite && sprite->hitArea()) {
        const auto& area = sprite->hitArea();
        double hx, hy;
        area->concatenatedMatrix().inverted().apply(gx, gy, hx, hy);
        // The hit area replaces the sprite's own outline: outside it nothing is hit, not even the
        // sprite's children.
        if (!area->hitsShape(hx, hy)) return {};
        bool ignored = false;
        // Children inside the area may still take the input. A result naming the sprite itself is
        // left to the return below.
        if (sprite->mouseChildren())
            if (Pick r = pickChildren(*sprite, gx, gy, ignored); r.target && r.target != sprite) return r;
        return sprite->mouseEnabled() ? Pick{true, sprite} : Pick{};
    }
    if (const auto* c = dynamic_cast<const DisplayObjectContainer*>(&o)) {
        bool anyHit = false;
        // Children lie above the container's own drawing, so they are tried first.
        if (Pick r = pickChildren(*c, gx, gy, anyHit); r.hit) return r;
        if (c->contentHits(lx, ly) && c->mouseEnabled()) return {true, c};
        return {};
    }
    if (!o.contentHits(lx, ly)) return {};
    if (const auto* io = dynamic_cast<const InteractiveObject*>(&o)) return io->mouseEnabled() ? Pick{true, io} : Pick{};
    // An object such as a Shape takes no input itself; the hit without a target makes pickChildren
    // offer it to the container.
    return {true, nullptr};
}

std::shared_ptr<InteractiveObject> shared(const InteractiveObject* o) {
    return o ? const_cast<InteractiveObject*>(o)->sharedAs<InteractiveObject>() : nullptr;
}

// Lists the target first and its ancestors after it, up to the root; updateOver relies on this
// order.
std::vector<std::shared_ptr<InteractiveObject>> chainOf(const std::shared_ptr<InteractiveObject>& target) {
    std::vector<std::shared_ptr<InteractiveObject>> chain;
    for (DisplayObject* o = target.get(); o; o = o->parent())
        if (auto* io = dynamic_cast<InteractiveObject*>(o)) chain.push_back(io->sharedAs<InteractiveObject>());
    return chain;
}

}  // namespace

std::shared_ptr<InteractiveObject> StageInput::targetAt(double x, double y) const {
    auto stage = stage_.sharedAs<InteractiveObject>();
    if (!stage_.mouseChildren()) return stage;
    bool anyHit = false;
    const Pick r = pickChildren(stage_, x, y, anyHit);
    // Falls back to the stage, so callers can use the result without a null check.
    return r.target ? shared(r.target) : stage;
}

void StageInput::dispatchMouse(InteractiveObject& target, const std::u16string& type, double x, double y,
                               bool bubbles, const std::shared_ptr<InteractiveObject>& related, int32_t delta) {
    double lx, ly;
    // The event carries the point in the target's own coordinates, with the stage position set
    // separately below.
    target.concatenatedMatrix().inverted().apply(x, y, lx, ly);
    events::MouseEvent e(type, bubbles, false, lx, ly, related, false, false, false, buttonDown_, delta);
    e.setStagePosition(x, y);
    target.dispatchEvent(e);
}

// Compares the old and new ancestor chains. Moving from B to C, both children of A, sends
// "mouseOut" and "rollOut" to B, then "mouseOver" and "rollOver" to C; A is in both chains and
// gets no roll event.
void StageInput::updateOver(const std::shared_ptr<InteractiveObject>& target, double x, double y) {
    auto old = overChain_.empty() ? nullptr : overChain_.front().lock();
    if (old == target) return;
    std::vector<std::shared_ptr<InteractiveObject>> oldChain;
    // Strong references keep the old objects alive while their listeners run.
    for (const auto& w : overChain_)
        if (auto o = w.lock()) oldChain.push_back(std::move(o));
    const auto newChain = chainOf(target);
    auto inChain = [](const std::vector<std::shared_ptr<InteractiveObject>>& chain, const InteractiveObject* o) {
        return std::any_of(chain.begin(), chain.end(), [o](const auto& c) { return c.get() == o; });
    };
    // The new chain is stored before any event goes out, so a listener that causes another update
    // compares against the current state.
    overChain_.clear();
    for (const auto& o : newChain) overChain_.push_back(o);

    if (old) dispatchMouse(*old, events::MouseEvent::MOUSE_OUT, x, y, true, target);
    for (const auto& o : oldChain)
        if (!inChain(newChain, o.get())) dispatchMouse(*o, events::MouseEvent::ROLL_OUT, x, y, false, target);
    if (target) dispatchMouse(*target, events::MouseEvent::MOUSE_OVER, x, y, true, old);
    // Roll-overs run from the outermost ancestor inwards, the reverse of the roll-outs above.
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (!inChain(oldChain, it->get())) dispatchMouse(**it, events::MouseEvent::ROLL_OVER, x, y, false, old);
}

void StageInput::mouseMove(double x, double y) {
    stage_.setMousePosition(x, y);
    // The dragged sprite moves first, so the hit test below sees it at its new place.
    moveDragged(x, y);
    auto target = targetAt(x, y);
    updateOver(target, x, y);
    dispatchMouse(*target, events::MouseEvent::MOUSE_MOVE, x, y, true);
}

void StageInput::mouseDown(double x, double y) {
    stage_.setMousePosition(x, y);
    auto target = targetAt(x, y);
    updateOver(target, x, y);
    // Set after updateOver, so roll events caused by the press still report the button as up.
    buttonDown_ = true;
    downTarget_ = target;

    // The press moves the focus, unless a listener of "mouseFocusChange" objects.
    std::shared_ptr<InteractiveObject> newFocus = target.get() == &stage_ ? nullptr : target;
    auto oldFocus = stage_.focus();
    // A press on the bare stage asks for no focus at all, as newFocus is null then.
    if (newFocus != oldFocus) {
        events::FocusEvent change(events::FocusEvent::MOUSE_FOCUS_CHANGE, true, true, newFocus);
        InteractiveObject& from = oldFocus ? *oldFocus : static_cast<InteractiveObject&>(stage_);
        if (from.dispatchEvent(change)) stage_.setFocus(newFocus);
    }
    dispatchMouse(*target, events::MouseEvent::MOUSE_DOWN, x, y, true);
    double lx, ly;
    target->concatenatedMatrix().inverted().apply(x, y, lx, ly);
    target->mouseDownDefault(lx, ly);
}

void StageInput::mouseUp(double x, double y) {
    stage_.setMousePosition(x, y);
    auto target = targetAt(x, y);
    updateOver(target, x, y);
    buttonDown_ = false;
    dispatchMouse(*target, events::MouseEvent::MOUSE_UP, x, y, true);
    // A click needs press and release on the same object. The press target is cleared before the
    // event, so one press gives at most one click.
    auto down = downTarget_.lock();
    downTarget_.reset();
    if (down && down == target) dispatchMouse(*target, events::MouseEvent::CLICK, x, y, true);
}

void StageInput::mouseWheel(double x, double y, int32_t delta) {
    stage_.setMousePosition(x, y);
    auto target = targetAt(x, y);
    dispatchMouse(*target, events::MouseEvent::MOUSE_WHEEL, x, y, true, nullptr, delta);
}

void StageInput::keyDown(uint32_t keyCode, uint32_t charCode, bool shift, bool ctrl, bool alt) {
    auto focus = stage_.focus();
    InteractiveObject& target = focus ? *focus : static_cast<InteractiveObject&>(stage_);
    // Keeps the target alive through its listeners and serves for the focus check below. With no
    // focus the stage gets the event but no default action, as focus() is then null.
    auto keep = target.sharedAs<InteractiveObject>();
    events::KeyboardEvent e(events::KeyboardEvent::KEY_DOWN, true, false, charCode, keyCode, 0, ctrl, alt, shift);
    target.dispatchEvent(e);
    // Only an object that still holds the focus acts on the key.
    if (stage_.focus() == keep) target.keyDownDefault(keyCode, charCode, shift, ctrl);
}

void StageInput::keyUp(uint32_t keyCode, uint32_t charCode, bool shift, bool ctrl, bool alt) {
    auto focus = stage_.focus();
    InteractiveObject& target = focus ? *focus : static_cast<InteractiveObject&>(stage_);
    auto keep = target.sharedAs<InteractiveObject>();
    events::KeyboardEvent e(events::KeyboardEvent::KEY_UP, true, false, charCode, keyCode, 0, ctrl, alt, shift);
    target.dispatchEvent(e);
}

void StageInput::paste(const std::u16string& text) {
    if (auto focus = stage_.focus()) focus->pasteDefault(text);
}

void StageInput::startDrag(const std::shared_ptr<Sprite>& sprite, bool lockCenter, std::optional<geom::Rect> bounds) {
    dragged_ = sprite;
    dragBounds_ = bounds;
    dragOffsetX_ = dragOffsetY_ = 0;
    // Remembers where the sprite was grabbed, in its parent's space: pointer at 120 and sprite at
    // 100 give 20, so moving the pointer to 150 puts the sprite at 130. With lockCenter the offset
    // stays 0 and the sprite's origin sits on the pointer.
    if (!lockCenter) {
        double px = stage_.mouseX(), py = stage_.mouseY();
        if (auto* parent = sprite->parent()) parent->concatenatedMatrix().inverted().apply(px, py, px, py);
        dragOffsetX_ = px - sprite->x();
        dragOffsetY_ = py - sprite->y();
    }
    // Applies the bounds and the centring at once, without waiting for the pointer to move.
    moveDragged(stage_.mouseX(), stage_.mouseY());
}

void StageInput::stopDrag(const Sprite* sprite) {
    // A call for a sprite other than the dragged one leaves the drag running.
    if (dragged_.lock().get() == sprite) dragged_.reset();
}

void StageInput::moveDragged(double x, double y) {
    auto sprite = dragged_.lock();
    if (!sprite) return;
    double px = x, py = y;
    if (auto* parent = sprite->parent()) parent->concatenatedMatrix().inverted().apply(x, y, px, py);
    double nx = px - dragOffsetX_, ny = py - dragOffsetY_;
    if (dragBounds_) {
        const geom::Rect& b = *dragBounds_;
        // A rectangle with negative width has its right edge left of x, and std::clamp requires
        // low <= high, so the edges are sorted first. With x = 50 and width = -20 the range is 30
        // to 50.
        nx = std::clamp(nx, std::min(b.x, b.right()), std::max(b.x, b.right()));
        ny = std::clamp(ny, std::min(b.y, b.bottom()), std::max(b.y, b.bottom()));
    }
    sprite->setX(nx);
    sprite->setY(ny);
}

// Lets go of the object and everything below it without sending events. If the chain loses its
// front entries, the next updateOver treats the nearest remaining ancestor as the object the
// pointer was over.
void StageInput::forget(const DisplayObject& object) {
    auto inside = [&](const DisplayObject* o) {
        for (; o; o = o->parent())
            if (o == &object) return true;
        return false;
    };
    if (auto d = downTarget_.lock(); d && inside(d.get())) downTarget_.reset();
    if (auto d = dragged_.lock(); d && inside(d.get())) dragged_.reset();
    std::erase_if(overChain_, [&](const std::weak_ptr<InteractiveObject>& w) {
        auto o = w.lock();
        return !o || inside(o.get());
    });
}

}  // namespace flash::display
