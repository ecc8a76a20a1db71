// The game UI layer: sorts its views into four containers (up, right, down, left), stacked
// from the bottom as down, right, up, left.
#pragma once
#include <cstdint>
#include <memory>

#include "com/jostrel/ui/core/SpriteLayer.h"

namespace com::jostrel::ui::core {

class UISpriteLayer : public SpriteLayer {
public:
    static constexpr int32_t UP_CONTAINER = 0;
    static constexpr int32_t RIGHT_CONTAINER = 1;
    static constexpr int32_t DOWN_CONTAINER = 2;
    static constexpr int32_t LEFT_CONTAINER = 3;

    UISpriteLayer();

    // The container of code 0 to 3, null for any other code.
    std::shared_ptr<SpriteLayer> getContainerByType(int32_t type) const;

protected:
    void initialize() override;
    // A code outside 0 to 3 attaches the view nowhere.
    void addToContainer(const std::shared_ptr<flash::display::DisplayObject>& child, int32_t container = 0) override;

private:
    std::shared_ptr<SpriteLayer> _upContainer;
    std::shared_ptr<SpriteLayer> _rightContainer;
    std::shared_ptr<SpriteLayer> _downContainer;
    std::shared_ptr<SpriteLayer> _leftContainer;
};

}  // namespace com::jostrel::ui::core
