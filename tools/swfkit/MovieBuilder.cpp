/*
 * Builds a movie's tag list from a JSON description. build merges included parts, writes the
 * header, gathers the class names, then numbers the symbols before defining any, so that they may
 * refer to each other in any order. define works depth first through timeline and placeableId, and
 * so puts what a sprite places into definitions_ ahead of the sprite. build moves those
 * definitions into the movie, adds code and class links, and ends with the main timeline. symbols_
 * holds pointers into description_, which must not change once readSymbols has run.
 */
#include "MovieBuilder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <stdexcept>

#include "DescriptionFields.h"
#include "FilterDescription.h"
#include "PaintedText.h"
#include "PngImage.h"
#include "ShapeBuilder.h"
#include "flash/core/Utf8.h"
#include "flash/display/BlendMode.h"
#include "flash/swf/AbcFile.h"
#include "flash/utils/Compression.h"

namespace swfkit {
namespace {

using nlohmann::json;
using namespace flash::swf;

// Takes a colour by itself, an object with a colour and alpha, or a gradient. The first two return
// early, so the rest deals with gradients.
FillStyle fillOf(const json& v, const std::string& where) {
    FillStyle f;
    if (v.is_string() || v.is_number()) {
        f.color = colorOf(v, 1, where);
        return f;
    }
    allowOnly(v, {"color", "alpha", "gradient", "colors", "alphas", "ratios", "box", "rotation", "spread", "interpolation"},
              where);
    if (!v.contains("gradient")) {
        f.color = colorOf(v.value("color", json("#000000")), number(v, "alpha", 1, where), where);
        return f;
    }
    const auto kind = text(v, "gradient", "", where);
    if (kind != "linear" && kind != "radial") fail(where, "gradient must be \"linear\" or \"radial\"");
    f.type = kind == "linear" ? FillStyle::LinearGradient : FillStyle::RadialGradient;
    const auto& colors = v.at("colors");
    // At least two colours are required, which also keeps the divisor n - 1 below from being zero.
    if (!colors.is_array() || colors.size() < 2 || colors.size() > 8) fail(where, "a gradient has 2 to 8 colours");
    const size_t n = colors.size();
    const auto alphas = v.contains("alphas") ? numbers(v.at("alphas"), n, where + ": alphas") : std::vector<double>(n, 1);
    std::vector<double> ratios;
    if (v.contains("ratios")) {
        ratios = numbers(v.at("ratios"), n, where + ": ratios");
    } else {
        // Even spacing from 0 to 255: three colours get 0, 127.5 and 255, and the middle one is
        // rounded to 128 when stored.
        for (size_t i = 0; i < n; ++i) ratios.push_back(255.0 * double(i) / double(n - 1));
    }
    for (size_t i = 0; i < n; ++i)
        f.gradient.records.push_back({static_cast<uint8_t>(std::clamp(std::lround(ratios[i]), 0L, 255L)),
                                      colorOf(colors[i], alphas[i], where)});
    const auto box = v.contains("box") ? numbers(v.at("box"), 4, where + ": box") : std::vector<double>{0, 0, 100, 100};
    // Places the gradient in its box, 100 by 100 at the origin by default; the rotation is given
    // in degrees and passed in radians.
    f.matrix = ShapeBuilder::gradientBox(box[0], box[1], box[2], box[3],
                                         number(v, "rotation", 0, where) * std::numbers::pi / 180);
    const auto spread = text(v, "spread", "pad", where);
    // An unknown spread gives 0 for a moment, but the test on the next line throws before the fill
    // can be returned.
    f.gradient.spreadMode = spread == "reflect" ? 1 : spread == "repeat" ? 2 : 0;
    if (spread != "pad" && spread != "reflect" && spread != "repeat") fail(where, "spread is pad, reflect or repeat");
    const auto interpolation = text(v, "interpolation", "rgb", where);
    if (interpolation != "rgb" && interpolation != "linearRGB") fail(where, "interpolation is rgb or linearRGB");
    f.gradient.interpolationMode = interpolation == "linearRGB" ? 1 : 0;
    return f;
}

LineStyle lineOf(const json& v, const std::string& where) {
    allowOnly(v, {"width", "color", "alpha"}, where);
    LineStyle l;
    // Line widths are 16-bit twips, twenty to a pixel: 2 pixels give 40, and 4000 pixels would
    // give 80000 and are held at 65535.
    l.width = static_cast<uint16_t>(std::clamp(std::lround(number(v, "width", 1, where) * kTwipsPerPixel), 0L, 65535L));
    l.color = colorOf(v.value("color", json("#000000")), number(v, "alpha", 1, where), where);
    return l;
}

// Adds one part to a shape under construction. Several parts may go to the same builder, each
// opening with its own fill and line.
void drawPart(ShapeBuilder& b, const json& part, const std::string& where) {
    allowOnly(part, {"fill", "line", "rect", "circle", "path"}, where);
    // An absent fill or line stays empty, which differs from one given with default values.
    std::optional<FillStyle> fill;
    std::optional<LineStyle> line;
    if (part.contains("fill")) fill = fillOf(part.at("fill"), where + ": fill");
    if (part.contains("line")) line = lineOf(part.at("line"), where + ": line");
    // The styles are set before the outline, so the drawing calls below belong to this part.
    b.beginPart(fill, line);
    // Each contains counts as 0 or 1, so a sum other than 1 means no outline or more than one.
    const int outlines = part.contains("rect") + part.contains("circle") + part.contains("path");
    if (outlines != 1) fail(where, "a part has one of \"rect\", \"circle\" or \"path\"");
    if (part.contains("rect")) {
        const auto r = numbers(part.at("rect"), 4, where + ": rect");
        b.rect(r[0], r[1], r[2], r[3]);
    } else if (part.contains("circle")) {
        const auto c = numbers(part.at("circle"), 3, where + ": circle");
        b.circle(c[0], c[1], c[2]);
    } else {
        const auto& path = part.at("path");
        if (!path.is_array()) fail(where, "a path is a list of commands");
        for (const auto& cmd : path) {
            if (!cmd.is_array() || cmd.empty() || !cmd[0].is_string())
                fail(where, "a path command is [\"moveTo\", x, y], [\"lineTo\", x, y] or [\"curveTo\", cx, cy, x, y]");
            const auto op = cmd[0].get<std::string>();
            // The arguments become a JSON list without the command's name, so numbers can check
            // their count: "lineTo" with three numbers fails.
            const json args(std::vector<json>(cmd.begin() + 1, cmd.end()));
            if (op == "moveTo") {
                const auto p = numbers(args, 2, where + ": moveTo");
                b.moveTo(p[0], p[1]);
            } else if (op == "lineTo") {
                const auto p = numbers(args, 2, where + ": lineTo");
                b.lineTo(p[0], p[1]);
            } else if (op == "curveTo") {
                const auto p = numbers(args, 4, where + ": curveTo");
                b.curveTo(p[0], p[1], p[2], p[3]);
            } else {
                fail(where, "unknown path command \"" + op + "\"");
            }
        }
    }
}

int32_t fixedOf(double v) {
    return static_cast<int32_t>(std::lround(v * kFixedOne));
}

// Turns a placement's JSON into a tag. timeline uses it for new objects and for moves; for a move
// it passes id 0 and clears the character afterwards.
PlaceObject placementOf(const json& p, uint16_t id, uint16_t depth, const std::string& where) {
    PlaceObject o;
    o.depth = depth;
    o.characterId = id;
    if (p.contains("name")) o.name = u16(text(p, "name", "", where));
    const double sx = number(p, "scaleX", 1, where), sy = number(p, "scaleY", 1, where);
    const double angle = number(p, "rotation", 0, where) * std::numbers::pi / 180;
    Matrix m;
    // Scale and rotation combine into four terms. With scaleX 2, scaleY 1 and 90 degrees, scaleX
    // and scaleY become 0, rotateSkew0 becomes 2 and rotateSkew1 becomes -1, in fixed point.
    m.scaleX = fixedOf(sx * std::cos(angle));
    m.rotateSkew0 = fixedOf(sx * std::sin(angle));
    m.rotateSkew1 = fixedOf(-sy * std::sin(angle));
    m.scaleY = fixedOf(sy * std::cos(angle));
    // Positions are rounded to whole twips: 10.5 pixels give 210.
    m.translateX = static_cast<int32_t>(std::lround(number(p, "x", 0, where) * kTwipsPerPixel));
    m.translateY = static_cast<int32_t>(std::lround(number(p, "y", 0, where) * kTwipsPerPixel));
    // The matrix is always written, so a key that is left out takes its default here: x and y 0,
    // both scales 1, no rotation.
    o.matrix = m;
    if (p.contains("alpha")) {
        ColorTransform c;
        // The multiplier has 256 as its one: an alpha of 0.5 gives 128, and values above 1 are
        // held at 256.
        c.alphaMult = static_cast<int16_t>(std::lround(std::clamp(number(p, "alpha", 1, where), 0.0, 1.0) * 256));
        o.colorTransform = c;
    }
    if (p.contains("clipDepth")) {
        const double d = number(p, "clipDepth", 0, where);
        // A mask at depth 3 needs a clip depth of 4 or more. The test runs on the double, so the
        // cast below is exact.
        if (d <= depth || d > 65535 || d != std::floor(d)) fail(where, "a clip depth is a depth above the placement's own");
        o.clipDepth = static_cast<uint16_t>(d);
    }
    // The fields that only the third placement form carries.
    if (p.contains("filters")) o.filters = FilterList::write(filtersOf(p.at("filters"), where));
    if (p.contains("blendMode")) {
        flash::display::BlendMode mode;
        if (!flash::display::blendModeNamed(u16(text(p, "blendMode", "", where)), mode)) fail(where, "unknown blend mode");
        // The stored number is one above the enum's value.
        o.blendMode = static_cast<uint8_t>(static_cast<int>(mode) + 1);
    }
    if (p.contains("cacheAsBitmap")) o.bitmapCache = flag(p, "cacheAsBitmap", false, where) ? 1 : 0;
    if (p.contains("visible")) o.visible = flag(p, "visible", true, where) ? 1 : 0;
    // Raises the tag to the third form when one of its fields is in use; other placements keep the
    // record's default version.
    if (!o.filters.empty() || o.blendMode || o.bitmapCache || o.visible) o.version = 3;
    return o;
}

}  // namespace

MovieBuilder::MovieBuilder(json description, std::filesystem::path baseDir)
    : description_(std::move(description)), baseDir_(std::move(baseDir)) {}

uint16_t MovieBuilder::nextId() {
    // Tested before the increment, so the counter stops at 0xFFFF and does not wrap to 0. That
    // number is taken: it links the document class, and in placeableId it means that no rectangle
    // exists yet.
    if (lastId_ == 0xFFFF) throw std::runtime_error("too many symbols");
    return ++lastId_;
}

// The reference points into symbols_. readSymbols finishes adding to that list before the first
// define, so later calls can hold on to it.
MovieBuilder::Symbol& MovieBuilder::symbolNamed(const std::string& name, const std::string& where) {
    auto it = byName_.find(name);
    if (it == byName_.end()) fail(where, "no symbol named \"" + name + "\"");
    return symbols_[it->second];
}

// Checks and numbers the symbols without defining them, which lets a sprite place a symbol that
// comes later in the list.
void MovieBuilder::readSymbols() {
    // Symbols point into the description itself, so take the list by reference, not a copy.
    static const json none = json::array();
    const json& list = description_.contains("symbols") ? description_.at("symbols") : none;
    if (!list.is_array()) fail("symbols", "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& s = list[i];
        // An entry that is no object gets an empty name here, so that allowOnly can report it
        // below.
        const std::string name = s.is_object() ? s.value("name", "") : "";
        const std::string where = "symbol \"" + name + "\"";
        allowOnly(s, {"name", "class", "sprite", "shape", "bitmap", "text"}, where);
        if (name.empty()) fail("symbols", "every symbol has a \"name\"");
        if (byName_.count(name)) fail(where, "defined twice");
        const int kinds = s.contains("sprite") + s.contains("shape") + s.contains("bitmap") + s.contains("text");
        if (kinds != 1) fail(where, "a symbol is one of \"sprite\", \"shape\", \"bitmap\" or \"text\"");
        // Taken before the push_back, the size is the index that the new symbol will have.
        byName_[name] = symbols_.size();
        // symbolDirs_ runs parallel to the list when parts were included. Without includes it has
        // no entries and the description's own folder is used.
        symbols_.push_back(Symbol{name, &s, nextId(), i < symbolDirs_.size() ? symbolDirs_[i] : baseDir_});
    }
}

// Defines a symbol once, after the symbols it places. Calls come from build's loop and, through
// placeableId, from timelines, so a symbol may be asked for again after it is done.
void MovieBuilder::define(Symbol& symbol) {
    if (symbol.defined) return;
    // A symbol still being visited has been reached again through its own content: if A places B
    // and B places A, the second visit to A stops here and does not recurse forever.
    if (symbol.visiting) fail("symbol \"" + symbol.name + "\"", "places itself, directly or through other sprites");
    symbol.visiting = true;
    const auto& s = *symbol.spec;
    if (s.contains("bitmap"))
        defineBitmap(symbol);
    else if (s.contains("shape"))
        defineShape(symbol);
    else if (s.contains("text"))
        defineText(symbol);
    else
        defineSprite(symbol);
    symbol.visiting = false;
    // Set last, when the definition is already in definitions_.
    symbol.defined = true;
}

namespace {

// One line of "texts": {"text", "box": [x, y, w, h], "font", "size", "color", "bold", "align", "shadow"}.
PaintedText paintedText(const json& v, const std::string& where) {
    // Reads and checks one text without drawing it; paintedPixels draws the result.
    allowOnly(v, {"text", "box", "font", "size", "color", "bold", "align", "shadow"}, where);
    PaintedText t;
    t.text = u16(text(v, "text", "", where));
    if (!v.contains("box")) fail(where, "a text is laid out in its \"box\"");
    const auto box = numbers(v.at("box"), 4, where + ": box");
    t.x = box[0], t.y = box[1], t.width = box[2], t.height = box[3];
    t.font = u16(text(v, "font", "DejaVu Sans", where));
    t.size = number(v, "size", 12, where);
    // Packs a colour as 0xRRGGBB and drops the alpha, which is 1 in any case.
    const auto rgb = [&](const json& c) {
        const Rgba k = colorOf(c, 1, where);
        return uint32_t(k.r) << 16 | uint32_t(k.g) << 8 | k.b;
    };
    t.color = rgb(v.value("color", json("#000000")));
    t.bold = flag(v, "bold", false, where);
    const auto align = text(v, "align", "left", where);
    if (align != "left" && align != "center" && align != "right") fail(where, "align is left, center or right");
    t.align = u16(align);
    // Without the key the shadow stays unset, which is not the same as a black shadow.
    if (v.contains("shadow")) t.shadow = rgb(v.at("shadow"));
    return t;
}

// Pixels painted from a description: {"size": [w, h], "fill": colour, "rects": [{"rect": [x, y, w, h]
// or "circle": [cx, cy, r], "fill": colour, "fillTo": colour}], "texts": [...]}, each shape over the
// ones before, on a transparent ground; a shape without a fill of its own takes the bitmap's, and
// "fillTo" makes its fill a top-to-bottom gradient. A rectangle replaces the pixels it covers; a disc
// is laid over them (its alpha and its one-pixel rim blend with what lies below). The texts come last,
// over every shape.
PngImage paintedPixels(const json& v, const std::string& where) {
    allowOnly(v, {"size", "fill", "rects", "texts"}, where);
    const auto size = numbers(v.at("size"), 2, where + ": size");
    PngImage image;
    // Written as a negated range so that NaN fails as well. It has to come before the casts and
    // before the buffer is sized.
    if (!(size[0] >= 1 && size[0] <= 8191 && size[1] >= 1 && size[1] <= 8191))
        fail(where, "a bitmap is 1 to 8191 pixels wide and high");
    // A fraction is cut off: a width of 10.7 gives 10 pixels.
    image.width = static_cast<uint32_t>(size[0]);
    image.height = static_cast<uint32_t>(size[1]);
    // Four zero bytes per pixel make the ground transparent.
    image.rgba.assign(size_t(image.width) * image.height * 4, 0);
    const auto& rects = v.value("rects", json::array());
    if (!rects.is_array()) fail(where, "\"rects\" is a list");
    const auto colourOf = [](const json& fill, const std::string& at) {
        return fill.is_object() ? colorOf(fill.value("color", json("#000000")), number(fill, "alpha", 1, at), at)
                                : colorOf(fill, 1, at);
    };
    const auto clampTo = [](double value, uint32_t most) {
        return static_cast<uint32_t>(std::clamp(value, 0.0, static_cast<double>(most)));
    };
    for (size_t i = 0; i < rects.size(); ++i) {
        const std::string at = where + " rect " + std::to_string(i + 1);
        allowOnly(rects[i], {"rect", "circle", "fill", "fillTo"}, at);
        // Equal answers mean both keys or neither, and both cases are refused.
        if (rects[i].contains("rect") == rects[i].contains("circle")) fail(at, "one of \"rect\" or \"circle\"");
        // The fill is looked up in three steps: the shape's own, the bitmap's, then black.
        const Rgba top = colourOf(rects[i].value("fill", v.value("fill", json("#000000"))), at);
        const Rgba bottom = rects[i].contains("fillTo") ? colourOf(rects[i].at("fillTo"), at) : top;
        const bool disc = rects[i].contains("circle");
        const auto r = disc ? numbers(rects[i].at("circle"), 3, at) : numbers(rects[i].at("rect"), 4, at);
        // A disc is handled through the square around it: [10, 10, 4] gives left 6, top 6 and a
        // width and height of 8.
        const double left = disc ? r[0] - r[2] : r[0], up = disc ? r[1] - r[2] : r[1];
        const double w = disc ? 2 * r[2] : r[2], h = disc ? 2 * r[2] : r[3];
        // The edges go outward to whole pixels and are then held inside the image, so the loops
        // cannot write outside it. A rectangle from 1.2 to 3.2 covers the columns 1, 2 and 3.
        const uint32_t x0 = clampTo(std::floor(left), image.width), y0 = clampTo(std::floor(up), image.height);
        const uint32_t x1 = clampTo(std::ceil(left + w), image.width), y1 = clampTo(std::ceil(up + h), image.height);
        for (uint32_t y = y0; y < y1; ++y) {
            // Measured at the pixel's centre: a height of 4 from the top edge gives 0.125, 0.375,
            // 0.625 and 0.875. Shapes up to one pixel high take the top colour, which also keeps a
            // zero height out of the division.
            const double t = h > 1 ? std::clamp((y + 0.5 - up) / h, 0.0, 1.0) : 0;
            // The difference is computed as int, so a falling channel works too: from 200 to 0 at
            // 0.125 gives 175.
            const auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (b - a) * t)); };
            const Rgba c{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
            for (uint32_t x = x0; x < x1; ++x) {
                uint8_t* px = &image.rgba[(size_t(y) * image.width + x) * 4];
                if (!disc) {
                    px[0] = c.r, px[1] = c.g, px[2] = c.b, px[3] = c.a;
                    continue;
                }
                // Coverage falls from 1 to 0 over one pixel across the rim. With radius 4, a
                // centre at distance 3.5 is fully covered, at 4 half and at 4.5 not at all.
                const double cover = std::clamp(r[2] + 0.5 - std::hypot(x + 0.5 - r[0], y + 0.5 - r[1]), 0.0, 1.0);
                // Source-over blending on colours that are not premultiplied: "below" is what the
                // old pixel still contributes, and "out" is the new alpha. Half-opaque red on
                // opaque blue gives weights of 0.5 and 0.5 and an alpha of 1.
                const double a = c.a / 255.0 * cover, below = px[3] / 255.0 * (1 - a), out = a + below;
                // Where nothing is visible the pixel stays as it is, and the division below never
                // meets zero.
                if (out <= 0) continue;
                const uint8_t shade[3] = {c.r, c.g, c.b};
                for (int k = 0; k < 3; ++k) px[k] = static_cast<uint8_t>(std::lround((shade[k] * a + px[k] * below) / out));
                px[3] = static_cast<uint8_t>(std::lround(out * 255));
            }
        }
    }
    const auto& texts = v.value("texts", json::array());
    if (!texts.is_array()) fail(where, "\"texts\" is a list");
    for (size_t i = 0; i < texts.size(); ++i)
        paintedText(texts[i], where + " text " + std::to_string(i + 1)).paintOnto(image);
    return image;
}

}  // namespace

// Gets RGBA pixels from a file or from paintedPixels, then stores them as a compressed lossless
// bitmap.
void MovieBuilder::defineBitmap(Symbol& symbol) {
    const std::string where = "symbol \"" + symbol.name + "\": bitmap";
    const auto& v = symbol.spec->at("bitmap");
    if (!v.is_string() && !v.is_object()) fail(where, "a bitmap names a PNG file or is painted from rectangles");
    PngImage png;
    if (v.is_object()) {
        png = paintedPixels(v, where);
    } else {
        // The path starts from the folder of the description that the symbol came from, which may
        // be an included one.
        const auto file = symbol.baseDir / v.get<std::string>();
        png = PngImage::read(file);
        // Recorded once the read has succeeded, so that the list names files the movie was really
        // built from.
        inputs_.push_back(file);
    }
    // Painted bitmaps have passed this test already; for a PNG file it is the first one, ahead of
    // the 16-bit casts below.
    if (png.width == 0 || png.height == 0 || png.width > 8191 || png.height > 8191)
        fail(where, "a bitmap is 1 to 8191 pixels wide and high");
    // Lossless bitmaps with alpha store premultiplied ARGB.
    std::vector<uint8_t> argb(png.rgba.size());
    for (size_t i = 0; i + 3 < png.rgba.size(); i += 4) {
        const unsigned a = png.rgba[i + 3];
        argb[i] = uint8_t(a);
        // Premultiplies with rounding: 200 at alpha 128 gives 25727 / 255 = 100. Alpha 255 leaves
        // a channel unchanged and alpha 0 clears it.
        for (int c = 0; c < 3; ++c) argb[i + 1 + c] = uint8_t((png.rgba[i + c] * a + 127) / 255);
    }
    DefineBitsLossless bits;
    // The second version of the tag is the one with alpha, and format 5 means 32 bits per pixel.
    bits.version = 2;
    bits.id = symbol.id;
    bits.format = 5;
    bits.width = static_cast<uint16_t>(png.width);
    bits.height = static_cast<uint16_t>(png.height);
    bits.data = flash::utils::deflate(argb, flash::utils::Wrapper::Zlib, 9);
    // placeableId needs the size later, when the bitmap itself has been moved into definitions_.
    bitmapSizes_[symbol.id] = {bits.width, bits.height};
    definitions_.emplace_back(std::move(bits));
}

void MovieBuilder::defineShape(Symbol& symbol) {
    const std::string where = "symbol \"" + symbol.name + "\": shape";
    const auto& v = symbol.spec->at("shape");
    // One builder takes all the parts, so a list of parts still ends as a single character under
    // the symbol's id.
    ShapeBuilder b;
    if (v.is_array()) {
        for (size_t i = 0; i < v.size(); ++i) drawPart(b, v[i], where + " part " + std::to_string(i + 1));
    } else {
        drawPart(b, v, where);
    }
    definitions_.emplace_back(b.finish(symbol.id));
}

void MovieBuilder::defineText(Symbol& symbol) {
    const std::string where = "symbol \"" + symbol.name + "\": text";
    const auto& v = symbol.spec->at("text");
    allowOnly(v,
              {"text", "width", "height", "font", "size", "color", "align", "multiline", "wordWrap", "html", "border",
               "selectable", "editable", "password", "autoSize", "maxChars", "leading", "variable"},
              where);
    DefineEditText t;
    t.id = symbol.id;
    // The bounds go left, right, top, bottom, in twips: the default 100 by 20 pixels become 0,
    // 2000, 0, 400.
    t.bounds = {0, static_cast<int32_t>(std::lround(number(v, "width", 100, where) * kTwipsPerPixel)), 0,
                static_cast<int32_t>(std::lround(number(v, "height", 20, where) * kTwipsPerPixel))};
    uint16_t flags = 0;
    if (flag(v, "wordWrap", false, where)) flags |= DefineEditText::kWordWrap;
    if (flag(v, "multiline", false, where)) flags |= DefineEditText::kMultiline;
    if (flag(v, "password", false, where)) flags |= DefineEditText::kPassword;
    // This flag and the next are stored as opposites. By default a field is read-only but can be
    // selected.
    if (!flag(v, "editable", false, where)) flags |= DefineEditText::kReadOnly;
    if (!flag(v, "selectable", true, where)) flags |= DefineEditText::kNoSelect;
    if (flag(v, "border", false, where)) flags |= DefineEditText::kBorder;
    if (flag(v, "html", false, where)) flags |= DefineEditText::kHtml;
    if (flag(v, "autoSize", false, where)) flags |= DefineEditText::kAutoSize;
    t.flags = flags;
    t.fontClass = u16(text(v, "font", "DejaVu Sans", where));
    t.fontHeight = static_cast<uint16_t>(std::lround(number(v, "size", 12, where) * kTwipsPerPixel));
    t.color = colorOf(v.value("color", json("#000000")), 1, where);
    if (v.contains("maxChars")) t.maxLength = static_cast<uint16_t>(number(v, "maxChars", 0, where));
    // Either key brings in the layout block: leading alone is written with left alignment, and
    // with neither the block is left out.
    if (v.contains("align") || v.contains("leading")) {
        const auto align = text(v, "align", "left", where);
        DefineEditText::Layout l;
        // The numbers are the format's own and do not follow the usual order: right is 1 and
        // center is 2.
        if (align == "left") l.align = 0;
        else if (align == "right") l.align = 1;
        else if (align == "center") l.align = 2;
        else if (align == "justify") l.align = 3;
        else fail(where, "align is left, right, center or justify");
        l.leading = static_cast<int16_t>(std::lround(number(v, "leading", 0, where) * kTwipsPerPixel));
        t.layout = l;
    }
    t.variableName = u16(text(v, "variable", "", where));
    // An absent "text" leaves the initial text unset, while an empty one sets it to an empty
    // string.
    if (v.contains("text")) t.initialText = u16(text(v, "text", "", where));
    definitions_.emplace_back(std::move(t));
}

// Gives the id that a timeline can place, defining the symbol first if need be. For everything but
// a bitmap that is the symbol's own id.
uint16_t MovieBuilder::placeableId(const std::string& name, const std::string& where) {
    Symbol& s = symbolNamed(name, where);
    define(s);
    if (!s.spec->contains("bitmap")) return s.id;
    // The rectangle is made at the first placement and its id kept, so further placements of the
    // same bitmap share it.
    if (s.placeableId == 0) {
        // A bitmap shows on a timeline through a rectangle filled with it, pixel for pixel.
        const auto [w, h] = bitmapSizes_.at(s.id);
        FillStyle fill;
        fill.type = FillStyle::ClippedBitmap;
        fill.bitmapId = s.id;
        // Shapes are measured in twips, so one bitmap pixel is scaled up to the twenty twips of a
        // screen pixel.
        fill.matrix.scaleX = fill.matrix.scaleY = kFixedOne * kTwipsPerPixel;
        ShapeBuilder b;
        b.beginPart(fill, std::nullopt);
        b.rect(0, 0, w, h);
        s.placeableId = nextId();
        // The rectangle comes after its bitmap and, as the sprite that asked for it is not
        // finished yet, before that sprite.
        definitions_.emplace_back(b.finish(s.placeableId));
    }
    return s.placeableId;
}

namespace {

// A placement between two ends: each key of "from" or "to" at t (0 to 1) of the way; a key that
// only one end gives stays as that end gives it.
json between(const json& from, const json& to, double t, const std::string& where) {
    allowOnly(from, {"x", "y", "scaleX", "scaleY", "rotation", "alpha"}, where + ": from");
    allowOnly(to, {"x", "y", "scaleX", "scaleY", "rotation", "alpha"}, where + ": to");
    json out = json::object();
    for (const char* key : {"x", "y", "scaleX", "scaleY", "rotation", "alpha"}) {
        // A key that neither end gives stays absent, and placementOf then uses its own default for
        // it. A move that names just "alpha" therefore still sets the position to 0, 0.
        if (!from.contains(key) && !to.contains(key)) continue;
        // When one end lacks the key, both values come from the other end, so a equals b and the
        // result is constant. With x from 0 to 100, a t of 0.25 gives 25.
        const double a = number(from.contains(key) ? from : to, key, 0, where);
        const double b = number(to.contains(key) ? to : from, key, 0, where);
        out[key] = a + (b - a) * t;
    }
    return out;
}

}  // namespace

// Turns frame entries into tags for a sprite or the main timeline. Symbols placed on the way are
// defined as a side effect: their tags go to definitions_, not into the returned list, so the
// caller must put those first.
std::vector<Tag> MovieBuilder::timeline(const json& frames, const std::string& where) {
    if (!frames.is_array()) fail(where, "frames are a list");
    std::vector<Tag> tags;
    // Depths start at 1 and the counter runs on through all the frames.
    uint16_t nextDepth = 1;
    size_t shown = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const auto& f = frames[i];
        // Messages count frames as played, not entries: after an entry with a repeat of 10, the
        // next one is frame 11.
        const std::string at = where + " frame " + std::to_string(shown + 1);
        allowOnly(f, {"label", "place", "remove", "repeat", "move"}, at);
        if (f.contains("label")) tags.emplace_back(FrameLabel{u16(text(f, "label", "", at)), false});
        // Removals are written before placements, so a frame can empty a depth and fill it again.
        for (const auto& depth : f.value("remove", json::array())) {
            if (!depth.is_number_unsigned()) fail(at, "remove lists depths");
            tags.emplace_back(RemoveObject{depth.get<uint16_t>()});
        }
        for (const auto& p : f.value("place", json::array())) {
            allowOnly(p, {"symbol", "name", "depth", "x", "y", "scaleX", "scaleY", "rotation", "alpha", "clipDepth", "filters",
                          "blendMode", "cacheAsBitmap", "visible"},
                      at);
            const auto symbol = text(p, "symbol", "", at);
            const auto depth = static_cast<uint16_t>(number(p, "depth", nextDepth, at));
            // The counter never goes back: after a given depth of 5 the next default is 6, and a
            // given 2 afterwards does not change that.
            nextDepth = static_cast<uint16_t>(std::max<int>(nextDepth, depth + 1));
            tags.emplace_back(placementOf(p, placeableId(symbol, at), depth, at));
        }
        // "repeat": n frames, along which each "move" takes the object at its depth from one
        // placement to another; the entry's label, removals and placements come with its first frame.
        const double repeat = number(f, "repeat", 1, at);
        if (repeat < 1 || repeat > 4000 || repeat != std::floor(repeat)) fail(at, "repeat is a whole number of frames, 1 to 4000");
        const auto& moves = f.value("move", json::array());
        if (!moves.is_array()) fail(at, "move is a list");
        const int n = static_cast<int>(repeat);
        for (int k = 0; k < n; ++k) {
            // The steps include both ends: five frames give 0, 0.25, 0.5, 0.75 and 1. A single
            // frame goes straight to the end placement.
            const double t = n > 1 ? double(k) / (n - 1) : 1;
            // Moves come after the placements of the same entry, so an object can be placed and
            // start from its "from" in one frame.
            for (const auto& m : moves) {
                allowOnly(m, {"depth", "from", "to"}, at + ": move");
                if (!m.contains("depth")) fail(at + ": move", "names the depth it moves");
                const auto depth = static_cast<uint16_t>(number(m, "depth", 0, at));
                PlaceObject o = placementOf(between(m.value("from", json::object()), m.value("to", json::object()), t, at),
                                            0, depth, at + ": move");
                // A move tag without a character changes the object already at that depth; with
                // one it would put another character in its place.
                o.characterId.reset();
                o.move = true;
                tags.emplace_back(std::move(o));
            }
            // Closes the frame; the tags before it since the last ShowFrame take effect together.
            tags.emplace_back(ShowFrame{});
        }
        shown += static_cast<size_t>(n);
    }
    // An empty list still makes one frame, so a sprite without "frames" has a frame to show.
    if (frames.empty()) tags.emplace_back(ShowFrame{});
    return tags;
}

void MovieBuilder::defineSprite(Symbol& symbol) {
    const std::string where = "symbol \"" + symbol.name + "\": sprite";
    const auto& v = symbol.spec->at("sprite");
    allowOnly(v, {"frames"}, where);
    DefineSprite sprite;
    sprite.id = symbol.id;
    // Runs before the sprite is added to definitions_, so whatever it places is defined ahead of
    // it.
    sprite.tags = timeline(v.value("frames", json::array()), where);
    // Counts ShowFrame tags and not entries, since one entry with a repeat stands for many frames.
    sprite.frameCount = static_cast<uint16_t>(std::count_if(
        sprite.tags.begin(), sprite.tags.end(), [](const Tag& t) { return std::holds_alternative<ShowFrame>(t); }));
    definitions_.emplace_back(std::move(sprite));
}

// Runs the whole conversion once. The order of the steps decides the order of the tags, and a
// character or class has to come before the tags that use it.
Movie MovieBuilder::build() {
    const auto& d = description_;
    allowOnly(d,
              {"version", "width", "height", "frameRate", "form", "background", "library", "actionScript", "classes",
               "classFiles", "include", "strings", "documentClass", "symbols", "frames"},
              "description");
    // Must come first: it adds to the lists of symbols and classes that are read below, and later
    // growth would leave the pointers in symbols_ dangling.
    includeParts();
    Movie movie;
    version_ = static_cast<uint8_t>(number(d, "version", 15, "version"));
    auto& h = movie.header;
    h.version = version_;
    const auto form = text(d, "form", "CWS", "form");
    if (form == "FWS") h.form = Form::Uncompressed;
    else if (form == "CWS") h.form = Form::Zlib;
    else if (form == "ZWS") h.form = Form::Lzma;
    else fail("form", "is FWS, CWS or ZWS");
    h.frameSize = {0, static_cast<int32_t>(std::lround(number(d, "width", 550, "width") * kTwipsPerPixel)), 0,
                   static_cast<int32_t>(std::lround(number(d, "height", 400, "height") * kTwipsPerPixel))};
    // The rate has 256 as its one: 24 gives 6144. The limit of 255 gives 65280, which still fits
    // 16 bits.
    h.frameRate = static_cast<uint16_t>(std::lround(std::clamp(number(d, "frameRate", 24, "frameRate"), 0.0, 255.0) * 256));

    const int script = static_cast<int>(number(d, "actionScript", 3, "actionScript"));
    if (script != 2 && script != 3) fail("actionScript", "is 2 or 3");
    // The format wants this tag first in a file from version 8 on, so it goes in before any other.
    if (version_ >= 8) movie.tags.emplace_back(FileAttributes{script == 3 ? FileAttributes::kActionScript3 : 0u});
    if (d.contains("background")) movie.tags.emplace_back(SetBackgroundColor{colorOf(d.at("background"), 1, "background")});

    std::vector<AbcFile::ClassSpec> classes;
    // Shared by the inline list and the class files, so both follow the same rules and end in one
    // list in that order. A class without "base" extends Object.
    const auto addClasses = [&](const json& list, const std::string& where) {
        if (!list.is_array()) fail(where, "expected a list of classes");
        for (const auto& c : list) {
            allowOnly(c, {"name", "base"}, where);
            const auto name = text(c, "name", "", where);
            if (name.empty()) fail(where, "every class has a \"name\"");
            classes.push_back({u16(name), u16(text(c, "base", "Object", "class \"" + name + "\""))});
        }
    };
    addClasses(d.value("classes", json::array()), "classes");
    // Class lists written by another build step (every class of a native library), relative to the description.
    for (const auto& f : d.value("classFiles", json::array())) {
        if (!f.is_string()) fail("classFiles", "expected file names");
        const auto file = baseDir_ / f.get<std::string>();
        std::ifstream in(file);
        if (!in) fail("classFiles", "cannot read " + file.string());
        json list;
        // The parser's error does not name the file, so it is caught and thrown again with the
        // name in front.
        try {
            list = json::parse(in);
        } catch (const json::exception& e) {
            fail("classFiles", file.string() + ": " + e.what());
        }
        inputs_.push_back(file);
        addClasses(list, "classFiles: " + file.filename().string());
    }
    // Tested after both sources are read, so classes from a file or an included part count as
    // well.
    if (script == 2 && !classes.empty()) fail("classes", "a movie of the older script format has no classes");
    // Refers to the finished class list, so a link to a class that the movie would not carry is
    // refused.
    auto isClass = [&](const std::u16string& name) {
        return std::any_of(classes.begin(), classes.end(), [&](const auto& c) { return c.name == name; });
    };

    readSymbols();
    // Goes through the full list, so symbols that no timeline places are defined too.
    for (auto& s : symbols_) define(s);
    movie.tags.insert(movie.tags.end(), definitions_.begin(), definitions_.end());
    // Emptied so that what the main timeline defines later can be added without repeating these
    // tags.
    definitions_.clear();

    SymbolClass links;
    if (d.contains("documentClass")) {
        const auto name = u16(text(d, "documentClass", "", "documentClass"));
        if (!isClass(name)) fail("documentClass", "names a class that \"classes\" does not list");
        // Character id 0 stands for the main timeline, which is how the document class is linked.
        links.symbols.push_back({0, name});
    }
    for (const auto& s : symbols_) {
        if (!s.spec->contains("class")) continue;
        const auto name = u16(text(*s.spec, "class", "", "symbol \"" + s.name + "\""));
        if (!isClass(name)) fail("symbol \"" + s.name + "\"", "names a class that \"classes\" does not list");
        links.symbols.push_back({s.id, name});
    }
    // Without classes there is no code tag, and the "strings" are not looked at.
    if (!classes.empty()) {
        std::vector<std::u16string> strings;
        for (const auto& s : d.value("strings", json::array())) {
            if (!s.is_string()) fail("strings", "expected texts");
            strings.push_back(u16(s.get<std::string>()));
        }
        DoAbc code;
        code.name = u16(text(d, "library", "", "library"));
        code.abc = AbcFile::forClasses(classes, strings).write();
        movie.tags.emplace_back(std::move(code));
    }
    // Links follow the code that defines their classes. They cannot appear without it, because
    // each name had to pass isClass.
    if (!links.symbols.empty()) movie.tags.emplace_back(std::move(links));

    // Built before its tags are added, because placing a bitmap for the first time defines its
    // rectangle, and that must stand ahead of the placement.
    auto main = timeline(d.value("frames", json::array()), "main timeline");
    movie.tags.insert(movie.tags.end(), definitions_.begin(), definitions_.end());  // bitmaps placed first here
    h.frameCount = static_cast<uint16_t>(
        std::count_if(main.begin(), main.end(), [](const Tag& t) { return std::holds_alternative<ShowFrame>(t); }));
    movie.tags.insert(movie.tags.end(), main.begin(), main.end());
    return movie;
}

json MovieBuilder::readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    try {
        // The last two arguments make the parser throw on errors and skip comments, so
        // descriptions may contain comments.
        return json::parse(in, nullptr, true, true);
    } catch (const json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// Art kept in descriptions of its own ({"classes", "symbols"}, relative to the including one) joins
// this movie: its classes after the movie's own, its symbols after the movie's own, with its PNG
// files found beside it.
void MovieBuilder::includeParts() {
    auto& d = description_;
    if (!d.contains("include")) return;
    if (!d.at("include").is_array()) fail("include", "expected file names");
    // Missing lists are created empty, so the loop below can append to them.
    if (!d.contains("symbols")) d["symbols"] = json::array();
    if (!d.contains("classes")) d["classes"] = json::array();
    if (!d.at("symbols").is_array() || !d.at("classes").is_array()) fail("include", "symbols and classes are lists");
    // One folder for each of the movie's own symbols, so that the indexes match when included
    // symbols are added behind them.
    symbolDirs_.assign(d.at("symbols").size(), baseDir_);
    for (const auto& f : d.at("include")) {
        if (!f.is_string()) fail("include", "expected file names");
        const auto file = baseDir_ / f.get<std::string>();
        const json part = readJson(file);
        const std::string where = "include " + file.filename().string();
        // An included part has classes and symbols alone; an "include" of its own is refused as an
        // unknown key.
        allowOnly(part, {"classes", "symbols"}, where);
        for (const auto& c : part.value("classes", json::array())) d["classes"].push_back(c);
        for (const auto& s : part.value("symbols", json::array())) {
            d["symbols"].push_back(s);
            // Added together with the symbol: readSymbols finds the folder by the symbol's index,
            // so the two lists must grow in step.
            symbolDirs_.push_back(file.parent_path());
        }
        inputs_.push_back(file);
    }
}

Movie MovieBuilder::fromFile(const std::filesystem::path& description, std::vector<std::filesystem::path>* inputs) {
    json d = readJson(description);
    // The description's folder becomes the base for its relative paths.
    MovieBuilder builder(std::move(d), description.parent_path());
    Movie movie = builder.build();
    // Copied after the build, which is what fills the list. If the build throws, the caller's list
    // is left as it was.
    if (inputs) *inputs = builder.inputs();
    return movie;
}

}  // namespace swfkit
