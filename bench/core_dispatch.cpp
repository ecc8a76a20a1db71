// Event dispatch and property access by name: ns per operation.
#include <benchmark/benchmark.h>

#include <memory>

#include "flash/core/Registration.h"
#include "flash/events/EventDispatcher.h"

namespace {

// Measures what events and by-name property access cost on small test objects. One class counts
// the events it hears and names a parent, so that instances can be linked into a chain for
// bubbling; the other holds plain members that a registration exposes by name. Most benchmarks
// build their objects, names and values before the loop, leaving the operation and, for dispatch,
// the making of its event inside the timing. Parents and listener targets are held as raw
// pointers, so the vectors in each benchmark must keep them alive while it dispatches.
class Node : public flash::events::EventDispatcher {
public:
    explicit Node(Node* parent = nullptr) : parent_(parent) {}
    flash::events::EventDispatcher* eventParent() const override { return parent_; }
    int hits = 0;
    // Does as little as possible, so that the time measured is the dispatch and not the listener.
    void onEvent(flash::events::Event&) { ++hits; }

private:
    Node* parent_;
};

class Sample : public flash::Object {
public:
    int32_t count = 0;
    double ratio = 0;
    std::u16string label;
    double width() const { return width_; }
    void setWidth(double w) { width_ = w; }

private:
    double width_ = 0;
};

// Initialised before main runs, so the names are known by the time a benchmark uses them. The
// first three reach the member directly, while width goes through its getter and setter.
const auto sampleRegistration = flash::Registration<Sample>(u"bench.Sample", u"Object", "bench")
                                    .field(u"count", &Sample::count)
                                    .field(u"ratio", &Sample::ratio)
                                    .field(u"label", &Sample::label)
                                    .accessor(u"width", &Sample::width, &Sample::setWidth);

void DispatchToListeners(benchmark::State& state) {
    auto node = std::make_shared<Node>();
    // Owns the listener targets, which are registered by raw pointer; each listener has a target
    // of its own.
    std::vector<std::unique_ptr<Node>> owners;
    for (int i = 0; i < state.range(0); ++i) {
        owners.push_back(std::make_unique<Node>());
        node->addEventListener(u"change", owners.back().get(), &Node::onEvent);
    }
    const std::u16string type = u"change";
    for (auto _ : state) {
        flash::events::Event e(type);
        node->dispatchEvent(e);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DispatchToListeners)->Arg(1)->Arg(10);

void DispatchThroughParentChain(benchmark::State& state) {
    auto root = std::make_shared<Node>();
    std::vector<std::shared_ptr<Node>> chain{root};
    // Each node takes the previous one as parent, so an argument of 3 gives four nodes counting
    // the root, and the last is the deepest.
    for (int i = 0; i < state.range(0); ++i) chain.push_back(std::make_shared<Node>(chain.back().get()));
    for (auto& n : chain) n->addEventListener(u"click", n.get(), &Node::onEvent);
    const std::u16string type = u"click";
    for (auto _ : state) {
        // The second argument makes the event bubble; without it the ancestors' listeners would
        // not be reached from the deepest node.
        flash::events::Event e(type, true);
        chain.back()->dispatchEvent(e);
    }
    // Counts dispatches, not listener calls: with an argument of 3, one item covers four
    // listeners.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DispatchThroughParentChain)->Arg(3)->Arg(10);

void DispatchWithoutListeners(benchmark::State& state) {
    auto node = std::make_shared<Node>();
    // A listener for another type, so that the node is not simply empty when the dispatch looks
    // for its own type.
    node->addEventListener(u"other", node.get(), &Node::onEvent);
    const std::u16string type = u"change";
    for (auto _ : state) {
        flash::events::Event e(type);
        node->dispatchEvent(e);
    }
}
BENCHMARK(DispatchWithoutListeners);

// Ten ancestors, and nobody anywhere listens for the type (the count per type answers).
void DispatchThroughChainNobodyListens(benchmark::State& state) {
    auto root = std::make_shared<Node>();
    std::vector<std::shared_ptr<Node>> chain{root};
    for (int i = 0; i < 10; ++i) chain.push_back(std::make_shared<Node>(chain.back().get()));
    for (auto& n : chain) n->addEventListener(u"click", n.get(), &Node::onEvent);
    const std::u16string type = u"unheard";
    for (auto _ : state) {
        flash::events::Event e(type, true);
        chain.back()->dispatchEvent(e);
    }
}
BENCHMARK(DispatchThroughChainNobodyListens);

// What every dispatch row above pays for its event before any dispatching: the floor.
void MakeEventOnly(benchmark::State& state) {
    const std::u16string type = u"change";
    for (auto _ : state) {
        flash::events::Event e(type);
        benchmark::DoNotOptimize(&e);
    }
}
BENCHMARK(MakeEventOnly);

// n listeners added to one type: the time per add stays flat as n grows when adds are linear.
void AddListeners(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        auto node = std::make_shared<Node>();
        // The node is made and destroyed inside the timing too, which weighs more on the small
        // counts than on the large.
        for (size_t i = 0; i < n; ++i) node->addEventListener(u"change", [](flash::events::Event&) {});
        benchmark::DoNotOptimize(node.get());
    }
    // Counts single adds: 100 iterations of 1000 listeners are 100,000 items, which makes the
    // rates comparable across n.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(AddListeners)->Arg(10)->Arg(1000)->Arg(10000);

void SetFieldByNameFromText(benchmark::State& state) {
    auto s = flash::create<Sample>();
    // Text given to an int32_t field, so each assignment also pays for turning it into a number.
    const flash::Value text(u"-16");
    for (auto _ : state) s->setProperty(u"count", text);
    benchmark::DoNotOptimize(s->count);
}
BENCHMARK(SetFieldByNameFromText);

void SetAccessorByNameFromNumber(benchmark::State& state) {
    auto s = flash::create<Sample>();
    const flash::Value v(12.5);
    for (auto _ : state) s->setProperty(u"width", v);
}
BENCHMARK(SetAccessorByNameFromNumber);

void SetTextFieldByName(benchmark::State& state) {
    auto s = flash::create<Sample>();
    const flash::Value v(u"a label of some length");
    for (auto _ : state) s->setProperty(u"label", v);
}
BENCHMARK(SetTextFieldByName);

void SetDynamicPropertyByName(benchmark::State& state) {
    auto o = flash::newObject();
    // The last character is the index itself and keeps the names distinct when the letter repeats:
    // 0 and 26 both give "ka" but end in different units. None of them equals the name set below.
    for (int i = 0; i < state.range(0); ++i) o->setDynamic(u"k" + std::u16string(1, char16_t(u'a' + i % 26)) + char16_t(i), 0);
    const flash::Value v(1);
    // Only the first pass can add the property; later ones overwrite it, so the figure is that of
    // replacing a value beside 0 or 100 others.
    for (auto _ : state) o->setProperty(u"target", v);
}
BENCHMARK(SetDynamicPropertyByName)->Arg(0)->Arg(100);

void GetFieldByName(benchmark::State& state) {
    auto s = flash::create<Sample>();
    for (auto _ : state) benchmark::DoNotOptimize(s->getProperty(u"ratio"));
}
BENCHMARK(GetFieldByName);

}  // namespace

BENCHMARK_MAIN();
