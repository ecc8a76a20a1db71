// The system's DejaVu fonts through FreeType: faces by family and style, unhinted metrics in font
// units so that every machine measures text alike; unknown families fall back to DejaVu Sans.
#pragma once
#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace flash::text {

struct FontFace {
    void* ftFace = nullptr;  // FT_Face
    cairo_font_face_t* cairoFace = nullptr;
    double unitsPerEm = 2048;
    double ascender = 0;   // font units, positive
    double descender = 0;  // font units, positive
    mutable std::unordered_map<char32_t, std::pair<uint32_t, double>> glyphs;  // glyph index, advance

    // The glyph index and advance (in pixels at that size) of a character.
    std::pair<uint32_t, double> glyph(char32_t c, double size) const;
    double ascent(double size) const { return ascender * size / unitsPerEm; }
    double descent(double size) const { return descender * size / unitsPerEm; }
};

class FontLibrary {
public:
    static FontLibrary& instance();
    // Null only when not even DejaVu Sans can be loaded.
    const FontFace* face(const std::u16string& family, bool bold, bool italic);
    // The font file that a family and style resolve to.
    static std::string fileFor(const std::u16string& family, bool bold, bool italic);
    static const char* directory();

    ~FontLibrary();

private:
    FontLibrary();
    const FontFace* load(const std::string& file);

    void* library_ = nullptr;  // FT_Library
    std::unordered_map<std::string, std::unique_ptr<FontFace>> faces_;
};

}  // namespace flash::text
