// The names the stage's settings take: scale modes, alignments, qualities and display states.
#pragma once
#include <cstdint>
#include <string>

namespace flash::display {

struct StageScaleMode {
    inline static const std::u16string EXACT_FIT = u"exactFit";
    inline static const std::u16string NO_BORDER = u"noBorder";
    inline static const std::u16string NO_SCALE = u"noScale";
    inline static const std::u16string SHOW_ALL = u"showAll";
};

// The stage keeps its scale mode and alignment as these values; the names are for code that works by name.
enum class ScaleMode : uint8_t { ExactFit, NoBorder, NoScale, ShowAll };
enum AlignEdge : uint8_t { AlignTop = 1, AlignBottom = 2, AlignLeft = 4, AlignRight = 8 };

struct StageAlign {
    inline static const std::u16string TOP = u"T";
    inline static const std::u16string BOTTOM = u"B";
    inline static const std::u16string LEFT = u"L";
    inline static const std::u16string RIGHT = u"R";
    inline static const std::u16string TOP_LEFT = u"TL";
    inline static const std::u16string TOP_RIGHT = u"TR";
    inline static const std::u16string BOTTOM_LEFT = u"BL";
    inline static const std::u16string BOTTOM_RIGHT = u"BR";
};

struct StageQuality {
    inline static const std::u16string LOW = u"low";
    inline static const std::u16string MEDIUM = u"medium";
    inline static const std::u16string HIGH = u"high";
    inline static const std::u16string BEST = u"best";
};

struct StageDisplayState {
    inline static const std::u16string NORMAL = u"normal";
    inline static const std::u16string FULL_SCREEN = u"fullScreen";
    inline static const std::u16string FULL_SCREEN_INTERACTIVE = u"fullScreenInteractive";
};

}  // namespace flash::display
