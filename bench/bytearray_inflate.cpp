// zlib inflate of a 10 MB buffer through ByteArray.uncompress against the bare library call.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>

#include "flash/core/Object.h"
#include "flash/utils/ByteArray.h"
#include "WordText.h"
#include "flash/utils/Compression.h"

namespace {

using flash::utils::Bytes;

// Times one unpacking of the same packed text through two routes and reports each alone and as a
// ratio. The text and its packed form are each built on first use and kept, so every run reads
// identical input. Each helper times its own unpack call and returns seconds, which the benchmarks
// hand over as manual time; a wrong size or a failed call aborts rather than yielding a figure.
constexpr size_t kSize = 10 << 20;

const Bytes& plain() {
    static const Bytes data = bench::wordText(kSize, 5, false);
    return data;
}

const Bytes& packed() {
    static const Bytes data = flash::utils::deflate(plain(), flash::utils::Wrapper::Zlib);
    return data;
}

double viaByteArray() {
    // Unpacking replaces the array's own contents, so each call needs a fresh packed array, made
    // before the clock starts.
    auto b = flash::utils::ByteArray::fromBytes(packed());
    const auto start = std::chrono::steady_clock::now();
    b->uncompress();
    const auto end = std::chrono::steady_clock::now();
    if (b->length() != kSize) std::abort();
    return std::chrono::duration<double>(end - start).count();
}

double viaZlib() {
    Bytes out(kSize);
    // Goes in as the room available and comes back as the bytes written, hence the check on it
    // after the call.
    uLongf size = out.size();
    const auto start = std::chrono::steady_clock::now();
    const int rc = ::uncompress(out.data(), &size, packed().data(), packed().size());
    const auto end = std::chrono::steady_clock::now();
    if (rc != Z_OK || size != kSize) std::abort();
    return std::chrono::duration<double>(end - start).count();
}

void BM_ByteArrayUncompress(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(viaByteArray());
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

// The bare call is given the exact output size, which ByteArray cannot know.
void BM_ZlibUncompress(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(viaZlib());
    state.SetBytesProcessed(int64_t(state.iterations()) * kSize);
}

// Both in turn, so that the ratio compares like with like on a busy machine.
void BM_UncompressRatio(benchmark::State& state) {
    double ours = 0, bare = 0;
    for (auto _ : state) {
        const double a = viaByteArray();
        const double b = viaZlib();
        ours += a;
        bare += b;
        state.SetIterationTime(a + b);
    }
    // A ratio of total times, not a mean of ratios: 30 ms against 20 ms gives 1.5, and above 1
    // ByteArray is the slower.
    state.counters["ratio"] = ours / bare;
}

}  // namespace

BENCHMARK(BM_ByteArrayUncompress)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibUncompress)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UncompressRatio)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
