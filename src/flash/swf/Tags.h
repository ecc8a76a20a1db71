// The tags of a movie that the runtime reads, as records; any other tag is kept as its raw body.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "flash/swf/Records.h"
#include "flash/swf/Shapes.h"

namespace flash::swf {

using Bytes = std::vector<uint8_t>;

enum class TagCode : uint16_t {
    End = 0,
    ShowFrame = 1,
    DefineShape = 2,
    SetBackgroundColor = 9,
    DefineBitsLossless = 20,
    DefineBitsJPEG2 = 21,
    DefineShape2 = 22,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineBitsJPEG3 = 35,
    DefineBitsLossless2 = 36,
    DefineEditText = 37,
    DefineSprite = 39,
    FrameLabel = 43,
    FileAttributes = 69,
    PlaceObject3 = 70,
    DoABC1 = 72,
    SymbolClass = 76,
    Metadata = 77,
    DoABC = 82,
    DefineShape4 = 83,
};

// The tag's name for messages ("DefineShape3"), or "tag N" for codes the runtime does not read.
std::u16string tagName(uint16_t code);

struct FileAttributes {
    uint32_t flags = 0;
    static constexpr uint32_t kUseNetwork = 0x01, kActionScript3 = 0x08, kHasMetadata = 0x10, kUseGpu = 0x20,
                              kUseDirectBlit = 0x40;
    bool actionScript3() const { return flags & kActionScript3; }
    bool operator==(const FileAttributes&) const = default;
};

struct SetBackgroundColor {
    Rgba color;
    bool operator==(const SetBackgroundColor&) const = default;
};

struct SymbolClass {
    struct Entry {
        uint16_t id = 0;
        std::u16string name;
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> symbols;
    bool operator==(const SymbolClass&) const = default;
};

// A code block. The short form (tag 72) has no flags and no name.
struct DoAbc {
    bool hasHeader = true;
    uint32_t flags = 1;  // 1: lazy initialisation
    std::u16string name;  // names the native library that holds the block's code
    Bytes abc;
    bool operator==(const DoAbc&) const = default;
};

struct ShowFrame {
    bool operator==(const ShowFrame&) const = default;
};

struct FrameLabel {
    std::u16string name;
    bool anchor = false;
    bool operator==(const FrameLabel&) const = default;
};

// Places a character at a depth or changes the one there (version 2, or 3 with its extra fields).
struct PlaceObject {
    uint8_t version = 2;
    uint16_t depth = 0;
    bool move = false;
    std::optional<uint16_t> characterId;
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> colorTransform;
    std::optional<uint16_t> ratio;
    std::optional<std::u16string> name;
    std::optional<uint16_t> clipDepth;
    std::optional<std::u16string> className;  // version 3
    Bytes filters;                            // version 3, the raw filter list (count first)
    std::optional<uint8_t> blendMode;
    std::optional<uint8_t> bitmapCache;
    std::optional<uint8_t> visible;
    std::optional<Rgba> backgroundColor;
    bool hasImage = false;
    Bytes clipActions;  // raw, for movies of the older script format
    bool operator==(const PlaceObject&) const = default;
};

struct RemoveObject {
    uint16_t depth = 0;
    bool operator==(const RemoveObject&) const = default;
};

// Pixels: format 3 colour-mapped, 4 fifteen-bit (version 1 only), 5 thirty-two-bit; zlib data.
struct DefineBitsLossless {
    uint8_t version = 2;  // 2 carries alpha
    uint16_t id = 0;
    uint8_t format = 5;
    uint16_t width = 0, height = 0;
    uint8_t colorTableSize = 0;  // entries minus one, format 3 only
    Bytes data;
    bool operator==(const DefineBitsLossless&) const = default;
};

// JPEG (or PNG or GIF) image bytes; version 3 adds zlib-compressed alpha, one byte per pixel.
struct DefineBitsJpeg {
    uint8_t version = 2;
    uint16_t id = 0;
    Bytes image;
    Bytes alpha;
    bool operator==(const DefineBitsJpeg&) const = default;
};

struct DefineShape {
    uint8_t version = 1;  // 1 to 4
    uint16_t id = 0;
    Rect bounds;
    Rect edgeBounds;    // version 4
    uint8_t flags = 0;  // version 4: scaling strokes
    Shape shape;
    bool operator==(const DefineShape&) const = default;
};

struct DefineEditText {
    uint16_t id = 0;
    Rect bounds;
    uint16_t flags = 0;
    std::optional<uint16_t> fontId;
    std::optional<std::u16string> fontClass;
    uint16_t fontHeight = 0;  // twips, present with a font
    std::optional<Rgba> color;
    std::optional<uint16_t> maxLength;
    struct Layout {
        uint8_t align = 0;  // 0 left, 1 right, 2 centre, 3 justify
        uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
        int16_t leading = 0;
        bool operator==(const Layout&) const = default;
    };
    std::optional<Layout> layout;
    std::u16string variableName;
    std::optional<std::u16string> initialText;

    // The two flag bytes, first byte high. The bits that announce optional fields are not kept in
    // `flags`: the optionals say which fields are present.
    static constexpr uint16_t kHasText = 0x8000, kWordWrap = 0x4000, kMultiline = 0x2000, kPassword = 0x1000,
                              kReadOnly = 0x0800, kHasTextColor = 0x0400, kHasMaxLength = 0x0200, kHasFont = 0x0100,
                              kHasFontClass = 0x0080, kAutoSize = 0x0040, kHasLayout = 0x0020, kNoSelect = 0x0010,
                              kBorder = 0x0008, kWasStatic = 0x0004, kHtml = 0x0002, kUseOutlines = 0x0001;
    static constexpr uint16_t kPresenceBits =
        kHasText | kHasTextColor | kHasMaxLength | kHasFont | kHasFontClass | kHasLayout;
    bool operator==(const DefineEditText&) const = default;
};

struct Metadata {
    std::u16string xml;
    bool operator==(const Metadata&) const = default;
};

// A tag that the runtime does not read, kept as it was.
struct UnknownTag {
    uint16_t code = 0;
    Bytes body;
    bool operator==(const UnknownTag&) const = default;
};

struct Tag;

// A sprite holds only control tags (placements, removals, frames, labels).
struct DefineSprite {
    uint16_t id = 0;
    uint16_t frameCount = 0;
    std::vector<Tag> tags;
    bool operator==(const DefineSprite&) const;
};

using TagVariant = std::variant<FileAttributes, SetBackgroundColor, SymbolClass, DoAbc, ShowFrame, FrameLabel,
                                PlaceObject, RemoveObject, DefineBitsLossless, DefineBitsJpeg, DefineShape,
                                DefineEditText, DefineSprite, Metadata, UnknownTag>;

struct Tag : TagVariant {
    using TagVariant::TagVariant;
};

inline bool DefineSprite::operator==(const DefineSprite& o) const {
    return id == o.id && frameCount == o.frameCount && tags == o.tags;
}

}  // namespace flash::swf
