// The host's start screen: a full-stage dark background, the title, a subtitle, the status line and
// the "JOGAR" and "Sair da conta" buttons, laid out once for the stage size it is built with.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "flash/display/Sprite.h"
#include "flash/text/TextField.h"

namespace host {

class StartScreen : public flash::display::Sprite {
public:
    StartScreen(double width, double height) : width_(width), height_(height) {}

    std::function<void()> onPlay;
    std::function<void()> onLogout;

    // The status line's text, centred across the stage.
    void setStatus(const std::u16string& text);
    const std::shared_ptr<flash::text::TextField>& statusText() const { return status_; }
    // The buttons, for input routed by tests.
    const std::shared_ptr<flash::display::Sprite>& playButton() const { return play_; }
    const std::shared_ptr<flash::display::Sprite>& logoutButton() const { return logout_; }

protected:
    void initialize() override;

private:
    std::shared_ptr<flash::text::TextField> label(const std::u16string& text, double size, bool bold, uint32_t color);
    std::shared_ptr<flash::display::Sprite> button(const std::u16string& text, double width, double height,
                                                   double fontSize, uint32_t fill);
    void centre(flash::text::TextField& field, double y);

    double width_;
    double height_;
    std::shared_ptr<flash::text::TextField> status_;
    std::shared_ptr<flash::display::Sprite> play_;
    std::shared_ptr<flash::display::Sprite> logout_;
};

}  // namespace host
