// The movie patch on a 5 MB CWS movie, each row timed in turn with its baseline in one run: a cold
// patch and a clean movie against the bare libdeflate inflate of the same body, a movie seen before
// against a copy of its bytes (memory speed), the signature and the pattern scan against a copy.
// "ratio" is ours over the baseline; "peak" is the most memory the call held at once, over the body.
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

#include "flash/core/Player.h"
#include "flash/filesystem/File.h"
#include "flash/utils/ByteArray.h"
#include "flash/utils/Compression.h"
#include "host/CacheFiles.h"
#include "host/MoviePatcher.h"
#include "host/NameScan.h"
#include "host/SwfFixer.h"

#include "HeapCount.h"

namespace {

using flash::utils::Bytes;
using Clock = std::chrono::steady_clock;

constexpr size_t kBody = 5 << 20;

// A movie body that compresses like real ones; with `named`, the loader's name in its code now and then
// (in one word of six, far more often than in a real movie), or with `sparse` once in 64 KiB.
Bytes cws(bool named, bool sparse = false) {
    const char* words[] = {"shape ", "frame ", named && !sparse ? "\x09loadBytes" : "\x09loadBitmap", "bitmap ", "\x04text", "sprite "};
    std::mt19937 rng(7);
    Bytes body;
    body.reserve(kBody);
    const char* name = "\x09loadBytes";
    while (body.size() < kBody) {
        const bool nameHere = sparse && body.size() % 65536 < 48 && body.size() > 64;
        const char* w = nameHere ? name : words[rng() % 6];
        while (*w && body.size() < kBody) body.push_back(static_cast<uint8_t>(*w++));
        if (body.size() < kBody) body.push_back(static_cast<uint8_t>(rng()));
    }
    Bytes out = {'C', 'W', 'S', 10};
    const uint32_t length = static_cast<uint32_t>(body.size() + 8);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
    const Bytes z = flash::utils::deflate(body, flash::utils::Wrapper::Zlib);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

const Bytes& namedMovie() {
    static const Bytes m = cws(true);
    return m;
}
const Bytes& sparseMovie() {
    static const Bytes m = cws(true, true);
    return m;
}
const Bytes& cleanMovie() {
    static const Bytes m = cws(false);
    return m;
}

struct Setup {
    Setup() {
        dir = std::filesystem::temp_directory_path() / ("vandrel-bench-fix-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        flash::filesystem::File::setStorageRoot(dir);
    }
    ~Setup() { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    flash::Player player;
    std::shared_ptr<host::SwfFixer> run = std::make_shared<host::SwfFixer>();
};

Setup& setup() {
    static Setup s;
    return s;
}

host::SwfFixer& fixer() { return *setup().run; }
// A new run of the app: its memory forgotten, the store on disk kept.
void newRun() { setup().run = std::make_shared<host::SwfFixer>(); }

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

// The baseline of every cold row: libdeflate straight into a buffer of the body's exact size.
double bareInflate(const Bytes& m) {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    const auto start = Clock::now();
    Bytes body(kBody);
    size_t produced = 0;
    const auto rc = libdeflate_zlib_decompress(d, m.data() + 8, m.size() - 8, body.data(), body.size(), &produced);
    const auto end = Clock::now();
    libdeflate_free_decompressor(d);
    if (rc != LIBDEFLATE_SUCCESS || produced != kBody) std::abort();
    benchmark::DoNotOptimize(body.data());
    return seconds(start, end);
}

// The baseline of the rows that must run at memory speed: one copy of `size` bytes.
double copyOf(const Bytes& source) {
    const auto start = Clock::now();
    Bytes copy(source);
    const auto end = Clock::now();
    benchmark::DoNotOptimize(copy.data());
    return seconds(start, end);
}

void settle() { setup().player.runUntil([] { return host::CacheFiles::writesInFlight() == 0; }, 10000); }

struct Timed {
    double seconds;
    double peakOverBody;
};

// One call of the patch; the input is made before the clock starts.
Timed fixOnce(const Bytes& movie, bool expectPatched) {
    auto input = flash::utils::ByteArray::fromBytes(movie);
    const int64_t before = bench::restartPeak();
    const auto start = Clock::now();
    auto out = fixer().fix(input);
    const auto end = Clock::now();
    const double peak = double(bench::peakHeap - before) / double(kBody);
    if ((out != input) != expectPatched) std::abort();
    out.reset();
    settle();
    return {seconds(start, end), peak};
}

template <class Ours, class Base>
void sideBySide(benchmark::State& state, Ours ours, Base base) {
    double a = 0, b = 0, peak = 0;
    for (auto _ : state) {
        const Timed t = ours();
        const double bare = base();
        a += t.seconds;
        b += bare;
        peak = std::max(peak, t.peakOverBody);
        state.SetIterationTime(t.seconds + bare);
    }
    state.counters["ratio"] = a / b;
    state.counters["peak"] = peak;
    state.counters["ms"] = 1000 * a / double(state.iterations());
}

void BM_BareInflate(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(bareInflate(namedMovie()));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBody));
}

// A movie never seen: signature, inflate, scan, output and the store's write.
void BM_PatchColdVsBareInflate(benchmark::State& state) {
    setup();
    sideBySide(
        state,
        [] {
            fixer().clearCache();
            newRun();
            return fixOnce(namedMovie(), true);
        },
        [] { return bareInflate(namedMovie()); });
}

// The same with the name as seldom as in real movies.
void BM_PatchColdSparseVsBareInflate(benchmark::State& state) {
    setup();
    sideBySide(
        state,
        [] {
            fixer().clearCache();
            newRun();
            return fixOnce(sparseMovie(), true);
        },
        [] { return bareInflate(sparseMovie()); });
}

// A movie without the name, never seen: it must be inflated and scanned once.
void BM_CleanColdVsBareInflate(benchmark::State& state) {
    setup();
    sideBySide(
        state,
        [] {
            fixer().clearCache();
            newRun();
            return fixOnce(cleanMovie(), false);
        },
        [] { return bareInflate(cleanMovie()); });
}

// The patched movie again: from its signature and the stored copy, against a copy of the output.
void BM_PatchSeenVsCopy(benchmark::State& state) {
    setup();
    fixer().clearCache();
    fixOnce(namedMovie(), true);
    static const Bytes output(kBody + 8, 1);
    sideBySide(state, [] { return fixOnce(namedMovie(), true); }, [] { return copyOf(output); });
}

// The clean movie again, in the same run and in a new one: against a copy of its bytes.
void BM_CleanSeenVsCopy(benchmark::State& state) {
    setup();
    fixer().clearCache();
    fixOnce(cleanMovie(), false);
    sideBySide(state, [] { return fixOnce(cleanMovie(), false); }, [] { return copyOf(cleanMovie()); });
}
void BM_CleanSeenNewRunVsCopy(benchmark::State& state) {
    setup();
    fixer().clearCache();
    fixOnce(cleanMovie(), false);
    sideBySide(
        state,
        [] {
            newRun();
            return fixOnce(cleanMovie(), false);
        },
        [] { return copyOf(cleanMovie()); });
}

// The signature of the received bytes, against a copy of them.
void BM_SignatureVsCopy(benchmark::State& state) {
    static const Bytes received(kBody, 0x5A);
    sideBySide(
        state,
        [] {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(host::MoviePatcher::signature(received));
            return Timed{seconds(start, Clock::now()), 0};
        },
        [] { return copyOf(received); });
}

// The name scan over an unpacked body (the dense one, restored before each pass), against a copy of
// it: with the lanes this processor offers, and with the sixteen-byte lanes of every processor.
template <size_t (*scan)(std::span<uint8_t>)>
void scanVsCopy(benchmark::State& state) {
    static const Bytes unpacked = flash::utils::inflate(std::span(namedMovie()).subspan(8), flash::utils::Wrapper::Zlib);
    static Bytes body;
    sideBySide(
        state,
        [] {
            body = unpacked;
            const auto start = Clock::now();
            benchmark::DoNotOptimize(scan(body));
            return Timed{seconds(start, Clock::now()), 0};
        },
        [] { return copyOf(unpacked); });
}
void BM_ScanVsCopy(benchmark::State& state) { scanVsCopy<host::NameScan::patch>(state); }
void BM_ScanNarrowVsCopy(benchmark::State& state) { scanVsCopy<host::NameScan::patchNarrow>(state); }

}  // namespace

BENCHMARK(BM_BareInflate)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatchColdVsBareInflate)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatchColdSparseVsBareInflate)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanColdVsBareInflate)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PatchSeenVsCopy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanSeenVsCopy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanSeenNewRunVsCopy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignatureVsCopy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanVsCopy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanNarrowVsCopy)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
