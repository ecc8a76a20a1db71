// The desktop stand-in of the phone's screen: a real window (when a display is present) that shows
// the stage every frame, takes the mouse as touch and the keyboard (Escape as the device's Back
// key), and shows the native dialogs as overlays; without a display it runs headless. Either way
// it writes screenshots of what the screen shows.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "flash/core/Player.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Stage.h"
#include "standin/desktop/DialogOverlay.h"

namespace standin {

struct LoginEnvironment;

class DesktopWindow : public flash::IoSource, public flash::FrameHandler {
public:
    enum class Mode { Auto, Headless };

    // The screen's size is the window's; the runtime reports it as the screen resolution.
    DesktopWindow(int32_t screenWidth, int32_t screenHeight, Mode mode = Mode::Auto);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // True when this build has windows and the environment names a display.
    static bool displayPresent();
    bool headless() const { return !sdl_; }

    // Shows this player's stage (a restarted host brings a new one); the stage's surface starts at
    // the screen's size.
    void bind(flash::Player& player, std::shared_ptr<flash::display::Stage> stage);
    void unbind();

    // The extension's dialogs and surface requests come here.
    void connect(LoginEnvironment& environment);
    // Sizes the stage's surface (0 by 0: the screen's size); gives the size the stage now expects.
    std::pair<int, int> resizeSurface(int width, int height);

    // What the screen shows: the stage on its surface, then the open dialog.
    std::shared_ptr<flash::display::BitmapData> screenImage();
    // Writes screenImage() as a PNG file; IOError when it cannot be written.
    void screenshot(const std::string& path);
    // A screenshot `delayMs` from now on the player's loop; a failure is reported on stderr.
    void screenshotAt(double delayMs, std::string path);

    // Input at screen pixels, as the window delivers it: the dialog first, then the stage as touch.
    void pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    // Escape closes an open dialog, else it is the Back key; other keys go to the stage.
    void key(uint32_t keyCode, uint32_t charCode, bool down, bool shift = false, bool ctrl = false);
    // Ctrl+V: the system clipboard's text to the stage's focused object, unless a dialog is open.
    void paste(const std::u16string& text);

    DialogOverlay& overlay() { return overlay_; }
    int32_t screenWidth() const { return screenW_; }
    int32_t screenHeight() const { return screenH_; }

    // The window's events, once per turn of the loop.
    bool busy() const override { return false; }
    void poll(int waitMs) override;
    // After the stage rendered into its surface: the dialog over it, then onto the window.
    void renderFrame() override;

private:
    struct Sdl;
    bool toStage(double x, double y, double& sx, double& sy) const;
    void present();

    int32_t screenW_, screenH_;
    flash::Player* player_ = nullptr;
    std::weak_ptr<void> playerAlive_;
    std::weak_ptr<flash::display::Stage> stage_;
    DialogOverlay overlay_;
    bool pressed_ = false;
    std::unique_ptr<Sdl> sdl_;
    LoginEnvironment* connected_ = nullptr;
    std::weak_ptr<const bool> connectedAlive_;
    // The window the environment's requests reach: the one that connected last.
    static const DesktopWindow*& connectedWindow();
    // Goes with the window: its delayed shots check it.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace standin
