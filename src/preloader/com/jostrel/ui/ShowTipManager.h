// Shows one shared tip view per tip style while the pointer rests over a tip target: following
// the pointer, or placed beside the target on the first side of its direction list that fits.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "edition/PreloaderRun.h"
#include "flash/core/Object.h"
#include "flash/core/TextMap.h"

namespace flash::display {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace flash::display
namespace flash::events {
class Event;
class MouseEvent;
}  // namespace flash::events
namespace flash::geom {
class Point;
}
namespace com::jostrel::ui::vo {
class DirectionPos;
}

namespace com::jostrel::ui {

class ShowTipManager final : public flash::Object {
    struct Token {};

public:
    // Tips wider than this are centred on the stage (by edition).
    static constexpr double WIDE_TIP = 860;
    inline static const std::u16string ONE_LINE_TIP_STYLE = u"kavor.view.tips.OneLineTip";

    explicit ShowTipManager(Token);
    ~ShowTipManager() override;

    static std::shared_ptr<ShowTipManager> Instance();
    static bool TEST_CMD_SWITCH_HIDE();
    static void setTEST_CMD_SWITCH_HIDE(bool value);
    static std::shared_ptr<flash::geom::Point> StartPoint();

    void addTip(const std::shared_ptr<flash::Object>& tipedDisplay);
    std::shared_ptr<flash::geom::Point> getTipPosByDirction(const std::shared_ptr<flash::Object>& tip,
                                                           const std::shared_ptr<flash::Object>& target,
                                                           int32_t direction) const;
    void hideTip(const std::shared_ptr<flash::Object>& target);
    void removeCurrentTip();
    void removeAllTip();
    void removeTip(const std::shared_ptr<flash::Object>& tipedDisplay);
    void setSimpleTip(const std::shared_ptr<flash::Object>& target, const std::u16string& tipMsg = u"");
    void setup();
    void showTip(const std::shared_ptr<flash::Object>& target);
    void startLoader();

private:
    // The candidate for one direction code of a view whose corners are start and end, in the
    // tip container's coordinates, against the stage rectangle.
    std::shared_ptr<vo::DirectionPos> creatDirectionPos(int32_t direction, double startX, double startY, double endX,
                                                        double endY) const;

    struct Offset {
        double dx, dy;
    };
    struct Size {
        double width, height;
    };
    Offset offsetFor(int32_t direction, Size view, Size target, double gapH, double gapV) const;
    Size targetSize(flash::Object& target) const;
    void showNormalTip(const std::shared_ptr<flash::Object>& target, const std::shared_ptr<flash::display::DisplayObject>& view);
    void follow();
    void stopFollowing();
    std::shared_ptr<flash::display::DisplayObject> viewFor(std::u16string_view style) const;
    void unregister(const flash::Object* target);
    void requestResources();
    void onRollOver(flash::events::MouseEvent& event);
    void onRollOut(flash::events::MouseEvent& event);
    void onStageMove(flash::events::MouseEvent& event);

    std::shared_ptr<flash::display::DisplayObjectContainer> container_;
    std::list<std::shared_ptr<flash::Object>> targets_;
    std::unordered_map<const flash::Object*, std::list<std::shared_ptr<flash::Object>>::iterator> targetIndex_;
    flash::TextMap<std::shared_ptr<flash::display::DisplayObject>> views_;
    std::shared_ptr<flash::Object> current_;
    std::shared_ptr<flash::display::DisplayObject> following_;
    edition::RunHold pointerMoves_;  // the stage's pointer, while a tip follows it
    bool loading_ = false;
    int32_t completions_ = 0;  // editions that count the resources as requested only once both arrived
};

}  // namespace com::jostrel::ui
