// The progress panel inside the character-creation screen: the game client's download and start
// progress in one clip placed in the container it is shown in (IProgressPanel).
#pragma once
#include <cstdint>
#include <memory>

#include "edition/PreloaderRun.h"
#include "flash/display/Sprite.h"

namespace flash::display {
class MovieClip;
}

namespace loading {

class MaxLoadingII : public flash::display::Sprite {
public:
    static std::shared_ptr<MaxLoadingII> Instance();

    void show(const std::shared_ptr<flash::display::DisplayObjectContainer>& container);
    void setProgress(int32_t value);
    void setItemLoaderInfo(double pro, const flash::Value& proName);
    void hide();

    const std::shared_ptr<flash::display::MovieClip>& clip() const { return _mc; }

protected:
    void initialize() override;

private:
    void buildClip();

    std::shared_ptr<flash::display::MovieClip> _mc;
    std::weak_ptr<flash::display::DisplayObjectContainer> _container;
    bool _shown = false;
    bool _hidden = false;
    edition::RunHold ending_;  // a panel still shown when its run ends is hidden then
};

}  // namespace loading
