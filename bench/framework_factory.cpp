// Building components from style names through the component factory: time per component, for
// batches of 10k built from a style with a two-level parent chain and a handful of attributes.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/xml/XML.h"

namespace {

// A control that draws its logical size, as the framework's buttons do.
class Tile : public com::jostrel::ui::core::Component {
public:
    uint32_t color = 0;

protected:
    // Runs the base update first, then redraws from _width, _height and color. The clear() drops
    // the previous rectangle, since drawing commands would otherwise pile up with each update.
    void onProppertiesUpdate() override {
        Component::onProppertiesUpdate();
        auto g = graphics();
        g->clear();
        g->beginFill(color);
        g->drawRect(0, 0, _width, _height);
        g->endFill();
    }
};
// Built during static initialisation, so the class name is registered before main runs. The styles
// below name it as their classname, and the color field is exposed under the name their color
// attribute uses.
const auto tileClass = flash::Registration<Tile>(u"bench.ui.Tile", u"com.jostrel.ui.core.Component", "preloader")
                           .field(u"color", &Tile::color);

constexpr int kBatch = 10000;

void BuildComponentsFromStyleNames(benchmark::State& state) {
    edition::RunningPreloader::start(edition::Editions::base());
    flash::Player player;
    auto domain = std::make_shared<flash::system::ApplicationDomain>();
    // Tile is registered under "preloader", so the domain is bound to that library before it
    // becomes the current one.
    domain->bind(flash::NativeLibrary::named("preloader"));
    flash::system::ApplicationDomain::setCurrentDomain(domain);
    auto factory = com::jostrel::ui::ComponentFactory::Instance();
    // The button style gives only its position and isFollowMouse; width 120 and height 36 stand in
    // base, two parentStyle steps up, and color in middle.
    factory->setup(flash::xml::XML::parse(
        u"<style name='bench'><components>"
        u"<component stylename='base' classname='bench.ui.Tile' width='120' height='36' tipGapV='4'/>"
        u"<component stylename='middle' classname='bench.ui.Tile' parentStyle='base' color='0x336699' tipDirctions='0,3'/>"
        u"<component stylename='button' classname='bench.ui.Tile' parentStyle='middle' x='10' y='20'"
        u" isFollowMouse='false' stylename='button'/>"
        u"</components></style>"));
    std::vector<std::shared_ptr<flash::Object>> built;
    built.reserve(kBatch);
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) built.push_back(factory->creat(u"button"));
        // Disposal and the release of the references stay off the clock. The unchecked cast holds
        // because all three styles name Tile, and clear() keeps the reserved capacity, so timed
        // push_backs never reallocate.
        state.PauseTiming();
        for (auto& c : built) std::static_pointer_cast<Tile>(c)->dispose();
        built.clear();
        state.ResumeTiming();
    }
    // Inverted rate, giving seconds per component: 10 iterations make 100000 components, so 0.5 s
    // reads as 5 microseconds.
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBatch, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    flash::system::ApplicationDomain::setCurrentDomain(nullptr);
    edition::RunningPreloader::start(edition::Editions::base());
}
BENCHMARK(BuildComponentsFromStyleNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
