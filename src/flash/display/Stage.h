// The root of the display list, owned by the player: stage settings, focus, input routing, frame
// phases of the timelines and rasterising into the drawing surface.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "flash/core/Player.h"
#include "flash/display/BitmapData.h"
#include "flash/display/DisplayObjectContainer.h"
#include "flash/display/StageConstants.h"

namespace flash::render {
class StageRenderer;
}

namespace flash::display {

class Sprite;
class StageInput;

class Stage : public DisplayObjectContainer, public FrameHandler {
public:
    // The current player's stage, made (and handed to the player) on first use.
    static std::shared_ptr<Stage> current();

    explicit Stage(Player& player);
    ~Stage() override;

    // Without scaling ("noScale") the stage is the surface's size; otherwise the movie's size (the
    // surface's while no movie size is set), which "showAll" fits into the surface whole with its
    // proportions, "noBorder" fills it with its proportions and "exactFit" stretches over it.
    int32_t stageWidth() const;
    int32_t stageHeight() const;
    void setMovieSize(int32_t width, int32_t height);
    int32_t surfaceWidth() const { return surfaceWidth_; }
    int32_t surfaceHeight() const { return surfaceHeight_; }
    // A new surface size sends "resize".
    void setSurfaceSize(int32_t width, int32_t height);
    // A surface that each frame is rasterised into (the window's pixels), or none.
    void attachSurface(int32_t width, int32_t height);
    void detachSurface();
    const std::shared_ptr<BitmapData>& surface() const { return surface_; }
    // Brings the surface up to date now, repainting only what changed since the last time.
    void renderNow();
    // The stage as it shows on the surface (its size, or the stage's when none is attached).
    std::shared_ptr<BitmapData> snapshot();
    // Writes snapshot() as a PNG file; IOError when the file cannot be written.
    void screenshot(const std::string& path);
    // From stage coordinates to surface pixels, as scale mode and alignment place the stage.
    geom::Affine stageToSurface() const;
    // A point of the surface (the pointer on the screen) in stage coordinates.
    void surfaceToStage(double x, double y, double& stageX, double& stageY) const;

    const std::u16string& scaleMode() const;
    void setScaleMode(const std::u16string& v);
    // "T", "B", "L", "R", "TL", ... or "" (centred).
    const std::u16string& align() const;
    void setAlign(const std::u16string& v);
    // "LOW", "MEDIUM", "HIGH", "BEST", ...; set in any case.
    const std::u16string& quality() const { return quality_; }
    void setQuality(const std::u16string& v);
    double frameRate() const;
    void setFrameRate(double fps);
    const std::u16string& displayState() const { return displayState_; }
    void setDisplayState(const std::u16string& v);
    uint32_t color() const { return color_; }
    void setColor(uint32_t rgb) { color_ = rgb & 0xFFFFFF; }
    bool stageFocusRect() const { return stageFocusRect_; }
    void setStageFocusRect(bool v) { stageFocusRect_ = v; }
    void invalidate();

    std::shared_ptr<InteractiveObject> focus() const;
    // Moves the keyboard focus, sending "focusOut" and "focusIn".
    void setFocus(const std::shared_ptr<InteractiveObject>& object);

    double mouseX() const { return mouseX_; }
    double mouseY() const { return mouseY_; }
    void setMousePosition(double x, double y) { mouseX_ = x, mouseY_ = y; }

    // Input in stage coordinates, routed by hit test to the objects under the pointer.
    StageInput& input() { return *input_; }

    void startDragging(const std::shared_ptr<Sprite>& sprite, bool lockCenter, std::optional<geom::Rect> bounds);
    void stopDragging(const Sprite* sprite);
    // An object left the stage: focus, pointer and drag let go of it and everything inside it, and
    // the surface shows what was under it.
    void forgetObjectsIn(DisplayObject& object);

    void advanceTimelines() override;
    void constructFrame() override;
    void runFrameScripts() override;
    void renderFrame() override;

private:
    Player* player_;
    std::weak_ptr<void> playerAlive_;
    std::unique_ptr<StageInput> input_;
    int32_t movieWidth_ = 0, movieHeight_ = 0;
    int32_t surfaceWidth_ = 0, surfaceHeight_ = 0;
    std::shared_ptr<BitmapData> surface_;
    std::unique_ptr<render::StageRenderer> renderer_;
    ScaleMode scaleMode_ = ScaleMode::ShowAll;
    uint8_t align_ = 0;  // AlignEdge bits
    std::u16string quality_ = u"HIGH";
    std::u16string displayState_ = u"normal";
    uint32_t color_ = 0xFFFFFF;
    bool stageFocusRect_ = true;
    std::weak_ptr<InteractiveObject> focus_;
    double mouseX_ = 0, mouseY_ = 0;
};

}  // namespace flash::display
