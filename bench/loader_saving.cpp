// The game's local file store: files written per second by the per-frame save loop (small files
// and 1 MB ones), and a lookup while 200 files of 1 MB wait to be saved (the last queued one, which
// is copied out, and an address that is neither queued nor stored).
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
    flash::Player player;  // first: the file roots and the stores are the running player's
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
    flash::Player player;
    Storage storage;
    Storage::cachingRun();
    for (int i = 0; i < 200; ++i) LoaderSavingManager::cacheFile(address(i), filled(1 << 20, static_cast<uint8_t>(i)), u"m");
    const std::u16string wanted = queued ? address(199) : u"ui/pt/swf/absent.swf";
    for (auto _ : state) benchmark::DoNotOptimize(LoaderSavingManager::loadCachedFile(wanted, u"m"));
    state.SetLabel(queued ? "last queued (1 MB copied out)" : "not queued");
}
BENCHMARK(BM_LookupWith200QueuedFiles)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
