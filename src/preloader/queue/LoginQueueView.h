// The panel shown while the player waits in the login queue: the place drawn in digit glyphs,
// the number of players waiting and the expected wait, centred on the stage.
#pragma once
#include <cstdint>
#include <memory>

#include "edition/PreloaderRun.h"
#include "flash/display/BitmapData.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "utils/CopyBitmapDataUtils.h"

namespace flash::events {
class Event;
}

namespace queue {

class LoginQueueView : public flash::display::Sprite {
public:
    inline static const std::u16string QUEUE_ASSET = u"asset.queue.QueueAsset";
    inline static const std::u16string QUEUE_NUMBER_ASSET = u"asset.queue.QueueNumberAsset";
    // The strip's glyphs and how the place is laid out with them.
    static constexpr double GLYPH_WIDTH = 20;
    static constexpr double GLYPH_HEIGHT = 22;
    static constexpr int32_t GLYPH_STEP = 15;
    static constexpr int32_t STRIP_STEP = 20;

    explicit LoginQueueView(std::shared_ptr<flash::display::Stage> stage);

    // One queue report: the wait in minutes (-2: being estimated), the place and the total.
    void update(double time, int32_t count, int32_t total);
    void dispose();

    std::shared_ptr<flash::display::MovieClip> panel() const { return _queueView; }

protected:
    void initialize() override;

private:
    void __resizeHandler(flash::events::Event& event);
    void centre();
    std::shared_ptr<flash::display::DisplayObject> part(const std::u16string& name) const;

    std::shared_ptr<flash::display::MovieClip> _queueView;
    std::shared_ptr<flash::display::BitmapData> _numberAsset;
    std::weak_ptr<flash::display::Stage> _stage;
    std::shared_ptr<utils::CopyBitmapDataUtils> _copy;
    edition::RunHold onStage_, resize_;
};

}  // namespace queue
