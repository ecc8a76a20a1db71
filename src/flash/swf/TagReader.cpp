#include "flash/swf/TagReader.h"

#include "flash/core/NumberText.h"
#include "flash/swf/FilterList.h"
#include "flash/swf/FormatError.h"
#include "flash/swf/ShapeReader.h"

namespace flash::swf {
namespace {

Bytes copy(std::span<const uint8_t> b) {
    return Bytes(b.begin(), b.end());
}

PlaceObject placeObject(ByteReader& in, uint8_t version) {
    PlaceObject p;
    p.version = version;
    const uint8_t f = in.u8();
    const uint8_t f2 = version >= 3 ? in.u8() : 0;
    p.depth = in.u16();
    p.move = f & 0x01;
    p.hasImage = f2 & 0x10;
    // Players read a class name when its flag says so, and also for an image placed without a
    // character id; an image with a character id has none.
    if ((f2 & 0x08) || (p.hasImage && !(f & 0x02))) p.className = in.string();
    if (f & 0x02) p.characterId = in.u16();
    if (f & 0x04) p.matrix = in.matrix();
    if (f & 0x08) p.colorTransform = in.colorTransform(true);
    if (f & 0x10) p.ratio = in.u16();
    if (f & 0x20) p.name = in.string();
    if (f & 0x40) p.clipDepth = in.u16();
    if (f2 & 0x01) {
        const size_t start = in.position();
        // The list's bytes are kept as they are; reading it finds where it ends.
        ByteReader probe = in;
        FilterList::read(probe);
        p.filters = copy(in.bytes(probe.position() - start));
    }
    if (f2 & 0x02) p.blendMode = in.u8();
    if (f2 & 0x04) p.bitmapCache = in.u8();
    if (f2 & 0x20) p.visible = in.u8();
    if (f2 & 0x40) p.backgroundColor = in.rgba();
    if (f & 0x80) p.clipActions = copy(in.rest());
    return p;
}

DefineShape defineShape(ByteReader& in, uint8_t version) {
    DefineShape s;
    s.version = version;
    s.id = in.u16();
    s.bounds = in.rect();
    if (version >= 4) {
        s.edgeBounds = in.rect();
        s.flags = in.u8();
    }
    s.shape = ShapeReader::readShape(in, version);
    return s;
}

DefineEditText editText(ByteReader& in) {
    DefineEditText t;
    t.id = in.u16();
    t.bounds = in.rect();
    const uint16_t hi = in.u8();
    const uint16_t flags = static_cast<uint16_t>(hi << 8 | in.u8());
    t.flags = flags & ~DefineEditText::kPresenceBits;
    if (flags & DefineEditText::kHasFont) t.fontId = in.u16();
    if (flags & DefineEditText::kHasFontClass) t.fontClass = in.string();
    if (flags & (DefineEditText::kHasFont | DefineEditText::kHasFontClass)) t.fontHeight = in.u16();
    if (flags & DefineEditText::kHasTextColor) t.color = in.rgba();
    if (flags & DefineEditText::kHasMaxLength) t.maxLength = in.u16();
    if (flags & DefineEditText::kHasLayout) {
        DefineEditText::Layout l;
        l.align = in.u8();
        l.leftMargin = in.u16();
        l.rightMargin = in.u16();
        l.indent = in.u16();
        l.leading = in.s16();
        t.layout = l;
    }
    t.variableName = in.string();
    if (flags & DefineEditText::kHasText) t.initialText = in.string();
    return t;
}

DefineBitsLossless lossless(ByteReader& in, uint8_t version) {
    DefineBitsLossless b;
    b.version = version;
    b.id = in.u16();
    b.format = in.u8();
    if (b.format != 3 && b.format != 4 && b.format != 5) throw FormatError(u"unknown bitmap format " + intToString(b.format));
    b.width = in.u16();
    b.height = in.u16();
    if (b.format == 3) b.colorTableSize = in.u8();
    b.data = copy(in.rest());
    return b;
}

DefineBitsJpeg jpeg(ByteReader& in, uint8_t version) {
    DefineBitsJpeg j;
    j.version = version;
    j.id = in.u16();
    if (version >= 3) {
        const uint32_t alphaOffset = in.u32();
        j.image = copy(in.bytes(alphaOffset));
        j.alpha = copy(in.rest());
    } else {
        j.image = copy(in.rest());
    }
    return j;
}

DoAbc doAbc(ByteReader& in, bool hasHeader) {
    DoAbc d;
    d.hasHeader = hasHeader;
    if (hasHeader) {
        d.flags = in.u32();
        d.name = in.string();
    } else {
        d.flags = 0;
    }
    d.abc = copy(in.rest());
    return d;
}

SymbolClass symbolClass(ByteReader& in) {
    SymbolClass s;
    const unsigned count = in.u16();
    for (unsigned i = 0; i < count; ++i) {
        SymbolClass::Entry e;
        e.id = in.u16();
        e.name = in.string();
        s.symbols.push_back(std::move(e));
    }
    return s;
}

FrameLabel frameLabel(ByteReader& in) {
    FrameLabel l;
    l.name = in.string();
    l.anchor = !in.atEnd() && in.u8() == 1;
    return l;
}

bool isControlTag(TagCode c) {
    switch (c) {
        case TagCode::ShowFrame:
        case TagCode::PlaceObject2:
        case TagCode::PlaceObject3:
        case TagCode::RemoveObject2:
        case TagCode::FrameLabel: return true;
        default: return false;
    }
}

DefineSprite sprite(ByteReader& in, std::u16string* damage);

}  // namespace

Tag TagReader::readTag(uint16_t code, ByteReader& in, bool insideSprite, std::u16string* damage) {
    const auto c = static_cast<TagCode>(code);
    if (insideSprite && !isControlTag(c)) return UnknownTag{code, copy(in.rest())};
    switch (c) {
        case TagCode::ShowFrame: return ShowFrame{};
        case TagCode::FileAttributes: return FileAttributes{in.u32()};
        case TagCode::SetBackgroundColor: return SetBackgroundColor{in.rgb()};
        case TagCode::SymbolClass: return symbolClass(in);
        case TagCode::DoABC: return doAbc(in, true);
        case TagCode::DoABC1: return doAbc(in, false);
        case TagCode::DefineSprite: return sprite(in, damage);
        case TagCode::PlaceObject2: return placeObject(in, 2);
        case TagCode::PlaceObject3: return placeObject(in, 3);
        case TagCode::RemoveObject2: return RemoveObject{in.u16()};
        case TagCode::FrameLabel: return frameLabel(in);
        case TagCode::DefineBitsLossless: return lossless(in, 1);
        case TagCode::DefineBitsLossless2: return lossless(in, 2);
        case TagCode::DefineBitsJPEG2: return jpeg(in, 2);
        case TagCode::DefineBitsJPEG3: return jpeg(in, 3);
        case TagCode::DefineShape: return defineShape(in, 1);
        case TagCode::DefineShape2: return defineShape(in, 2);
        case TagCode::DefineShape3: return defineShape(in, 3);
        case TagCode::DefineShape4: return defineShape(in, 4);
        case TagCode::DefineEditText: return editText(in);
        case TagCode::Metadata: return Metadata{in.string()};
        default: return UnknownTag{code, copy(in.rest())};
    }
}

namespace {
std::vector<Tag> readTagList(ByteReader& in, size_t baseOffset, bool insideSprite, std::u16string* damage) {
    std::vector<Tag> tags;
    while (!in.atEnd()) {
        const size_t at = baseOffset + in.position();
        uint16_t code = 0;
        const auto note = [&](const std::u16string& what) {
            if (damage && damage->empty())
                *damage = tagName(code) + u" at offset " + intToString(static_cast<int64_t>(at)) + u": " + what;
        };
        size_t length = 0;
        try {
            const uint16_t head = in.u16();
            code = head >> 6;
            length = head & 0x3F;
            if (length == 0x3F) length = in.u32();
        } catch (const CutShortError& e) {
            note(e.message());
            break;
        }
        if (code == static_cast<uint16_t>(TagCode::End)) break;
        // A frame that runs past the end: what precedes it stands, and the list stops there.
        if (length > in.remaining()) {
            note(u"its length " + intToString(static_cast<int64_t>(length)) + u" runs past the end (" +
                 intToString(static_cast<int64_t>(in.remaining())) + u" bytes left)");
            break;
        }
        // A whole frame whose body does not read is passed by, as players do: the tags after it
        // (the movie's code, say) are read.
        ByteReader body = in.sub(length);
        try {
            tags.push_back(TagReader::readTag(code, body, insideSprite, damage));
        } catch (const FormatError& e) {
            note(e.message());
        }
    }
    return tags;
}

DefineSprite sprite(ByteReader& in, std::u16string* damage) {
    DefineSprite s;
    s.id = in.u16();
    s.frameCount = in.u16();
    ByteReader rest = in.sub(in.remaining());
    s.tags = readTagList(rest, 0, true, damage);
    return s;
}
}  // namespace

std::vector<Tag> TagReader::readTags(ByteReader& in, size_t baseOffset, std::u16string* damage) {
    return readTagList(in, baseOffset, false, damage);
}

std::u16string tagName(uint16_t code) {
    switch (static_cast<TagCode>(code)) {
        case TagCode::End: return u"End";
        case TagCode::ShowFrame: return u"ShowFrame";
        case TagCode::DefineShape: return u"DefineShape";
        case TagCode::SetBackgroundColor: return u"SetBackgroundColor";
        case TagCode::DefineBitsLossless: return u"DefineBitsLossless";
        case TagCode::DefineBitsJPEG2: return u"DefineBitsJPEG2";
        case TagCode::DefineShape2: return u"DefineShape2";
        case TagCode::PlaceObject2: return u"PlaceObject2";
        case TagCode::RemoveObject2: return u"RemoveObject2";
        case TagCode::DefineShape3: return u"DefineShape3";
        case TagCode::DefineBitsJPEG3: return u"DefineBitsJPEG3";
        case TagCode::DefineBitsLossless2: return u"DefineBitsLossless2";
        case TagCode::DefineEditText: return u"DefineEditText";
        case TagCode::DefineSprite: return u"DefineSprite";
        case TagCode::FrameLabel: return u"FrameLabel";
        case TagCode::FileAttributes: return u"FileAttributes";
        case TagCode::PlaceObject3: return u"PlaceObject3";
        case TagCode::DoABC1: return u"DoABC1";
        case TagCode::SymbolClass: return u"SymbolClass";
        case TagCode::Metadata: return u"Metadata";
        case TagCode::DoABC: return u"DoABC";
        case TagCode::DefineShape4: return u"DefineShape4";
    }
    return u"tag " + intToString(code);
}

}  // namespace flash::swf
