// Deleting every dynamic property of an object one by one, in insertion order and in reverse.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "flash/core/NumberText.h"
#include "flash/core/Object.h"

namespace {

// Times emptying an object of its dynamic properties from either end, to show whether the cost
// depends on the order. Both benchmarks share one body, and two sizes ten times apart reveal
// growth faster than linear.
std::vector<std::u16string> names(int64_t n) {
    std::vector<std::u16string> out;
    for (int64_t i = 0; i < n; ++i) out.push_back(u"key" + flash::intToString(i));
    return out;
}

void deleteAll(benchmark::State& state, bool reverse) {
    const auto keys = names(state.range(0));
    for (auto _ : state) {
        // Deleting uses the object up, so each iteration fills a new one with the clock stopped.
        state.PauseTiming();
        auto o = flash::newObject();
        for (const auto& k : keys) o->setDynamic(k, flash::Value(1));
        state.ResumeTiming();
        if (reverse)
            for (auto it = keys.rbegin(); it != keys.rend(); ++it) o->deleteProperty(*it);
        else
            for (const auto& k : keys) o->deleteProperty(k);
        benchmark::DoNotOptimize(o->dynamicProperties().size());
    }
    // One item is one deletion, so with linear cost the rate stays level from 2000 to 20000 keys.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void DeleteDynamicInOrder(benchmark::State& state) { deleteAll(state, false); }
void DeleteDynamicReversed(benchmark::State& state) { deleteAll(state, true); }

}  // namespace

BENCHMARK(DeleteDynamicInOrder)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(DeleteDynamicReversed)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
