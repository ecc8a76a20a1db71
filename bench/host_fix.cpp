// The movie patch on a 5 MB CWS movie, cold and from the stored copy, next to the bare inflate of
// the same bytes; the ratios say what the patch costs beyond the inflate it cannot avoid.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "flash/core/Player.h"
#include "flash/filesystem/File.h"
#include "flash/utils/ByteArray.h"
#include "flash/utils/Compression.h"
#include "flash/utils/MemoryLimits.h"
#include "host/CacheFiles.h"
#include "host/SwfFixer.h"

namespace {

using flash::utils::Bytes;

constexpr size_t kBody = 5 << 20;

// A movie body that compresses like real ones, with the loader's name in its code now and then.
const Bytes& cwsMovie() {
    static const Bytes movie = [] {
        const char* words[] = {"shape ", "frame ", "\x09loadBytes", "bitmap ", "\x04text", "sprite "};
        std::mt19937 rng(7);
        Bytes body;
        body.reserve(kBody);
        while (body.size() < kBody) {
            const char* w = words[rng() % 6];
            while (*w && body.size() < kBody) body.push_back(static_cast<uint8_t>(*w++));
            body.push_back(static_cast<uint8_t>(rng()));
        }
        Bytes out = {'C', 'W', 'S', 10};
        const uint32_t length = static_cast<uint32_t>(body.size() + 8);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (8 * i)));
        const Bytes z = flash::utils::deflate(body, flash::utils::Wrapper::Zlib);
        out.insert(out.end(), z.begin(), z.end());
        return out;
    }();
    return movie;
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
};

Setup& setup() {
    static Setup s;
    return s;
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

double inflateOnly() {
    const Bytes& m = cwsMovie();
    const auto start = std::chrono::steady_clock::now();
    const Bytes body = flash::utils::inflate(std::span(m).subspan(8), flash::utils::Wrapper::Zlib,
                                             flash::utils::MemoryLimits::MOVIE_BODY);
    const auto end = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(body.data());
    return seconds(start, end);
}

// With the store emptied first: signature, inflate, scan, output and the queued store write.
double fixCold() {
    host::SwfFixer::clearCache();
    auto input = flash::utils::ByteArray::fromBytes(cwsMovie());
    const auto start = std::chrono::steady_clock::now();
    auto out = host::SwfFixer::fix(input);
    const auto end = std::chrono::steady_clock::now();
    if (out == input) std::abort();
    setup().player.runUntil([] { return host::CacheFiles::writesInFlight() == 0; }, 10000);
    return seconds(start, end);
}

// The stored copy is there: signature and one file read.
double fixStored() {
    auto input = flash::utils::ByteArray::fromBytes(cwsMovie());
    const auto start = std::chrono::steady_clock::now();
    auto out = host::SwfFixer::fix(input);
    const auto end = std::chrono::steady_clock::now();
    if (out == input) std::abort();
    return seconds(start, end);
}

void BM_InflateOnly(benchmark::State& state) {
    setup();
    for (auto _ : state) state.SetIterationTime(inflateOnly());
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBody));
}

void BM_FixColdRatio(benchmark::State& state) {
    setup();
    double fix = 0, bare = 0;
    for (auto _ : state) {
        const double a = fixCold();
        const double b = inflateOnly();
        fix += a;
        bare += b;
        state.SetIterationTime(a + b);
    }
    state.counters["ratio"] = fix / bare;
}

void BM_FixFromStoreRatio(benchmark::State& state) {
    setup();
    fixCold();  // leaves the stored copy
    double fix = 0, bare = 0;
    for (auto _ : state) {
        const double a = fixStored();
        const double b = inflateOnly();
        fix += a;
        bare += b;
        state.SetIterationTime(a + b);
    }
    state.counters["ratio"] = fix / bare;
}

}  // namespace

BENCHMARK(BM_InflateOnly)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixColdRatio)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixFromStoreRatio)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
