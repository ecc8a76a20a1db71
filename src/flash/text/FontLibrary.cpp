#include "flash/text/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <cairo-ft.h>

#include <cstdio>

#include "flash/core/CaseMapping.h"

namespace flash::text {

std::pair<uint32_t, double> FontFace::glyph(char32_t c, double size) const {
    auto it = glyphs.find(c);
    if (it == glyphs.end()) {
        auto* face = static_cast<FT_Face>(ftFace);
        const FT_UInt index = FT_Get_Char_Index(face, c);
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) != 0) advance = 0;
        it = glyphs.emplace(c, std::make_pair(static_cast<uint32_t>(index), static_cast<double>(advance))).first;
    }
    return {it->second.first, it->second.second * size / unitsPerEm};
}

FontLibrary& FontLibrary::instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) library_ = lib;
}

// Faces live as long as the process: Cairo's caches may hold them until exit.
FontLibrary::~FontLibrary() = default;

const char* FontLibrary::directory() {
    return "/usr/share/fonts/truetype/dejavu/";
}

std::string FontLibrary::fileFor(const std::u16string& family, bool bold, bool italic) {
    const std::u16string f = asciiLowered(family);
    std::string base = "DejaVuSans";
    bool serif = false;
    if (f == u"dejavu serif" || f == u"_serif") base = "DejaVuSerif", serif = true;
    else if (f == u"dejavu serif condensed") base = "DejaVuSerifCondensed", serif = true;
    else if (f == u"dejavu sans mono" || f == u"_typewriter") base = "DejaVuSansMono";
    else if (f == u"dejavu sans condensed") base = "DejaVuSansCondensed";
    std::string style;
    if (bold && italic) style = serif ? "-BoldItalic" : "-BoldOblique";
    else if (bold) style = "-Bold";
    else if (italic) style = serif ? "-Italic" : "-Oblique";
    return std::string(directory()) + base + style + ".ttf";
}

const FontFace* FontLibrary::load(const std::string& file) {
    if (auto it = faces_.find(file); it != faces_.end()) return it->second.get();
    if (!library_) return nullptr;
    FT_Face ft = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), 0, &ft) != 0) {
        faces_.emplace(file, nullptr);
        return nullptr;
    }
    auto face = std::make_unique<FontFace>();
    face->ftFace = ft;
    face->unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
    face->ascender = ft->ascender;
    face->descender = ft->descender < 0 ? -ft->descender : ft->descender;
    face->cairoFace = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    const FontFace* out = face.get();
    faces_[file] = std::move(face);
    return out;
}

const FontFace* FontLibrary::face(const std::u16string& family, bool bold, bool italic) {
    if (const FontFace* f = load(fileFor(family, bold, italic))) return f;
    if (const FontFace* f = load(fileFor(u"DejaVu Sans", bold, italic))) return f;
    if (const FontFace* f = load(fileFor(u"DejaVu Sans", false, false))) return f;
    static bool warned = false;
    if (!warned) {
        warned = true;
        std::fprintf(stderr, "fonts: DejaVu Sans not found under %s; text will not show\n", directory());
    }
    return nullptr;
}

}  // namespace flash::text
