/*
 * Adds a lazily created drawing, a hit area and dragging to a container. The hit area is a two-way
 * link, owning in one direction and raw in the other, so setHitArea and the destructor must keep
 * both ends in step. Dragging is handed on to the stage.
 */
#include "flash/display/Sprite.h"

#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/display/Stage.h"

namespace flash::display {

Sprite::~Sprite() {
    // The hit area may outlive this sprite, so its raw pointer back is cleared.
    if (hitArea_) hitArea_->hitAreaOf_ = nullptr;
    if (graphics_) graphics_->setShownBy(nullptr);
}

std::shared_ptr<Graphics> Sprite::graphics() {
    if (!graphics_) {
        graphics_ = create<Graphics>();
        graphics_->setShownBy(this);
    }
    return graphics_;
}

void Sprite::setHitArea(const std::shared_ptr<Sprite>& area) {
    if (hitArea_ == area) return;
    if (hitArea_) hitArea_->hitAreaOf_ = nullptr;
    if (area) {
        // An area serves one owner at a time: if A uses it and B now asks for it, A loses its hit
        // area.
        if (area->hitAreaOf_ && area->hitAreaOf_ != this) area->hitAreaOf_->hitArea_.reset();
        area->hitAreaOf_ = this;
    }
    hitArea_ = area;
}

void Sprite::startDrag(bool lockCenter, const std::shared_ptr<geom::Rectangle>& bounds) {
    std::optional<geom::Rect> limit;
    if (bounds) limit = bounds->rect();
    // A sprite that is not on a stage drags through the current player's stage.
    auto s = stage() ? stageObject() : Stage::current();
    s->startDragging(sharedAs<Sprite>(), lockCenter, limit);
}

void Sprite::stopDrag() {
    if (Player::currentOrNull()) Stage::current()->stopDragging(this);
}

geom::Rect Sprite::contentBounds(bool withStrokes) const {
    return graphics_ ? graphics_->bounds(withStrokes) : geom::Rect{};
}

bool Sprite::contentHits(double lx, double ly) const {
    return graphics_ && graphics_->hits(lx, ly);
}

namespace {
const auto registration =
    Registration<Sprite>(u"flash.display.Sprite", u"flash.display.DisplayObjectContainer")
        .getter(u"graphics", &Sprite::graphics)
        .accessor(u"buttonMode", &Sprite::buttonMode, &Sprite::setButtonMode)
        .accessor(u"useHandCursor", &Sprite::useHandCursor, &Sprite::setUseHandCursor)
        .accessor(u"hitArea", &Sprite::hitArea, &Sprite::setHitArea)
        .method(u"startDrag", &Sprite::startDrag, false, std::shared_ptr<geom::Rectangle>())
        .method(u"stopDrag", &Sprite::stopDrag);
}  // namespace

}  // namespace flash::display
