// The word filter on chat lines: time per line for batches of 10k lines of 200 units, against 5000
// listed words (4500 chat words and 500 name words), for the one-scan filter and, next to it, the
// word-by-word search that it replaces.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "../tests/preloader/manager/NaiveWordFilter.h"
#include "com/jostrel/loader/FilterWordAnalyzer.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Math.h"
#include "manager/FilterWordManager.h"

namespace {

constexpr int kLines = 10000;
constexpr size_t kLineUnits = 200;
constexpr int kChatWords = 4500;
constexpr int kNameWords = 500;

struct Corpus {
    std::vector<std::u16string> chat, names, lines;
};

std::u16string randomWord(std::mt19937& rng, size_t least, size_t most) {
    std::u16string w(std::uniform_int_distribution<size_t>(least, most)(rng), u'a');
    for (auto& u : w) u = static_cast<char16_t>(u'a' + std::uniform_int_distribution<int>(0, 25)(rng));
    return w;
}

// Chat-like lines: words of ordinary letters and blanks, one line in five holding a listed word.
const Corpus& corpus() {
    // Built on the first call and shared by both benchmarks, so they filter the same lines against
    // the same words. The fixed seed repeats the data from run to run; the draws come in sequence
    // from one generator, so changing a count or length range shifts what follows.
    static const Corpus c = [] {
        Corpus out;
        std::mt19937 rng(515);
        for (int i = 0; i < kChatWords; ++i) out.chat.push_back(randomWord(rng, 4, 9));
        for (int i = 0; i < kNameWords; ++i) out.names.push_back(randomWord(rng, 4, 9));
        for (int i = 0; i < kLines; ++i) {
            std::u16string line;
            while (line.size() < kLineUnits) line += randomWord(rng, 1, 7) + u" ";
            // The loop can overshoot by up to seven units (a word of seven and its blank added at
            // 199), so the line is cut to exactly 200, perhaps inside a word.
            line.resize(kLineUnits);
            if (i % 5 == 0) {
                const auto& word = out.chat[std::uniform_int_distribution<size_t>(0, out.chat.size() - 1)(rng)];
                // The start is at most 190 and a word at most 9 units long, so it ends by 199,
                // inside the line. Replacing as many units as the word has keeps the length at
                // 200.
                line.replace(std::uniform_int_distribution<size_t>(1, kLineUnits - 10)(rng), word.size(), word);
            }
            out.lines.push_back(line);
        }
        return out;
    }();
    return c;
}

std::u16string joined(const std::vector<std::u16string>& words) {
    std::u16string line;
    for (const auto& w : words) line += w + u"|";
    return line;
}

void setUpFilter() {
    edition::RunningPreloader::start(edition::Editions::base());
    auto analyzer = flash::create<com::jostrel::loader::FilterWordAnalyzer>();
    // Names go on the second line of the text and chat words on the third, after the leading line
    // break; the word-by-word benchmark gets the same two lists as fields.
    analyzer->analyze(flash::Value(u"\n" + joined(corpus().names) + u"\n" + joined(corpus().chat)));
    manager::FilterWordManager::setup(analyzer);
}

void report(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations());
    // The rate is iterations per second, and inverting it gives seconds per line: 10000 lines in
    // 0.5 s are 20000 per second, so 0.00005.
    state.counters["per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void FilterChatLinesOneScan(benchmark::State& state) {
    setUpFilter();
    flash::Math::seedRandom(1);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(manager::FilterWordManager::filterWrod(corpus().lines[i]));
        i = (i + 1) % corpus().lines.size();
    }
    report(state);
    edition::RunningPreloader::start(edition::Editions::base());
}
// As many iterations as lines, with the index starting at 0, means every line is filtered once per
// run.
BENCHMARK(FilterChatLinesOneScan)->Unit(benchmark::kMicrosecond)->Iterations(kLines);

void FilterChatLinesWordByWord(benchmark::State& state) {
    naive_filter::Lists lists;
    lists.channelWords.assign(7, u"");
    lists.chatAndAgent = corpus().chat;
    lists.names = corpus().names;
    flash::Math::seedRandom(1);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(naive_filter::filterWrod(corpus().lines[i], lists));
        i = (i + 1) % corpus().lines.size();
    }
    report(state);
}
BENCHMARK(FilterChatLinesWordByWord)->Unit(benchmark::kMicrosecond)->Iterations(kLines);

}  // namespace

BENCHMARK_MAIN();
