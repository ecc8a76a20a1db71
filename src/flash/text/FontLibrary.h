// Font faces through fontconfig and FreeType. Text of any family lays out with a DejaVu face, so that
// every machine measures Latin text alike; a character that face lacks comes from a fallback chain:
// the face of the family the format names when the machine has it, then the default faces in
// fontconfig's order (a CJK face among them). Unhinted metrics in font units.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace flash::text {

struct FontFace {
    void* ftFace = nullptr;  // FT_Face
    cairo_font_face_t* cairoFace = nullptr;
    std::string file;
    int index = 0;  // the face within its file
    double unitsPerEm = 2048;
    double ascender = 0;   // font units, positive
    double descender = 0;  // font units, positive
    mutable std::unordered_map<char32_t, std::pair<uint32_t, double>> glyphs;  // glyph index, advance

    // The glyph index (0 when the face lacks the character) and advance (in pixels at that size).
    std::pair<uint32_t, double> glyph(char32_t c, double size) const;
    bool has(char32_t c) const { return glyph(c, 0).first != 0; }
    double ascent(double size) const { return ascender * size / unitsPerEm; }
    double descent(double size) const { return descender * size / unitsPerEm; }
};

class FontLibrary;

// The faces that serve text of one family and style.
class FontSet {
public:
    // Lays out the text (its line metrics) and draws every character it has. Null only when no
    // face at all can be loaded.
    const FontFace* primary() const { return primary_; }
    // The face that draws c: the primary when it has it, else the first face of the chain that
    // has it, else the primary (its missing-glyph box).
    const FontFace* faceFor(char32_t c) const;

private:
    friend class FontLibrary;
    struct Fallback;
    FontLibrary* library_ = nullptr;
    const FontFace* primary_ = nullptr;
    std::vector<Fallback*> chain_;
    mutable std::unordered_map<char32_t, const FontFace*> chosen_;
};

class FontLibrary {
public:
    static FontLibrary& instance();
    const FontSet& fonts(const std::u16string& family, bool bold, bool italic);
    const FontFace* face(const std::u16string& family, bool bold, bool italic) {
        return fonts(family, bold, italic).primary();
    }

    ~FontLibrary();

private:
    friend class FontSet;
    FontLibrary();
    const FontFace* load(const std::string& file, int index);
    // The installed face of exactly that family and style, or none.
    const FontFace* installed(const std::string& family, bool bold, bool italic);
    const std::vector<FontSet::Fallback*>& defaults(bool bold, bool italic);
    const FontFace* loadFallback(FontSet::Fallback& fallback);

    void* library_ = nullptr;  // FT_Library
    void* config_ = nullptr;   // FcConfig
    std::unordered_map<std::string, std::unique_ptr<FontFace>> faces_;  // by file and index
    std::unordered_map<std::string, std::unique_ptr<FontSet>> sets_;    // by family and style
    std::vector<std::unique_ptr<FontSet::Fallback>> fallbacks_;
    std::unordered_map<int, std::vector<FontSet::Fallback*>> defaults_;  // by style
};

}  // namespace flash::text
