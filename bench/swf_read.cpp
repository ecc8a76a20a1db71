// Reading the movie corpus: the whole read (header, tags, code names) against the bare unpacking
// of the same bytes, in bytes of input per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "flash/swf/AbcFile.h"
#include "flash/swf/FormatError.h"
#include "flash/swf/MovieReader.h"

using namespace flash::swf;

namespace {

std::filesystem::path corpus() {
    // The shared corpus lies beside the main checkout, or further up for a worktree.
    const std::filesystem::path configured = VANDREL_CORPUS_DIR;
    if (std::filesystem::is_directory(configured)) return configured / "swf";
    // The walk starts two levels above the configured path and climbs until an ancestor holds
    // shared/corpus. With /w/tree/shared/corpus configured, it tries /w/tree, then /w, then the
    // root. Normalizing first matters because parent_path only cuts off the last name, even when
    // that name is "..".
    for (auto dir = configured.lexically_normal().parent_path().parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "shared" / "corpus")) return dir / "shared" / "corpus" / "swf";
        // The parent of the root is the root itself, so an absolute path never becomes empty;
        // without this break the loop would not end.
        if (dir == dir.parent_path()) break;
    }
    return configured / "swf";
}

const std::vector<std::vector<uint8_t>>& movies() {
    static const auto all = [] {
        std::vector<std::vector<uint8_t>> out;
        // With the error code passed, opening a missing directory gives an empty range instead of
        // an exception, and the list stays empty.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(corpus(), ec)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (MovieReader::looksLikeMovie(bytes)) out.push_back(std::move(bytes));
        }
        return out;
    }();
    return all;
}

// Counts the bytes as stored, before unpacking, so both benchmarks set the same input size against
// their times.
int64_t totalBytes() {
    int64_t n = 0;
    for (const auto& m : movies()) n += static_cast<int64_t>(m.size());
    return n;
}

void BM_UnpackCorpus(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& m : movies()) benchmark::DoNotOptimize(MovieReader::unpack(m));
    state.SetBytesProcessed(state.iterations() * totalBytes());
}

void BM_ReadCorpus(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& m : movies()) {
            const Movie movie = MovieReader::read(m);
            for (const auto& tag : movie.tags) {
                if (const auto* code = std::get_if<DoAbc>(&tag)) {
                    const AbcFile abc = AbcFile::read(code->abc);
                    // Names are looked up only for DoAbc tags, and each result is handed to
                    // DoNotOptimize so the compiler cannot drop the lookup.
                    for (size_t i = 0; i < abc.instances.size(); ++i) benchmark::DoNotOptimize(abc.className(i));
                }
            }
            benchmark::DoNotOptimize(movie);
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes());
}

}  // namespace

BENCHMARK(BM_UnpackCorpus);
BENCHMARK(BM_ReadCorpus);
BENCHMARK_MAIN();
