/*
 * Converts a placement's filter list between its bytes and FilterRecord variants. A list is a
 * count byte, then for each filter an id byte and a body whose layout the id decides. Reading
 * switches on the id and calls the helper for that layout; writing visits the variant with Writer,
 * whose overloads emit the same fields in the same order. Records carry no length, so a field of
 * the wrong width on either side shifts everything after it, and the two sides must change
 * together.
 */
#include "flash/swf/FilterList.h"

#include "flash/core/NumberText.h"
#include "flash/swf/FormatError.h"

namespace flash::swf {
namespace {

enum FilterId : uint8_t {
    DropShadowId = 0,
    BlurId = 1,
    GlowId = 2,
    BevelId = 3,
    GradientGlowId = 4,
    ConvolutionId = 5,
    ColorMatrixId = 6,
    GradientBevelId = 7,
};

// Reads the 32 bits unsigned and reinterprets them as signed, so 0xFFFF0000 becomes -65536, which
// is -1.0 in 16.16.
int32_t fixed(ByteReader& in) {
    return static_cast<int32_t>(in.u32());
}

// inner, knockout, composite source, then (with `onTop`) the on-top bit, then the pass count.
template <class T>
void readFlags(ByteReader& in, T& f, bool withOnTop) {
    f.inner = in.ubits(1);
    f.knockout = in.ubits(1);
    f.compositeSource = in.ubits(1);
    // The on-top bit takes its place from the pass count: 3 + 1 + 4 or 3 + 5 bits, one whole byte
    // either way. With `withOnTop` false the && stops before ubits, so no bit is consumed.
    if constexpr (requires { f.onTop; }) f.onTop = withOnTop && in.ubits(1);
    f.passes = static_cast<uint8_t>(in.ubits(withOnTop ? 4 : 5));
}

template <class T>
void writeFlags(ByteWriter& out, const T& f, bool withOnTop) {
    out.ubits(1, f.inner);
    out.ubits(1, f.knockout);
    out.ubits(1, f.compositeSource);
    if constexpr (requires { f.onTop; })
        if (withOnTop) out.ubits(1, f.onTop);
    const unsigned bits = withOnTop ? 4 : 5;
    // A count too wide for its field is refused rather than cut: with 4 bits the limit is 1 << 4 =
    // 16, so 15 passes and 16 throws; with 5 bits 31 is the last allowed.
    if (f.passes >= 1u << bits) throw FormatError(u"a filter's quality is at most " + intToString((1 << bits) - 1));
    out.ubits(bits, f.passes);
    out.align();
}

FilterShadow shadow(ByteReader& in) {
    FilterShadow f;
    f.color = in.rgba();
    // The comma operator runs these reads strictly left to right, which is the stored order. As
    // arguments of one function call their order would be unspecified.
    f.blurX = fixed(in), f.blurY = fixed(in), f.angle = fixed(in), f.distance = fixed(in);
    f.strength = in.s16();
    readFlags(in, f, false);
    return f;
}

FilterBlur blur(ByteReader& in) {
    FilterBlur f;
    f.blurX = fixed(in), f.blurY = fixed(in);
    f.passes = static_cast<uint8_t>(in.ubits(5));
    // Three filler bits complete the byte begun by the 5-bit pass count; writing puts zeros there.
    in.ubits(3);
    return f;
}

FilterGlow glow(ByteReader& in) {
    FilterGlow f;
    f.color = in.rgba();
    f.blurX = fixed(in), f.blurY = fixed(in);
    f.strength = in.s16();
    readFlags(in, f, false);
    return f;
}

// Serves three ids, told apart by `kind`. A plain bevel has exactly two colours and no count byte;
// the gradient kinds store a count, then all the colours, then all the ratios, not pairs. From the
// blur sizes on the layout is the same.
FilterBevel bevel(ByteReader& in, FilterBevel::Kind kind) {
    FilterBevel f;
    f.kind = kind;
    if (kind == FilterBevel::Bevel) {
        // A braced list is evaluated left to right, so the first colour read is the shadow.
        f.colors = {in.rgba(), in.rgba()};
    } else {
        const unsigned n = in.u8();
        for (unsigned i = 0; i < n; ++i) f.colors.push_back(in.rgba());
        for (unsigned i = 0; i < n; ++i) f.ratios.push_back(in.u8());
    }
    f.blurX = fixed(in), f.blurY = fixed(in), f.angle = fixed(in), f.distance = fixed(in);
    f.strength = in.s16();
    readFlags(in, f, true);
    return f;
}

FilterConvolution convolution(ByteReader& in) {
    FilterConvolution f;
    f.matrixX = in.u8(), f.matrixY = in.u8();
    f.divisor = in.f32(), f.bias = in.f32();
    const size_t n = size_t{f.matrixX} * f.matrixY;
    // Checked before reserving, so that two size bytes cannot claim room for data that is not
    // there: 255 by 255 needs 65025 floats, 260100 bytes. A zero side gives n = 0 and an empty
    // matrix.
    if (n * 4 > in.remaining()) throw CutShortError(u"the convolution's matrix runs past the end");
    f.matrix.reserve(n);
    for (size_t i = 0; i < n; ++i) f.matrix.push_back(in.f32());
    f.color = in.rgba();
    // Six filler bits, then the two flags in the lowest bits of the byte.
    in.ubits(6);
    f.clamp = in.ubits(1);
    f.preserveAlpha = in.ubits(1);
    return f;
}

FilterColorMatrix colorMatrix(ByteReader& in) {
    FilterColorMatrix f;
    for (float& v : f.matrix) v = in.f32();
    return f;
}

void writeFixed(ByteWriter& out, int32_t v) {
    out.u32(static_cast<uint32_t>(v));
}

void writeCommon(ByteWriter& out, const FilterBevel& f) {
    writeFixed(out, f.blurX), writeFixed(out, f.blurY), writeFixed(out, f.angle), writeFixed(out, f.distance);
    out.s16(f.strength);
    writeFlags(out, f, true);
}

// Visitor with one overload for each alternative of FilterRecord. Each writes its id byte first
// and then the body in the order the matching read helper expects. It holds the ByteWriter by
// reference, so it must not outlive it.
struct Writer {
    ByteWriter& out;
    void operator()(const FilterShadow& f) const {
        out.u8(DropShadowId);
        out.rgba(f.color);
        writeFixed(out, f.blurX), writeFixed(out, f.blurY), writeFixed(out, f.angle), writeFixed(out, f.distance);
        out.s16(f.strength);
        writeFlags(out, f, false);
    }
    void operator()(const FilterBlur& f) const {
        out.u8(BlurId);
        writeFixed(out, f.blurX), writeFixed(out, f.blurY);
        // A blur has no flag bits, so it cannot go through writeFlags and checks the 5-bit range
        // itself.
        if (f.passes > 31) throw FormatError(u"a filter's quality is at most 31");
        out.ubits(5, f.passes);
        out.ubits(3, 0);
    }
    void operator()(const FilterGlow& f) const {
        out.u8(GlowId);
        out.rgba(f.color);
        writeFixed(out, f.blurX), writeFixed(out, f.blurY);
        out.s16(f.strength);
        writeFlags(out, f, false);
    }
    void operator()(const FilterBevel& f) const {
        if (f.kind == FilterBevel::Bevel) {
            if (f.colors.size() != 2) throw FormatError(u"a bevel has a shadow and a highlight colour");
            out.u8(BevelId);
            out.rgba(f.colors[0]);
            out.rgba(f.colors[1]);
        } else {
            // One count byte stands for both lists, so they must be equally long and fit in 255.
            // An empty gradient is accepted and writes a count of 0.
            if (f.colors.size() != f.ratios.size() || f.colors.size() > 255)
                throw FormatError(u"a gradient filter has up to 255 colours, each with a ratio");
            out.u8(f.kind == FilterBevel::GradientGlow ? GradientGlowId : GradientBevelId);
            out.u8(static_cast<uint8_t>(f.colors.size()));
            for (const Rgba& c : f.colors) out.rgba(c);
            for (uint8_t r : f.ratios) out.u8(r);
        }
        writeCommon(out, f);
    }
    void operator()(const FilterConvolution& f) const {
        // The sizes are written but the number of entries is not. A mismatch would make a reader
        // take the wrong number of floats and misread the colour and flags after them.
        if (f.matrix.size() != size_t{f.matrixX} * f.matrixY)
            throw FormatError(u"a convolution's matrix has matrixX times matrixY entries");
        out.u8(ConvolutionId);
        out.u8(f.matrixX), out.u8(f.matrixY);
        out.f32(f.divisor), out.f32(f.bias);
        for (float v : f.matrix) out.f32(v);
        out.rgba(f.color);
        out.ubits(6, 0);
        out.ubits(1, f.clamp);
        out.ubits(1, f.preserveAlpha);
    }
    void operator()(const FilterColorMatrix& f) const {
        out.u8(ColorMatrixId);
        for (float v : f.matrix) out.f32(v);
    }
};

}  // namespace

std::vector<FilterRecord> FilterList::read(ByteReader& in) {
    std::vector<FilterRecord> filters;
    const unsigned count = in.u8();
    for (unsigned i = 0; i < count; ++i) {
        const unsigned id = in.u8();
        switch (id) {
            case DropShadowId: filters.emplace_back(shadow(in)); break;
            case BlurId: filters.emplace_back(blur(in)); break;
            case GlowId: filters.emplace_back(glow(in)); break;
            case BevelId: filters.emplace_back(bevel(in, FilterBevel::Bevel)); break;
            case GradientGlowId: filters.emplace_back(bevel(in, FilterBevel::GradientGlow)); break;
            case ConvolutionId: filters.emplace_back(convolution(in)); break;
            case ColorMatrixId: filters.emplace_back(colorMatrix(in)); break;
            case GradientBevelId: filters.emplace_back(bevel(in, FilterBevel::GradientBevel)); break;
            // Without a known layout there is no telling where the next record starts, so the
            // whole list is given up.
            default: throw FormatError(u"unknown filter " + intToString(id));
        }
        // The next id begins on a byte boundary, whatever bits the record ended with.
        in.align();
    }
    return filters;
}

std::vector<FilterRecord> FilterList::read(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    return read(in);
}

Bytes FilterList::write(const std::vector<FilterRecord>& filters) {
    // The count is a single byte; 256 filters would be stored as 0. An empty list is valid and
    // gives just that one zero byte.
    if (filters.size() > 255) throw FormatError(u"a placement has at most 255 filters");
    ByteWriter out;
    out.u8(static_cast<uint8_t>(filters.size()));
    for (const auto& f : filters) {
        std::visit(Writer{out}, f);
        out.align();
    }
    return out.take();
}

}  // namespace flash::swf
