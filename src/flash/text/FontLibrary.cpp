/*
 * Finds font faces through fontconfig, opens them with FreeType and wraps them for Cairo.
 * FontLibrary::fonts builds one FontSet per family and style: a primary face that lays out the
 * text, and a chain of fallbacks for characters it lacks. FontSet::faceFor walks that chain for a
 * character and has the library open a fallback only when its turn comes. Faces, sets, default
 * chains and per-character choices are cached and belong to the library, so callers hold plain
 * pointers and references.
 */
#include "flash/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include <cairo-ft.h>

#include <cstdio>

#include "flash/core/CaseMapping.h"
#include "flash/core/Utf8.h"

namespace flash::text {

// A face of the chain, loaded when a character first needs it.
struct FontSet::Fallback {
    std::string file;
    int index = 0;
    FcCharSet* charset = nullptr;  // what the face covers, as fontconfig read it
    // Set before the first load, so a null face with tried set means the load failed and is not
    // repeated.
    bool tried = false;
    const FontFace* face = nullptr;
};

namespace {

// The DejaVu family that lays out text of a family: the runtime's device fonts and the DejaVu names
// keep their own face, every other family takes DejaVu Sans.
std::string layoutFamily(const std::u16string& family) {
    const std::u16string f = asciiLowered(family);
    if (f == u"dejavu serif" || f == u"_serif") return "DejaVu Serif";
    if (f == u"dejavu serif condensed") return "DejaVu Serif Condensed";
    if (f == u"dejavu sans mono" || f == u"_typewriter") return "DejaVu Sans Mono";
    if (f == u"dejavu sans condensed") return "DejaVu Sans Condensed";
    return "DejaVu Sans";
}

// Fontconfig's pattern for a family and style, with the configuration's and the default values.
FcPattern* patternFor(FcConfig* config, const std::string& family, bool bold, bool italic) {
    // The caller owns the result and must destroy it. Both substitutions have to run before
    // fontconfig is asked to match or sort.
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(p, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return p;
}

bool namesFamily(FcPattern* font, const std::string& family) {
    const std::u16string wanted = asciiLowered(fromUtf8(family));
    FcChar8* name = nullptr;
    // A font may carry several family names, such as localised ones, so they are compared in turn,
    // ignoring ASCII case.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (asciiLowered(fromUtf8(reinterpret_cast<const char*>(name))) == wanted) return true;
    return false;
}

std::string key(const std::string& file, int index) {
    return file + "#" + std::to_string(index);
}

int styleKey(bool bold, bool italic) {
    return (bold ? 1 : 0) | (italic ? 2 : 0);
}

}  // namespace

// Caches the index and the unscaled advance per character, so one entry serves every size: an
// advance of 1024 units in a 2048-unit em gives 6 pixels at size 12. has() goes through here with
// size 0 and fills the same cache.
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

const FontFace* FontSet::faceFor(char32_t c) const {
    if (!primary_ || primary_->has(c)) return primary_;
    if (auto it = chosen_.find(c); it != chosen_.end()) return it->second;
    const FontFace* out = primary_;
    for (Fallback* fallback : chain_) {
        // The coverage list spares opening a file that cannot help. A fallback without one is
        // opened and asked directly.
        if (fallback->charset && !FcCharSetHasChar(fallback->charset, c)) continue;
        const FontFace* face = library_->loadFallback(*fallback);
        if (face && face->has(c)) {
            out = face;
            break;
        }
    }
    // A character that no face has is remembered with the primary, so the chain is not walked
    // again for it.
    chosen_.emplace(c, out);
    return out;
}

// Never destroyed: faces live as long as the process, as Cairo's caches may hold them until exit,
// and so do fontconfig's configuration and the coverage read from it.
FontLibrary& FontLibrary::instance() {
    static FontLibrary* library = new FontLibrary;
    return *library;
}

FontLibrary::FontLibrary() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) library_ = lib;
    config_ = FcInitLoadConfigAndFonts();
}

// Defined here because destroying fallbacks_ needs the full type of FontSet::Fallback, which the
// header only declares.
FontLibrary::~FontLibrary() = default;

const FontFace* FontLibrary::load(const std::string& file, int index) {
    const std::string k = key(file, index);
    if (auto it = faces_.find(k); it != faces_.end()) return it->second.get();
    if (!library_) return nullptr;
    FT_Face ft = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), file.c_str(), index, &ft) != 0) {
        // The null entry makes later requests for this face return at once.
        faces_.emplace(k, nullptr);
        return nullptr;
    }
    auto face = std::make_unique<FontFace>();
    face->ftFace = ft;
    face->file = file;
    face->index = index;
    // Bitmap-only faces report no em size; 2048 keeps glyph, ascent and descent from dividing by
    // zero.
    face->unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 2048;
    face->ascender = ft->ascender;
    // FreeType gives a descender below the baseline as a negative number; FontFace keeps its size,
    // so -483 becomes 483.
    face->descender = ft->descender < 0 ? -ft->descender : ft->descender;
    // Cairo does not take ownership of the FreeType face, which must stay open as long as Cairo
    // uses it.
    face->cairoFace = cairo_ft_font_face_create_for_ft_face(ft, FT_LOAD_NO_HINTING);
    const FontFace* out = face.get();
    faces_[k] = std::move(face);
    return out;
}

const FontFace* FontLibrary::installed(const std::string& family, bool bold, bool italic) {
    auto* config = static_cast<FcConfig*>(config_);
    if (!config) return nullptr;
    FcPattern* pattern = patternFor(config, family, bold, italic);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;
    const FontFace* out = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // Fontconfig answers every family with some face: only one that bears the name counts.
    if (namesFamily(match, family) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        out = load(reinterpret_cast<const char*>(file), index);
    }
    // file points into match, so the pattern is released only after load has used the path.
    FcPatternDestroy(match);
    return out;
}

const std::vector<FontSet::Fallback*>& FontLibrary::defaults(bool bold, bool italic) {
    const int style = styleKey(bold, italic);
    if (auto it = defaults_.find(style); it != defaults_.end()) return it->second;
    // The entry exists before anything can fail, so an empty chain is cached too. References to
    // map values survive a rehash, so the returned one stays valid.
    auto& chain = defaults_[style];
    auto* config = static_cast<FcConfig*>(config_);
    if (!config) return chain;
    FcPattern* pattern = patternFor(config, "sans-serif", bold, italic);
    FcResult result = FcResultNoMatch;
    // Trimmed: a face that adds nothing to the ones before it is left out.
    FcFontSet* sorted = FcFontSort(config, pattern, FcTrue, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!sorted) return chain;
    for (int i = 0; i < sorted->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(sorted->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
        auto fallback = std::make_unique<FontSet::Fallback>();
        fallback->file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(sorted->fonts[i], FC_INDEX, 0, &fallback->index);
        FcCharSet* charset = nullptr;
        // The pattern owns the set it returns; the copy keeps the coverage beyond FcFontSetDestroy
        // below.
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch)
            fallback->charset = FcCharSetCopy(charset);
        // fallbacks_ owns the object while chains hold its address, which does not change when the
        // vector grows.
        chain.push_back(fallback.get());
        fallbacks_.push_back(std::move(fallback));
    }
    FcFontSetDestroy(sorted);
    return chain;
}

const FontFace* FontLibrary::loadFallback(FontSet::Fallback& fallback) {
    if (!fallback.tried) {
        fallback.tried = true;
        fallback.face = load(fallback.file, fallback.index);
    }
    return fallback.face;
}

const FontSet& FontLibrary::fonts(const std::u16string& family, bool bold, bool italic) {
    const std::string k = toUtf8(asciiLowered(family)) + "#" + std::to_string(styleKey(bold, italic));
    if (auto it = sets_.find(k); it != sets_.end()) return *it->second;
    auto set = std::make_unique<FontSet>();
    set->library_ = this;
    const std::string dejaVu = layoutFamily(family);
    set->primary_ = installed(dejaVu, bold, italic);
    // Steps down from the wanted DejaVu face to DejaVu Sans in the same style, then to the regular
    // one.
    if (!set->primary_) set->primary_ = installed("DejaVu Sans", bold, italic);
    if (!set->primary_) set->primary_ = installed("DejaVu Sans", false, false);
    // The named family's own face comes first in the chain, when the machine has it.
    if (const FontFace* named = family.empty() ? nullptr : installed(toUtf8(family), bold, italic);
        named && named != set->primary_) {
        auto fallback = std::make_unique<FontSet::Fallback>();
        // Already loaded, so it is marked as tried. With no charset, faceFor asks the face itself.
        fallback->file = named->file, fallback->index = named->index;
        fallback->tried = true, fallback->face = named;
        set->chain_.push_back(fallback.get());
        fallbacks_.push_back(std::move(fallback));
    }
    for (FontSet::Fallback* fallback : defaults(bold, italic))
        if (!set->primary_ || fallback->file != set->primary_->file || fallback->index != set->primary_->index)
            set->chain_.push_back(fallback);
    if (!set->primary_) {
        // No DejaVu face: the first default face lays out the text.
        for (FontSet::Fallback* fallback : set->chain_)
            if ((set->primary_ = loadFallback(*fallback))) break;
        static bool warned = false;
        if (!warned) {
            warned = true;
            std::fprintf(stderr, "fonts: no DejaVu Sans face found through fontconfig; text %s\n",
                         set->primary_ ? "measures with another face" : "will not show");
        }
    }
    // Taken before the move; the set stays at the same heap address once sets_ owns it.
    const FontSet& out = *set;
    sets_.emplace(k, std::move(set));
    return out;
}

}  // namespace flash::text
