// The download queue: the cost per request of queueing N requests while every fetcher is busy,
// of the whole road of N requests against a zero-latency stand-in (the host's cache answers every
// address; content follows 1 ms later on the virtual clock), and the HTTP requests that N
// requests of one url make against the stand-in server.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/loader/data/LoaderInfo.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/filesystem/File.h"
#include "flash/utils/ByteArray.h"
#include "gameserver/GameServer.h"
#include "gameserver/RequestLog.h"
#include "gameserver/ResourceSite.h"

namespace {

using com::jostrel::loader::LoaderManagerII;
using com::jostrel::loader::data::LoaderInfo;
using flash::Value;

// The host's cache stood in: every address is held, nothing is missing.
class ZeroLatencyHost {
public:
    ZeroLatencyHost()
        : loaderClass_(flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"flash.display.Loader")) {
        const auto content = flash::utils::ByteArray::fromText("content of a picture");
        loaderClass_->setPrototypeFunction(u"__cacheGet", [content](flash::Object&, std::span<const Value>) {
            return Value(content->clone());
        });
    }
    ~ZeroLatencyHost() { loaderClass_->removePrototypeFunction(u"__cacheGet"); }

private:
    std::shared_ptr<flash::ClassInfo> loaderClass_;
};

std::vector<Value> addresses(int64_t count, const std::string& prefix) {
    std::vector<Value> out;
    out.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        const std::string url = prefix + std::to_string(i) + ".png";
        out.push_back(Value(flash::fromUtf8(url)));
    }
    return out;
}

void startPreloader() {
    edition::RunningPreloader::start(edition::Editions::base());
    com::jostrel::ui::ComponentSetting::CLIENT_BASE = Value(u"http://h/");
}

// Priorities 1 to 8 in turn: the pick order is no plain arrival order, and nothing blocks.
int32_t priorityOf(int64_t i) {
    return static_cast<int32_t>(i % 8) + 1;
}

// N requests of as many urls; only the queueing is timed, or the whole road to the last completion.
void queueRequests(benchmark::State& state, bool timeTheRoad) {
    const int64_t count = state.range(0);
    flash::Player player;
    ZeroLatencyHost host;
    const auto urls = addresses(count, "r/");
    int64_t done = 0;
    const auto complete = flash::makeFunction([&done](std::span<const Value>) {
        ++done;
        return Value();
    });
    for (auto _ : state) {
        state.PauseTiming();
        startPreloader();
        done = 0;
        auto queue = LoaderManagerII::instance();
        state.ResumeTiming();
        for (int64_t i = 0; i < count; ++i) queue->load(urls[static_cast<size_t>(i)], LoaderInfo::BYTE_LOADER, priorityOf(i), complete);
        if (!timeTheRoad) state.PauseTiming();
        while (done < count) player.advance(1);
        if (!timeTheRoad) state.ResumeTiming();
    }
    state.counters["time/request"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_QueueingWhileFetchersAreBusy(benchmark::State& state) {
    queueRequests(state, false);
}
BENCHMARK(BM_QueueingWhileFetchersAreBusy)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RoadOfQueuedRequests(benchmark::State& state) {
    queueRequests(state, true);
}
BENCHMARK(BM_RoadOfQueuedRequests)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HttpRequestsForOneUrl(benchmark::State& state) {
    const int64_t count = state.range(0);
    const auto storage = std::filesystem::temp_directory_path() / ("vandrel-bench-queue-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(storage);
    // The file roots are the running player's.
    flash::Player player;
    flash::filesystem::File::setStorageRoot(storage);
    gameserver::GameServer server{gameserver::ServerConfig{}};
    server.start();
    size_t http = 0;
    int round = 0;
    for (auto _ : state) {
        const std::string path = "/br/s1/same" + std::to_string(round++) + ".dat";
        server.resources().publish(path, "the same content for every request");
        edition::RunningPreloader::start(edition::Editions::base());
        com::jostrel::ui::ComponentSetting::CLIENT_BASE = Value(flash::fromUtf8(server.origin() + "/"));
        int64_t done = 0;
        const auto complete = flash::makeFunction([&done](std::span<const Value>) {
            ++done;
            return Value();
        });
        auto queue = LoaderManagerII::instance();
        for (int64_t i = 0; i < count; ++i) queue->load(Value(flash::fromUtf8(path.substr(1))), LoaderInfo::BYTE_LOADER, 8, complete);
        player.runUntil([&] { return done == count; }, 60000);
        http = server.requests().countOf(path);
    }
    server.stop();
    std::filesystem::remove_all(storage);
    state.counters["http_requests"] = static_cast<double>(http);
}
BENCHMARK(BM_HttpRequestsForOneUrl)->Arg(1)->Arg(2)->Arg(10)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
