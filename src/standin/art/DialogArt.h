// Stand-in art of a UI module for the framework's dialog window: library pixel-buffer classes and
// a four-frame button clip, drawn with the runtime's vector drawing.
#pragma once
#include <cstdint>
#include <string>

#include "flash/display/BitmapData.h"
#include "flash/display/Graphics.h"
#include "flash/display/MovieClip.h"

namespace standin::art {

// The native library that holds the art classes; a domain binds it to find them by name.
inline constexpr const char* LIBRARY = "ui-art-standin";

// Every library picture comes at its own size, whatever size it is asked for; it draws itself
// with the runtime's vector drawing once it is made.
class LibraryPicture : public flash::display::BitmapData {
public:
    using Draw = void (*)(flash::display::Graphics&);
    LibraryPicture(int32_t width, int32_t height, Draw draw = nullptr)
        : BitmapData(width, height, true, 0u), draw_(draw) {}

protected:
    void initialize() override;

private:
    Draw draw_;
};

// "standin.art.PanelBack": a rounded dark-blue panel with a light rim, 64 by 64.
struct PanelBack : LibraryPicture {
    explicit PanelBack(int32_t = 0, int32_t = 0);
};
// "standin.art.ButtonBack": a rounded green button face, 60 by 28.
struct ButtonBack : LibraryPicture {
    explicit ButtonBack(int32_t = 0, int32_t = 0);
};
// "standin.art.StarIcon": a gold star on transparent pixels, 24 by 24.
struct StarIcon : LibraryPicture {
    explicit StarIcon(int32_t = 0, int32_t = 0);
};
// "standin.art.RoundBack": an orange disc on transparent pixels, 40 by 40.
struct RoundBack : LibraryPicture {
    explicit RoundBack(int32_t = 0, int32_t = 0);
};
// "standin.art.LockIcon": a grey padlock, 16 by 18.
struct LockIcon : LibraryPicture {
    explicit LockIcon(int32_t = 0, int32_t = 0);
};

// "standin.art.CloseBack": a close button clip of four frames (normal, over, pressed, disabled),
// a disc with a white cross, 26 by 26.
class CloseBack : public flash::display::MovieClip {
protected:
    void initialize() override;
};

}  // namespace standin::art
