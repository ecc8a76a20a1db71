// Every file of the shared movie corpus is read (header, tags, code names) or rejected clearly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "flash/core/Utf8.h"
#include "flash/swf/AbcFile.h"
#include "flash/swf/FormatError.h"
#include "flash/swf/MovieReader.h"
#include "flash/swf/MovieWriter.h"
#include "support/TestPaths.h"

namespace {

using namespace flash::swf;

std::vector<uint8_t> readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The classes a movie's code blocks define, by full name.
std::vector<std::u16string> classNames(const Movie& movie) {
    std::vector<std::u16string> names;
    for (const auto& tag : movie.tags) {
        const auto* abc = std::get_if<DoAbc>(&tag);
        if (!abc) continue;
        const AbcFile code = AbcFile::read(abc->abc);
        for (size_t i = 0; i < code.instances.size(); ++i) {
            names.push_back(code.className(i));
            code.baseName(i);  // every base resolves to a name
        }
    }
    return names;
}

}  // namespace

TEST(Corpus, EveryFileIsReadOrRejectedClearly) {
    const auto dir = testsupport::corpusDir() / "swf";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no movie corpus at " << dir;
    size_t movies = 0, withCode = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const auto bytes = readFile(entry.path());
        const auto name = entry.path().filename().string();
        SCOPED_TRACE(name);
        if (name.starts_with("not_a_movie")) {
            try {
                MovieReader::read(bytes);
                ADD_FAILURE() << "read a file that is no movie";
            } catch (const FormatError& e) {
                EXPECT_NE(e.message().find(u"not a movie"), std::u16string::npos) << flash::toUtf8(e.message());
            }
            continue;
        }
        try {
            const Movie movie = MovieReader::read(bytes);
            ++movies;
            const auto names = classNames(movie);
            if (!names.empty()) ++withCode;
            // A code movie's document class (symbol 0) is one of the classes its code defines.
            if (const auto* symbols = movie.find<SymbolClass>()) {
                for (const auto& s : symbols->symbols) {
                    if (s.id != 0) continue;
                    EXPECT_NE(std::find(names.begin(), names.end(), s.name), names.end()) << flash::toUtf8(s.name);
                }
            }
            // What was read writes back and reads again to the same records.
            Movie plain = movie;
            plain.header.form = Form::Uncompressed;
            const Movie again = MovieReader::read(MovieWriter::write(plain));
            EXPECT_EQ(again.tags, movie.tags);
            EXPECT_EQ(again.header.frameSize, movie.header.frameSize);
            EXPECT_EQ(again.header.frameCount, movie.header.frameCount);
        } catch (const FormatError& e) {
            ADD_FAILURE() << flash::toUtf8(e.message());
        }
    }
    EXPECT_GT(movies, 0u);
    EXPECT_GT(withCode, 0u);
}
