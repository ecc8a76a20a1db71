/*
 * Turns the symbols of a parsed movie into display objects and gives them their art. An object is
 * first constructed, from its linked class or as a plain one, and then passed to attachArt(),
 * which picks timeline, drawing, text or pixels by the symbol's tag. Symbol 0 stands for the movie
 * itself and its main timeline. Decoded bitmaps are cached by id and shared by everything that
 * shows them. Twips and fixed-point values of the file become pixels and plain numbers on the way.
 * Damaged or missing art leaves an object without it and does not stop the movie.
 */
#include "flash/swf/ArtBuilder.h"

#include <cstring>

#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/LoaderInfo.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Shape.h"
#include "flash/render/JpegCodec.h"
#include "flash/render/PngCodec.h"
#include "flash/swf/FormatError.h"
#include "flash/swf/LosslessPixels.h"
#include "flash/swf/ShapeOutline.h"
#include "flash/swf/SpriteTimeline.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/text/TextField.h"
#include "flash/text/TextFormat.h"
#include "flash/utils/Compression.h"

namespace flash::swf {
namespace {

using display::Graphics;

double alphaOf(const Rgba& c) {
    return c.a / 255.0;
}

// Only the translation is divided into pixels. The scale terms stay as they are because the square
// they act on has already shrunk with the unit: 32768 twips are 1638.4 pixels, so a scale of one
// covers the same area in both. Bitmap matrices in draw() differ here.
geom::Affine gradientMatrix(const Matrix& m) {
    // The movie's gradient square is 32768 twips; the drawing's is the same square in pixels.
    return {m.scaleX / double(kFixedOne),     m.rotateSkew0 / double(kFixedOne),   m.rotateSkew1 / double(kFixedOne),
            m.scaleY / double(kFixedOne),     m.translateX / double(kTwipsPerPixel), m.translateY / double(kTwipsPerPixel)};
}

void beginFill(Graphics& g, const FillStyle& f) {
    if (f.isGradient()) {
        std::vector<uint32_t> colors;
        std::vector<double> alphas, ratios;
        for (const auto& r : f.gradient.records) {
            colors.push_back(r.color.rgb());
            alphas.push_back(alphaOf(r.color));
            ratios.push_back(r.ratio);
        }
        // Values other than 1 and 2 fall back to "pad", so an unknown mode still draws.
        const char16_t* spread = f.gradient.spreadMode == 1 ? u"reflect" : f.gradient.spreadMode == 2 ? u"repeat" : u"pad";
        // Every gradient that is not linear goes out as radial, with its focal point in 256ths:
        // 128 becomes 0.5, halfway from the centre to the edge.
        g.beginGradientFill(f.type == FillStyle::LinearGradient ? u"linear" : u"radial", colors, alphas, ratios,
                            gradientMatrix(f.matrix), spread, f.gradient.interpolationMode == 1 ? u"linearRGB" : u"rgb",
                            f.gradient.focalPoint / 256.0);
    } else {
        g.beginFill(f.color.rgb(), alphaOf(f.color));
    }
}

// Coordinates go through without a twips division, unlike the line widths and matrices, so the
// path must already be in pixels.
void trace(Graphics& g, const std::vector<PathCommand>& path) {
    for (const auto& c : path) {
        switch (c.kind) {
            case PathCommand::Kind::Move: g.moveTo(c.x, c.y); break;
            case PathCommand::Kind::Line: g.lineTo(c.x, c.y); break;
            case PathCommand::Kind::Curve: g.curveTo(c.cx, c.cy, c.x, c.y); break;
        }
    }
}

void lineStyle(Graphics& g, const LineStyle& l) {
    Rgba color = l.color;
    // A line with a fill is drawn in one colour: the first colour of a gradient, or else the
    // fill's own colour. The test for records keeps an empty gradient from being indexed.
    if (l.fill) color = l.fill->isGradient() && !l.fill->gradient.records.empty() ? l.fill->gradient.records[0].color
                                                                                   : l.fill->color;
    // Both tables are indexed by two flag bits, so they need four entries; the last repeats
    // "round" to cover the value 3.
    static const char16_t* caps[] = {u"round", u"none", u"square", u"round"};
    static const char16_t* joints[] = {u"round", u"bevel", u"miter", u"round"};
    // Flags 0x8000 give cap 2, "square", and 0x2000 give joint 2, "miter". The miter limit is in
    // 256ths, so 768 means 3, which is also used when the limit is 0.
    g.lineStyle(l.width / double(kTwipsPerPixel), color.rgb(), alphaOf(color), (l.flags & 0x0100) != 0, u"normal",
                caps[(l.flags >> 14) & 3], joints[(l.flags >> 12) & 3], l.miterLimit ? l.miterLimit / 256.0 : 3);
}

// Vector parts into the graphics; bitmap fills come back as bitmaps placed by their fill matrix.
std::vector<std::pair<uint16_t, geom::Affine>> draw(Graphics& g, const Shape& shape) {
    std::vector<std::pair<uint16_t, geom::Affine>> bitmaps;
    const auto outline = ShapeOutline::of(shape);
    for (const auto& layer : outline.layers) {
        for (const auto& fill : layer.fills) {
            if (fill.style->isBitmap()) {
                // The fill matrix maps bitmap pixels to twips.
                const auto& m = fill.style->matrix;
                // Source units are bitmap pixels, not twips, so here the scale is divided by the
                // twips per pixel as well. A file scale of 20 shows the picture at its natural
                // size, one pixel to a pixel.
                bitmaps.push_back({fill.style->bitmapId,
                                   {m.scaleX / double(kFixedOne) / kTwipsPerPixel, m.rotateSkew0 / double(kFixedOne) / kTwipsPerPixel,
                                    m.rotateSkew1 / double(kFixedOne) / kTwipsPerPixel, m.scaleY / double(kFixedOne) / kTwipsPerPixel,
                                    m.translateX / double(kTwipsPerPixel), m.translateY / double(kTwipsPerPixel)}});
                continue;
            }
            beginFill(g, *fill.style);
            // The two lists are read in step: a curve (3) uses four numbers, a move (1) or a line
            // (2) uses two. A wrong amount for one command would displace all the points after it.
            std::vector<int32_t> commands;
            std::vector<double> data;
            for (const auto& c : fill.path) {
                if (c.kind == PathCommand::Kind::Curve) {
                    commands.push_back(3);
                    data.insert(data.end(), {c.cx, c.cy, c.x, c.y});
                } else {
                    commands.push_back(c.kind == PathCommand::Kind::Move ? 1 : 2);
                    data.insert(data.end(), {c.x, c.y});
                }
            }
            // The whole path goes out in one call, so that its contours are filled together and
            // the winding rule can leave holes between them.
            g.drawPath(commands, data, u"nonZero");
            g.endFill();
        }
        for (const auto& stroke : layer.strokes) {
            lineStyle(g, *stroke.style);
            trace(g, stroke.path);
        }
        // Clears the line style, or the fills of the next layer would be outlined with this
        // layer's last stroke.
        if (!layer.strokes.empty()) g.lineStyle();
    }
    return bitmaps;
}

// Recognises the format from the data itself, as the tag may hold a PNG. Returns null when the
// decoder does; bitmap() catches what is thrown.
std::shared_ptr<display::BitmapData> decodeImage(const DefineBitsJpeg& j) {
    std::span<const uint8_t> image = j.image;
    // Old writers put an empty JPEG (end, then start of image) before the real one.
    static constexpr uint8_t kErroneousHeader[] = {0xFF, 0xD9, 0xFF, 0xD8};
    if (image.size() >= 4 && std::memcmp(image.data(), kErroneousHeader, 4) == 0) image = image.subspan(4);
    std::shared_ptr<display::BitmapData> decoded;
    if (render::PngCodec::looksLikePng(image.data(), image.size()))
        decoded = render::PngCodec::decode(image.data(), image.size());
    else
        decoded = render::JpegCodec::decode(image.data(), image.size());
    // Separate alpha comes only with version 3 and later. It is one zlib-packed byte per pixel, so
    // n, the pixel count, is also the unpacked size to expect.
    if (!decoded || j.version < 3 || j.alpha.empty()) return decoded;
    const int32_t w = decoded->width(), h = decoded->height();
    const size_t n = size_t(w) * size_t(h);
    utils::Bytes alpha;
    try {
        alpha = utils::inflate(j.alpha, utils::Wrapper::Zlib, n);
    } catch (const Error&) {
        return decoded;  // damaged alpha: the image shows opaque
    }
    std::vector<uint32_t> argb(n);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // Alpha data that ends early leaves the remaining pixels opaque. The value replaces
            // the alpha of the decoded pixel and is not multiplied with it.
            const uint32_t a = i < alpha.size() ? alpha[i] : 255;
            argb[i] = (decoded->getPixel32(x, y) & 0xFFFFFF) | a << 24;
        }
    return display::BitmapData::fromPixels(w, h, true, argb.data());
}

}  // namespace

// The domain and the loader info are held weakly, so the builder does not keep them alive and each
// use has to lock them. Without its domain, instantiate() falls back to plain objects, and
// makeRoot() returns null if the movie names a document class.
ArtBuilder::ArtBuilder(std::shared_ptr<const MovieDefinition> movie, std::weak_ptr<system::ApplicationDomain> domain,
                       std::weak_ptr<display::LoaderInfo> info)
    : movie_(std::move(movie)), domain_(std::move(domain)), info_(std::move(info)) {}

// Gives null for an unknown id, a symbol that is no bitmap, or damaged data. Callers get the same
// shared object each time, so a change to its pixels would show in later uses too.
std::shared_ptr<display::BitmapData> ArtBuilder::bitmap(uint16_t id) const {
    if (auto it = bitmaps_.find(id); it != bitmaps_.end()) return it->second;
    std::shared_ptr<display::BitmapData> data;
    const Tag* tag = movie_->definition(id);
    try {
        if (const auto* lossless = tag ? std::get_if<DefineBitsLossless>(tag) : nullptr) {
            const auto pixels = LosslessPixels::decode(*lossless);
            data = display::BitmapData::fromPixels(pixels.width, pixels.height, pixels.transparent, pixels.argb.data());
        } else if (const auto* jpeg = tag ? std::get_if<DefineBitsJpeg>(tag) : nullptr) {
            data = decodeImage(*jpeg);
        }
    } catch (const Error&) {
        data = nullptr;  // a damaged bitmap shows nothing; the rest of the movie stays usable
    }
    // A null result is stored as well, so a damaged bitmap is decoded once and not on every use.
    bitmaps_.emplace(id, data);
    return data;
}

std::vector<Value> ArtBuilder::constructorArguments(uint16_t symbol, std::span<const Value> given) const {
    std::vector<Value> args(given.begin(), given.end());
    const Tag* tag = movie_->definition(symbol);
    // A library bitmap is its picture's size whatever size it is made with ("new Picture(0, 0)").
    if (tag && (std::holds_alternative<DefineBitsLossless>(*tag) || std::holds_alternative<DefineBitsJpeg>(*tag)))
        if (auto pixels = bitmap(symbol)) {
            // Missing arguments are filled up to the third, transparency, which a caller's own
            // value overrides. For a 40 by 30 opaque picture, (0, 0) becomes (40, 30, false),
            // while (0, 0, true) keeps its true.
            if (args.size() < 3) args.resize(3, Value(pixels->transparent()));
            args[0] = Value(pixels->width());
            args[1] = Value(pixels->height());
        }
    return args;
}

void ArtBuilder::attachTimeline(Object& instance, const TimelineFrames& frames) const {
    // shared_from_this() needs the builder to be owned by a shared_ptr already. The timeline holds
    // on to the builder, since it makes children from it.
    auto timeline = std::make_shared<SpriteTimeline>(shared_from_this(), frames);
    // MovieClip is tested first because it is a container too. Other containers cannot play, so
    // they just get the children of the first frame; an object that is neither gets nothing.
    if (auto* clip = dynamic_cast<display::MovieClip*>(&instance))
        clip->setTimeline(timeline);
    else if (auto* container = dynamic_cast<display::DisplayObjectContainer*>(&instance))
        timeline->placeFirstFrame(*container);
}

// Accepts a Shape or a Sprite and ignores other objects. The vector parts go into the graphics,
// and each bitmap fill becomes a Bitmap child in fill order, which only a Sprite can hold.
void ArtBuilder::drawShape(Object& instance, const DefineShape& shape) const {
    std::shared_ptr<Graphics> graphics;
    if (auto* s = dynamic_cast<display::Shape*>(&instance)) graphics = s->graphics();
    auto* sprite = dynamic_cast<display::Sprite*>(&instance);
    if (sprite) graphics = sprite->graphics();
    if (!graphics) return;
    for (const auto& [id, matrix] : draw(*graphics, shape.shape)) {
        auto pixels = bitmap(id);
        if (!sprite || !pixels) continue;  // a plain shape holds no bitmaps
        auto b = create<display::Bitmap>(pixels);
        b->setMatrix(matrix);
        sprite->addChild(b);
    }
}

void ArtBuilder::setUpText(Object& instance, const DefineEditText& t) const {
    auto* field = dynamic_cast<text::TextField*>(&instance);
    if (!field) return;
    auto format = create<text::TextFormat>();
    if (t.fontClass) format->font = *t.fontClass;
    // The height is taken only when the tag names a font; otherwise the format's size is left
    // unset by this code. A height of 240 twips is 12 pixels.
    if (t.fontId || t.fontClass) format->size = t.fontHeight / double(kTwipsPerPixel);
    if (t.color) format->color = t.color->rgb();
    if (t.layout) {
        static const char16_t* aligns[] = {u"left", u"right", u"center", u"justify"};
        // The mask keeps the index inside the four-entry table whatever the file holds.
        format->align = aligns[t.layout->align & 3];
        format->leftMargin = t.layout->leftMargin / double(kTwipsPerPixel);
        format->rightMargin = t.layout->rightMargin / double(kTwipsPerPixel);
        format->indent = t.layout->indent / double(kTwipsPerPixel);
        format->leading = t.layout->leading / double(kTwipsPerPixel);
    }
    // The default format applies to text set afterwards, so it has to be in place before the
    // initial text further down.
    field->setDefaultTextFormat(format);
    field->setWordWrap(t.flags & DefineEditText::kWordWrap);
    field->setMultiline(t.flags & DefineEditText::kMultiline);
    field->setType(t.flags & DefineEditText::kReadOnly ? u"dynamic" : u"input");
    field->setSelectable(!(t.flags & DefineEditText::kNoSelect));
    field->setBorder(t.flags & DefineEditText::kBorder);
    if (t.maxLength) field->setMaxChars(*t.maxLength);
    field->setWidth((t.bounds.xMax - t.bounds.xMin) / double(kTwipsPerPixel));
    field->setHeight((t.bounds.yMax - t.bounds.yMin) / double(kTwipsPerPixel));
    if (t.initialText) {
        if (t.flags & DefineEditText::kHtml)
            field->setHtmlText(*t.initialText);
        else
            field->setText(*t.initialText);
    }
    // Comes last, when the format, the box and the text to be measured are all set.
    if (t.flags & DefineEditText::kAutoSize) field->setAutoSize(u"left");
}

// Copies a library picture into an object that is itself a BitmapData. Only the area both share is
// copied: a 40 by 30 picture in a 20 by 50 target fills 20 by 30, and the other rows keep their
// pixels.
void ArtBuilder::fillBitmapData(Object& instance, uint16_t id) const {
    auto* target = dynamic_cast<display::BitmapData*>(&instance);
    auto pixels = bitmap(id);
    if (!target || !pixels || target->disposed()) return;
    const auto from = pixels->pixels(), to = target->pixels();
    const int w = std::min(from.width, to.width), h = std::min(from.height, to.height);
    // Goes row by row, because the two buffers may differ in width and so in the distance between
    // rows.
    for (int y = 0; y < h; ++y) std::memcpy(to.row(y), from.row(y), size_t(w) * sizeof(uint32_t));
    target->markDirty();
}

void ArtBuilder::attachArt(Object& instance, uint16_t symbol) const {
    if (symbol == 0) {
        // Symbol 0 can also be attached outside makeRoot(), and such an object must not become the
        // movie's root. The root is marked before the timeline is attached, so it already counts
        // as root when the first frame is placed.
        if (makingRoot_)
            if (auto* root = dynamic_cast<display::DisplayObject*>(&instance)) root->setMovieRoot(info_.lock());
        attachTimeline(instance, movie_->mainTimeline());
        return;
    }
    const Tag* tag = movie_->definition(symbol);
    if (!tag) return;
    if (const auto* sprite = std::get_if<DefineSprite>(tag)) {
        if (const auto* frames = movie_->spriteTimeline(sprite->id)) attachTimeline(instance, *frames);
    } else if (const auto* shape = std::get_if<DefineShape>(tag)) {
        drawShape(instance, *shape);
    } else if (const auto* text = std::get_if<DefineEditText>(tag)) {
        setUpText(instance, *text);
    } else if (std::holds_alternative<DefineBitsLossless>(*tag) || std::holds_alternative<DefineBitsJpeg>(*tag)) {
        // A bitmap symbol can end up in two kinds of object: a Bitmap is pointed at the shared
        // pixels, while a BitmapData gets its own copy.
        if (auto* b = dynamic_cast<display::Bitmap*>(&instance))
            b->setBitmapData(bitmap(symbol));
        else
            fillBitmapData(instance, symbol);
    }
}

std::shared_ptr<display::DisplayObject> ArtBuilder::instantiate(uint16_t id) const {
    const Tag* tag = movie_->definition(id);
    if (!tag) return nullptr;
    // A symbol linked to a display class is an instance of that class.
    if (const auto* name = movie_->classOf(id))
        if (auto domain = domain_.lock())
            if (auto cls = domain->findDefinition(*name)) {
                // The linked class may make something that is no display object, such as a
                // BitmapData for a picture. The cast then gives null and control falls through to
                // the plain object chosen by tag, as it does when the class or the domain is not
                // found.
                auto object = std::dynamic_pointer_cast<display::DisplayObject>(cls->construct());
                if (object) {
                    // Native classes carry no art of their own: give it after their construction.
                    if (!std::dynamic_pointer_cast<const ArtClass>(cls)) attachArt(*object, id);
                    return object;
                }
            }
    std::shared_ptr<display::DisplayObject> object;
    if (std::holds_alternative<DefineSprite>(*tag)) {
        object = create<display::MovieClip>();
    } else if (const auto* shape = std::get_if<DefineShape>(tag)) {
        // Bitmap fills become child objects, so a shape that has one is made as a Sprite; a Shape
        // would lose them in drawShape().
        const bool hasBitmaps = std::any_of(shape->shape.styles.fills.begin(), shape->shape.styles.fills.end(),
                                            [](const FillStyle& f) { return f.isBitmap(); });
        object = hasBitmaps ? std::shared_ptr<display::DisplayObject>(create<display::Sprite>())
                            : std::shared_ptr<display::DisplayObject>(create<display::Shape>());
    } else if (std::holds_alternative<DefineEditText>(*tag)) {
        object = create<text::TextField>();
    } else if (std::holds_alternative<DefineBitsLossless>(*tag) || std::holds_alternative<DefineBitsJpeg>(*tag)) {
        object = create<display::Bitmap>();
    }
    // Tags with no visual form leave object null, and null is what the caller gets.
    if (object) attachArt(*object, id);
    return object;
}

// Makes the movie's top object, from the document class if there is one and otherwise as a plain
// MovieClip. makingRoot_ stays set throughout, because an art class calls attachArt() during
// construct(), before this method has the object in hand.
std::shared_ptr<display::DisplayObject> ArtBuilder::makeRoot() const {
    makingRoot_ = true;
    // Clears the flag on every way out, the exceptions included. If it stayed set, a later object
    // given symbol 0 would be marked as root as well.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{makingRoot_};
    const auto name = movie_->documentClass();
    std::shared_ptr<display::DisplayObject> root;
    if (!name.empty()) {
        auto domain = domain_.lock();
        if (!domain) return nullptr;
        auto cls = domain->getDefinition(name);
        auto object = cls->construct();
        root = std::dynamic_pointer_cast<display::DisplayObject>(object);
        if (!root) throw TypeError(u"Error #1034: Type Coercion failed: cannot convert " + object->toString() +
                                       u" to flash.display.DisplayObject.",
                                   1034);
        // An art class got the main timeline while it was made; a native one gets it now.
        if (!root->isMovieRoot()) attachArt(*root, 0);
    } else {
        root = create<display::MovieClip>();
        attachArt(*root, 0);
    }
    return root;
}

}  // namespace flash::swf
