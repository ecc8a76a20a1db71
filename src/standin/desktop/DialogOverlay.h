// The native list and text dialogs of the desktop stand-in, drawn over the phone's screen: a
// dimmed screen with a panel that holds the title and the items (or the text); a tap answers.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flash/display/BitmapData.h"
#include "flash/display/Sprite.h"
#include "flash/geom/Rectangle.h"

namespace standin {

class DialogOverlay {
public:
    using Answer = std::function<void(int index)>;

    // A list dialog: a tap on an item closes it and answers that item's index.
    void showList(const std::u16string& title, const std::vector<std::u16string>& items, Answer answer);
    // A text dialog: any tap closes it.
    void showText(const std::u16string& title, const std::u16string& text);
    // Closes the dialog without an answer (a tap beside the panel, the Back key).
    void dismiss();
    bool open() const { return kind_ != Kind::None; }

    // Draws the dialog, laid out for the bitmap's size, over its pixels.
    void drawOnto(flash::display::BitmapData& screen);
    // A tap at screen pixels of the given screen size; true when the dialog took it (always while open).
    bool tap(double x, double y, int32_t screenWidth, int32_t screenHeight);

    // The items' boxes in screen pixels for a screen of that size (what a tap is tested against).
    const std::vector<flash::geom::Rect>& itemBoxes(int32_t screenWidth, int32_t screenHeight);

private:
    enum class Kind { None, List, Text };
    void layout(int32_t width, int32_t height);

    Kind kind_ = Kind::None;
    std::u16string title_;
    std::vector<std::u16string> items_;
    std::u16string text_;
    Answer answer_;
    std::shared_ptr<flash::display::Sprite> root_;
    flash::geom::Rect panel_;
    std::vector<flash::geom::Rect> boxes_;
    int32_t laidW_ = -1, laidH_ = -1;
};

}  // namespace standin
