#include "flash/swf/TagWriter.h"

#include "flash/swf/FormatError.h"
#include "flash/swf/ShapeWriter.h"

namespace flash::swf {
namespace {

uint16_t code(TagCode c) {
    return static_cast<uint16_t>(c);
}

struct CodeOf {
    uint16_t operator()(const FileAttributes&) const { return code(TagCode::FileAttributes); }
    uint16_t operator()(const SetBackgroundColor&) const { return code(TagCode::SetBackgroundColor); }
    uint16_t operator()(const SymbolClass&) const { return code(TagCode::SymbolClass); }
    uint16_t operator()(const DoAbc& d) const { return code(d.hasHeader ? TagCode::DoABC : TagCode::DoABC1); }
    uint16_t operator()(const ShowFrame&) const { return code(TagCode::ShowFrame); }
    uint16_t operator()(const FrameLabel&) const { return code(TagCode::FrameLabel); }
    uint16_t operator()(const PlaceObject& p) const {
        return code(p.version >= 3 ? TagCode::PlaceObject3 : TagCode::PlaceObject2);
    }
    uint16_t operator()(const RemoveObject&) const { return code(TagCode::RemoveObject2); }
    uint16_t operator()(const DefineBitsLossless& b) const {
        return code(b.version >= 2 ? TagCode::DefineBitsLossless2 : TagCode::DefineBitsLossless);
    }
    uint16_t operator()(const DefineBitsJpeg& j) const {
        return code(j.version >= 3 ? TagCode::DefineBitsJPEG3 : TagCode::DefineBitsJPEG2);
    }
    uint16_t operator()(const DefineShape& s) const {
        switch (s.version) {
            case 1: return code(TagCode::DefineShape);
            case 2: return code(TagCode::DefineShape2);
            case 3: return code(TagCode::DefineShape3);
            case 4: return code(TagCode::DefineShape4);
        }
        throw FormatError(u"shape version must be 1 to 4");
    }
    uint16_t operator()(const DefineEditText&) const { return code(TagCode::DefineEditText); }
    uint16_t operator()(const DefineSprite&) const { return code(TagCode::DefineSprite); }
    uint16_t operator()(const Metadata&) const { return code(TagCode::Metadata); }
    uint16_t operator()(const UnknownTag& u) const { return u.code; }
};

void placeObject(ByteWriter& out, const PlaceObject& p) {
    const bool v3 = p.version >= 3;
    const uint8_t f = uint8_t((!p.clipActions.empty() ? 0x80 : 0) | (p.clipDepth ? 0x40 : 0) | (p.name ? 0x20 : 0) |
                              (p.ratio ? 0x10 : 0) | (p.colorTransform ? 0x08 : 0) | (p.matrix ? 0x04 : 0) |
                              (p.characterId ? 0x02 : 0) | (p.move ? 0x01 : 0));
    out.u8(f);
    if (v3) {
        const uint8_t f2 = uint8_t((p.backgroundColor ? 0x40 : 0) | (p.visible ? 0x20 : 0) | (p.hasImage ? 0x10 : 0) |
                                   (p.className ? 0x08 : 0) | (p.bitmapCache ? 0x04 : 0) | (p.blendMode ? 0x02 : 0) |
                                   (!p.filters.empty() ? 0x01 : 0));
        out.u8(f2);
    }
    out.u16(p.depth);
    // An image placed without a character id always carries a class name, even an empty one.
    if (v3 && (p.className || (p.hasImage && !p.characterId))) out.string(p.className.value_or(u""));
    if (p.characterId) out.u16(*p.characterId);
    if (p.matrix) out.matrix(*p.matrix);
    if (p.colorTransform) out.colorTransform(*p.colorTransform, true);
    if (p.ratio) out.u16(*p.ratio);
    if (p.name) out.string(*p.name);
    if (p.clipDepth) out.u16(*p.clipDepth);
    if (v3) {
        out.bytes(p.filters);
        if (p.blendMode) out.u8(*p.blendMode);
        if (p.bitmapCache) out.u8(*p.bitmapCache);
        if (p.visible) out.u8(*p.visible);
        if (p.backgroundColor) out.rgba(*p.backgroundColor);
    }
    out.bytes(p.clipActions);
}

void editText(ByteWriter& out, const DefineEditText& t) {
    out.u16(t.id);
    out.rect(t.bounds);
    const uint16_t flags =
        uint16_t((t.flags & ~DefineEditText::kPresenceBits) | (t.initialText ? DefineEditText::kHasText : 0) |
                 (t.color ? DefineEditText::kHasTextColor : 0) | (t.maxLength ? DefineEditText::kHasMaxLength : 0) |
                 (t.fontId ? DefineEditText::kHasFont : 0) | (t.fontClass ? DefineEditText::kHasFontClass : 0) |
                 (t.layout ? DefineEditText::kHasLayout : 0));
    out.u8(uint8_t(flags >> 8));
    out.u8(uint8_t(flags));
    if (t.fontId) out.u16(*t.fontId);
    if (t.fontClass) out.string(*t.fontClass);
    if (t.fontId || t.fontClass) out.u16(t.fontHeight);
    if (t.color) out.rgba(*t.color);
    if (t.maxLength) out.u16(*t.maxLength);
    if (t.layout) {
        out.u8(t.layout->align);
        out.u16(t.layout->leftMargin);
        out.u16(t.layout->rightMargin);
        out.u16(t.layout->indent);
        out.s16(t.layout->leading);
    }
    out.string(t.variableName);
    if (t.initialText) out.string(*t.initialText);
}

void body(ByteWriter& out, const Tag& tag) {
    std::visit(
        [&](const auto& t) {
            using T = std::decay_t<decltype(t)>;
            if constexpr (std::is_same_v<T, FileAttributes>) {
                out.u32(t.flags);
            } else if constexpr (std::is_same_v<T, SetBackgroundColor>) {
                out.rgb(t.color);
            } else if constexpr (std::is_same_v<T, SymbolClass>) {
                if (t.symbols.size() > 0xFFFF) throw FormatError(u"too many symbols");
                out.u16(static_cast<uint16_t>(t.symbols.size()));
                for (const auto& e : t.symbols) {
                    out.u16(e.id);
                    out.string(e.name);
                }
            } else if constexpr (std::is_same_v<T, DoAbc>) {
                if (t.hasHeader) {
                    out.u32(t.flags);
                    out.string(t.name);
                }
                out.bytes(t.abc);
            } else if constexpr (std::is_same_v<T, ShowFrame>) {
            } else if constexpr (std::is_same_v<T, FrameLabel>) {
                out.string(t.name);
                if (t.anchor) out.u8(1);
            } else if constexpr (std::is_same_v<T, PlaceObject>) {
                placeObject(out, t);
            } else if constexpr (std::is_same_v<T, RemoveObject>) {
                out.u16(t.depth);
            } else if constexpr (std::is_same_v<T, DefineBitsLossless>) {
                out.u16(t.id);
                out.u8(t.format);
                out.u16(t.width);
                out.u16(t.height);
                if (t.format == 3) out.u8(t.colorTableSize);
                out.bytes(t.data);
            } else if constexpr (std::is_same_v<T, DefineBitsJpeg>) {
                out.u16(t.id);
                if (t.version >= 3) out.u32(static_cast<uint32_t>(t.image.size()));
                out.bytes(t.image);
                if (t.version >= 3) out.bytes(t.alpha);
            } else if constexpr (std::is_same_v<T, DefineShape>) {
                out.u16(t.id);
                out.rect(t.bounds);
                if (t.version >= 4) {
                    out.rect(t.edgeBounds);
                    out.u8(t.flags);
                }
                ShapeWriter::writeShape(out, t.shape, t.version);
            } else if constexpr (std::is_same_v<T, DefineEditText>) {
                editText(out, t);
            } else if constexpr (std::is_same_v<T, DefineSprite>) {
                out.u16(t.id);
                out.u16(t.frameCount);
                TagWriter::writeTags(out, t.tags);
            } else if constexpr (std::is_same_v<T, Metadata>) {
                out.string(t.xml);
            } else if constexpr (std::is_same_v<T, UnknownTag>) {
                out.bytes(t.body);
            }
        },
        static_cast<const TagVariant&>(tag));
}

}  // namespace

uint16_t TagWriter::codeOf(const Tag& tag) {
    return std::visit(CodeOf{}, static_cast<const TagVariant&>(tag));
}

void TagWriter::writeTag(ByteWriter& out, const Tag& tag) {
    const uint16_t c = codeOf(tag);
    if (c > 0x3FF) throw FormatError(u"tag code out of range");
    ByteWriter b(out.version());
    body(b, tag);
    const size_t length = b.size();
    if (length < 0x3F) {
        out.u16(uint16_t(c << 6 | length));
    } else {
        if (length > 0xFFFFFFFFu) throw FormatError(u"tag too long");
        out.u16(uint16_t(c << 6 | 0x3F));
        out.u32(static_cast<uint32_t>(length));
    }
    out.bytes(b.bytes());
}

void TagWriter::writeTags(ByteWriter& out, const std::vector<Tag>& tags) {
    for (const auto& t : tags) writeTag(out, t);
    out.u16(0);  // End
}

}  // namespace flash::swf
