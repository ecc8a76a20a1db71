// The runtime's unpacking of a 10:1 stream next to its baseline in one run: inflate without a known
// size (ByteArray.uncompress) and a movie body whose header gives the size, against libdeflate into
// the exact room; an LZMA movie body against liblzma into the exact room from a ready header.
// "ratio" is ours over the baseline.
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <lzma.h>

#include <chrono>
#include <cstdlib>

#include "WordText.h"
#include "flash/swf/MovieReader.h"
#include "flash/utils/ByteArray.h"
#include "flash/utils/Compression.h"

namespace {

using flash::utils::Bytes;
using Clock = std::chrono::steady_clock;

constexpr size_t kSize = 10 << 20;

// Text that packs about 9:1, beyond an 8:1 guess, like the game's tables and movie code.
const Bytes& plain() {
    static const Bytes data = bench::wordText(kSize, 40, true);
    return data;
}

const Bytes& zlibStream() {
    static const Bytes data = flash::utils::deflate(plain(), flash::utils::Wrapper::Zlib);
    return data;
}

Bytes movieHeader(char form, size_t body) {
    Bytes out = {static_cast<uint8_t>(form), 'W', 'S', 10};
    const uint32_t length = static_cast<uint32_t>(body + 8);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    return out;
}

const Bytes& cwsMovie() {
    static const Bytes m = [] {
        Bytes out = movieHeader('C', kSize);
        out.insert(out.end(), zlibStream().begin(), zlibStream().end());
        return out;
    }();
    return m;
}

// LZMA-alone bytes of the body (5 properties, 8 size, stream) and the ZWS movie made of them.
const Bytes& lzmaAlone() {
    static const Bytes a = flash::utils::lzmaEncodeAlone(plain(), 1);
    return a;
}
const Bytes& zwsMovie() {
    static const Bytes m = [] {
        Bytes out = movieHeader('Z', kSize);
        const uint32_t packed = static_cast<uint32_t>(lzmaAlone().size() - 13);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(packed >> (8 * i)));
        out.insert(out.end(), lzmaAlone().begin(), lzmaAlone().begin() + 5);
        out.insert(out.end(), lzmaAlone().begin() + 13, lzmaAlone().end());
        return out;
    }();
    return m;
}

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

template <class Fn>
double timed(Fn fn) {
    const auto start = Clock::now();
    const size_t produced = fn();
    const auto end = Clock::now();
    if (produced != kSize) std::abort();
    return seconds(start, end);
}

double exactRoomInflate() {
    return timed([] {
        libdeflate_decompressor* d = libdeflate_alloc_decompressor();
        Bytes out(kSize);
        size_t produced = 0;
        const auto rc = libdeflate_zlib_decompress(d, zlibStream().data(), zlibStream().size(), out.data(), out.size(), &produced);
        libdeflate_free_decompressor(d);
        benchmark::DoNotOptimize(out.data());
        return rc == LIBDEFLATE_SUCCESS ? produced : 0;
    });
}

double exactRoomLzma() {
    return timed([] {
        lzma_stream s = LZMA_STREAM_INIT;
        if (lzma_alone_decoder(&s, UINT64_MAX) != LZMA_OK) return size_t(0);
        Bytes out(kSize);
        s.next_in = lzmaAlone().data();
        s.avail_in = lzmaAlone().size();
        s.next_out = out.data();
        s.avail_out = out.size();
        const lzma_ret rc = lzma_code(&s, LZMA_FINISH);
        const size_t produced = s.total_out;
        lzma_end(&s);
        benchmark::DoNotOptimize(out.data());
        return rc == LZMA_STREAM_END ? produced : 0;
    });
}

template <class Ours, class Base>
void sideBySide(benchmark::State& state, Ours ours, Base base) {
    double a = 0, b = 0;
    for (auto _ : state) {
        const double x = ours();
        const double y = base();
        a += x;
        b += y;
        state.SetIterationTime(x + y);
    }
    state.counters["ratio"] = a / b;
    state.counters["ms"] = 1000 * a / double(state.iterations());
}

void BM_ExactRoomInflate(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(exactRoomInflate());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSize));
}

// No size known: ByteArray.uncompress under its 64 MiB cap.
void BM_UnknownSizeVsExactRoom(benchmark::State& state) {
    sideBySide(
        state,
        [] {
            auto b = flash::utils::ByteArray::fromBytes(zlibStream());
            return timed([&] {
                b->uncompress();
                return size_t(b->length());
            });
        },
        exactRoomInflate);
}

// The size from the movie header: the movie reader's unpacking of a CWS body.
void BM_MovieBodyVsExactRoom(benchmark::State& state) {
    sideBySide(
        state, [] { return timed([] { return flash::swf::MovieReader::unpack(cwsMovie()).bytes.size(); }); },
        exactRoomInflate);
}

// The size from the movie header, the properties apart from the stream: a ZWS body.
void BM_LzmaMovieBodyVsExactRoom(benchmark::State& state) {
    sideBySide(
        state, [] { return timed([] { return flash::swf::MovieReader::unpack(zwsMovie()).bytes.size(); }); },
        exactRoomLzma);
}

}  // namespace

BENCHMARK(BM_ExactRoomInflate)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnknownSizeVsExactRoom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieBodyVsExactRoom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzmaMovieBodyVsExactRoom)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
