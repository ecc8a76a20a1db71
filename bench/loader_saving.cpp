// The game's local file store: files written per second by the per-frame save loop (small files
// and 1 MB ones), a lookup while 200 files of 1 MB wait to be saved (the last queued one, which
// is copied out, and an address that is neither queued nor stored), and the heap that the store
// holds after saving 64 files of 1 MiB and after serving them in a later run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "com/jostrel/loader/LoaderSavingManager.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/filesystem/File.h"
#include "flash/net/SharedObject.h"
#include "flash/utils/ByteArray.h"

#include "HeapCount.h"

namespace {

using com::jostrel::loader::LoaderSavingManager;
using flash::net::SharedObject;

struct Storage {
    Storage() {
        dir = std::filesystem::temp_directory_path() / ("vandrel-bench-store-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        flash::filesystem::File::setStorageRoot(dir);
    }
    ~Storage() {
        SharedObject::forgetAll();
        std::filesystem::remove_all(dir);
    }
    // A run that finds an index and caches.
    static void cachingRun() {
        for (int i = 0; i < 2; ++i) {
            SharedObject::forgetAll();
            edition::RunningPreloader::start(edition::Editions::base());
            LoaderSavingManager::setup();
        }
    }
    std::filesystem::path dir;
};

std::shared_ptr<flash::utils::ByteArray> filled(size_t size, uint8_t seed) {
    flash::utils::Bytes b(size);
    for (size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(i * 31 + seed);
    return flash::utils::ByteArray::fromBytes(std::move(b));
}

std::u16string address(int i) {
    return u"ui/pt/swf/module" + flash::fromUtf8(std::to_string(i)) + u".swf";
}

void BM_StoreSavesFiles(benchmark::State& state) {
    const auto size = static_cast<size_t>(state.range(0));
    constexpr int kFiles = 50;
    flash::Player player;  // the storage root belongs to the player
    Storage storage;
    const auto bytes = filled(size, 7);
    int64_t saved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(SharedObject::folder()->path());
        Storage::cachingRun();
        for (int i = 0; i < kFiles; ++i) LoaderSavingManager::cacheFile(address(i), bytes, u"m");
        LoaderSavingManager::saveFilesToLocal();
        state.ResumeTiming();
        while (LoaderSavingManager::hasFileToSave()) player.runFrame();
        saved += kFiles;
    }
    state.SetItemsProcessed(saved);
    state.counters["files/s"] = benchmark::Counter(static_cast<double>(saved), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoreSavesFiles)->Arg(16 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LookupWith200QueuedFiles(benchmark::State& state) {
    const bool queued = state.range(0) != 0;
    flash::Player player;  // the storage root belongs to the player
    Storage storage;
    Storage::cachingRun();
    for (int i = 0; i < 200; ++i) LoaderSavingManager::cacheFile(address(i), filled(1 << 20, static_cast<uint8_t>(i)), u"m");
    const std::u16string wanted = queued ? address(199) : u"ui/pt/swf/absent.swf";
    for (auto _ : state) benchmark::DoNotOptimize(LoaderSavingManager::loadCachedFile(wanted, u"m"));
    state.SetLabel(queued ? "last queued (1 MB copied out)" : "not queued");
}
BENCHMARK(BM_LookupWith200QueuedFiles)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Files arrive one by one, as downloads do, and each is saved before the next; a later run serves
// them all, and the consumer lets each go. The counters are MiB over what was live before each
// phase: what the store still holds after it ("held") and the most it held at once ("peak").
void BM_StoreHeldHeap(benchmark::State& state) {
    constexpr int kFiles = 64;
    constexpr size_t kSize = 1 << 20;
    constexpr double kMiB = 1 << 20;
    flash::Player player;  // the storage root belongs to the player
    Storage storage;
    const auto bytes = filled(kSize, 3);
    for (auto _ : state) {
        std::filesystem::remove_all(SharedObject::folder()->path());
        Storage::cachingRun();
        const int64_t beforeSave = bench::restartPeak();
        for (int i = 0; i < kFiles; ++i) {
            LoaderSavingManager::cacheFile(address(i), bytes, u"m");
            LoaderSavingManager::saveFilesToLocal();
            while (LoaderSavingManager::hasFileToSave()) player.runFrame();
        }
        const double heldAfterSave = double(bench::liveHeap - beforeSave) / kMiB;
        const double peakSave = double(bench::peakHeap - beforeSave) / kMiB;
        // A later run: what the first held in memory is forgotten, the files on disk stay.
        SharedObject::forgetAll();
        edition::RunningPreloader::start(edition::Editions::base());
        LoaderSavingManager::setup();
        const int64_t beforeServe = bench::restartPeak();
        for (int i = 0; i < kFiles; ++i) {
            auto served = LoaderSavingManager::loadCachedFile(address(i), u"m");
            if (!served || served->length() != kSize) state.SkipWithError("a saved file was not served");
        }
        state.counters["saved_MiB"] = double(kFiles) * kSize / kMiB;
        state.counters["held_after_save_MiB"] = heldAfterSave;
        state.counters["peak_save_MiB"] = peakSave;
        state.counters["held_after_serve_MiB"] = double(bench::liveHeap - beforeServe) / kMiB;
        state.counters["peak_serve_MiB"] = double(bench::peakHeap - beforeServe) / kMiB;
    }
}
BENCHMARK(BM_StoreHeldHeap)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
