/*
 * Spreads views over four child layers while the bookkeeping stays in the outer layer. The
 * inherited addTolayer keeps the lists and listeners here and calls the overridden addToContainer
 * to pick the child layer. A background therefore goes beneath the whole container that holds the
 * view, not between the views inside it.
 */
#include "com/jostrel/ui/core/UISpriteLayer.h"

#include "flash/core/Registration.h"

namespace com::jostrel::ui::core {

UISpriteLayer::UISpriteLayer() : SpriteLayer(false) {}

void UISpriteLayer::initialize() {
    // The base's first centring pass runs here, before any container exists, so it finds no
    // children.
    SpriteLayer::initialize();
    _upContainer = flash::create<SpriteLayer>(false);
    _rightContainer = flash::create<SpriteLayer>(false);
    _downContainer = flash::create<SpriteLayer>(false);
    _leftContainer = flash::create<SpriteLayer>(false);
    // The order of these calls sets the stacking and is independent of the container codes.
    addChild(_downContainer);
    addChild(_rightContainer);
    addChild(_upContainer);
    addChild(_leftContainer);
}

std::shared_ptr<SpriteLayer> UISpriteLayer::getContainerByType(int32_t type) const {
    switch (type) {
    case UP_CONTAINER: return _upContainer;
    case RIGHT_CONTAINER: return _rightContainer;
    case DOWN_CONTAINER: return _downContainer;
    case LEFT_CONTAINER: return _leftContainer;
    default: return nullptr;
    }
}

void UISpriteLayer::addToContainer(const std::shared_ptr<flash::display::DisplayObject>& child, int32_t container) {
    // Uses plain addChild, not the container's addTolayer, so the view is not listed and hooked a
    // second time.
    if (auto target = getContainerByType(container)) target->addChild(child);
}

namespace {
const auto registration =
    flash::Registration<UISpriteLayer>(u"com.jostrel.ui.core.UISpriteLayer", u"com.jostrel.ui.core.SpriteLayer", "preloader")
        .constant(u"UP_CONTAINER", UISpriteLayer::UP_CONTAINER)
        .constant(u"RIGHT_CONTAINER", UISpriteLayer::RIGHT_CONTAINER)
        .constant(u"DOWN_CONTAINER", UISpriteLayer::DOWN_CONTAINER)
        .constant(u"LEFT_CONTAINER", UISpriteLayer::LEFT_CONTAINER)
        .method(u"getContainerByType", &UISpriteLayer::getContainerByType);
}

}  // namespace com::jostrel::ui::core
