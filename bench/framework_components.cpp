// Cost of the component base: making and disposing many components, style attributes set by name, and
// a button's outline hit area from a 20 by 20 bitmap background drawn at a large size.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "com/jostrel/utils/PNGHitAreaFactory.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/xml/XML.h"

using com::jostrel::ui::core::Component;
using com::jostrel::utils::ObjectUtils;

namespace {

// Per component: its creation (both phases) and its whole dispose chain.
void BM_CreateAndDisposeComponents(benchmark::State& state) {
    edition::RunningPreloader::start(edition::Editions::base());
    const auto count = static_cast<size_t>(state.range(0));
    std::vector<std::shared_ptr<Component>> made;
    made.reserve(count);
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) made.push_back(flash::create<Component>());
        for (auto& c : made) c->dispose();
        made.clear();
    }
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateAndDisposeComponents)->Arg(100000)->Unit(benchmark::kMillisecond);

// A style's attributes applied to a component inside one change batch, as the factory does.
void BM_StyleAttributesByName(benchmark::State& state) {
    edition::RunningPreloader::start(edition::Editions::base());
    auto target = flash::create<Component>();
    auto style = flash::xml::XML::parse(
        u"<s x=\"-16\" y=\"4\" width=\"120\" height=\"40\" tipDirctions=\"1,2,3\" tipGapV=\"5\" isFollowMouse=\"false\" "
        u"stylename=\"button\"/>");
    const double attributes = static_cast<double>(style->attributes().size());
    for (auto _ : state) {
        ObjectUtils::copyPorpertiesByXML(target, style);
        target->setWidth(0);  // so that the next round changes it again
    }
    state.counters["per_attribute"] =
        benchmark::Counter(attributes, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StyleAttributesByName);

// The hit area that a button draws from its bitmap, the bitmap stretched to the argument's size.
void BM_OutlineHitAreaOfAStretchedBitmap(benchmark::State& state) {
    flash::Player player;
    auto pixels = flash::create<flash::display::BitmapData>(20, 20, true, 0xFF336699u);
    auto bitmap = flash::create<flash::display::Bitmap>(pixels);
    bitmap->setWidth(static_cast<double>(state.range(0)));
    bitmap->setHeight(static_cast<double>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(com::jostrel::utils::PNGHitAreaFactory::drawHitArea(bitmap));
}
BENCHMARK(BM_OutlineHitAreaOfAStretchedBitmap)->Arg(20)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
