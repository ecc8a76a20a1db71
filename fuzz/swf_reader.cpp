// Fuzzes the movie reader (header forms, tags), the code block reader and what loading reads from
// the records (bitmap pixels, shape outlines, timelines); what reads must write back and read
// again to the same records, without damage (damaged tags are passed by).
#include <cstddef>
#include <cstdint>

#include "flash/swf/AbcFile.h"
#include "flash/swf/FormatError.h"
#include "flash/swf/LosslessPixels.h"
#include "flash/swf/MovieDefinition.h"
#include "flash/swf/MovieReader.h"
#include "flash/swf/MovieWriter.h"
#include "flash/swf/ShapeOutline.h"

using namespace flash::swf;

namespace {

void checkCode(const DoAbc& block) {
    AbcFile abc;
    try {
        abc = AbcFile::read(block.abc);
    } catch (const FormatError&) {
        return;
    }
    for (size_t i = 0; i < abc.instances.size(); ++i) {
        try {
            abc.className(i);
            abc.baseName(i);
            abc.baseNames(i);
        } catch (const FormatError&) {
        }
    }
    if (!(AbcFile::read(abc.write()) == abc)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Movie movie;
    try {
        movie = MovieReader::read({data, size});
    } catch (const FormatError&) {
        return 0;
    }
    for (const auto& tag : movie.tags) {
        if (const auto* code = std::get_if<DoAbc>(&tag)) checkCode(*code);
        if (const auto* shape = std::get_if<DefineShape>(&tag)) ShapeOutline::of(shape->shape);
        if (const auto* bits = std::get_if<DefineBitsLossless>(&tag)) {
            try {
                LosslessPixels::decode(*bits);
            } catch (const FormatError&) {
            }
        }
    }
    try {
        const MovieDefinition definition(movie);
        (void)definition.mainTimeline();
    } catch (const FormatError&) {
    }
    // A damaged tag is passed by, not kept: what was read writes and reads again whole, with no damage.
    movie.header.form = Form::Uncompressed;
    const Movie again = MovieReader::read(MovieWriter::write(movie));
    if (!(again.tags == movie.tags) || !again.damage.empty()) __builtin_trap();
    return 0;
}
