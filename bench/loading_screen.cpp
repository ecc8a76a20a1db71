// The big loading screen animating on a 1280 x 720 stage: each iteration is one rendered frame in
// which both bars move and the doctor button's fading shine plays (lineage A), and in lineage B
// the moles and the stick move as well. The "fps" counter is frames rendered per second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/display/Loader.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Stage.h"
#include "flash/events/Event.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/system/LoaderContext.h"
#include "flash/ui/InputDriver.h"
#include "flash/utils/ByteArray.h"
#include "loading/LoadingArt.h"
#include "loading/MaxLoading.h"
#include "standin/loading/LoadingDomain.h"

using loading::MaxLoading;

namespace {

constexpr double kFrameMs = 1000.0 / 30;

std::string movie(const std::string& name) {
    const std::string path = std::string(VANDREL_BINARY_DIR) + "/standin-movies/served/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("no movie " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A started preloader of one edition with the screen's modules loaded, on a stage that renders.
class Screen {
public:
    explicit Screen(edition::EditionId id) {
        edition::RunningPreloader::start(edition::Editions::get(id));
        player.setFrameRate(30);
        stage = flash::display::Stage::current();
        stage->setScaleMode(u"noScale");
        stage->attachSurface(1280, 720);
        domain = standin::loading::installLoadingDomain(stage);
        load(movie("mainloading.swf"), u"asset.loading.MainLoadingAsset");
        load(movie("18.png"), u"doctor.DoctorStyle");
    }
    ~Screen() {
        edition::RunningPreloader::start(edition::Editions::base());
        flash::system::ApplicationDomain::setCurrentDomain(nullptr);
    }
    void load(const std::string& bytes, const std::u16string& probe) { standin::loading::loadInto(player, domain, bytes, probe); }
    // The doctor frame opened and minimised: its button glows for the next 3000 ms.
    void glowDoctor(const std::shared_ptr<MaxLoading>& screen) {
        auto doctor = loading::LoadingArt::child<flash::display::DisplayObject>(screen->clip().get(), u"doctor");
        const auto box = doctor->getBounds(stage);
        input.tap(box->x + box->width / 2, box->y + box->height / 2);
        if (auto frame = screen->doctorFrame()) {
            auto min = flash::create<flash::events::Event>(u"min");
            frame->dispatchEvent(*min);
        }
    }

    flash::Player player;
    std::shared_ptr<flash::system::ApplicationDomain> domain;
    std::shared_ptr<flash::display::Stage> stage;
    flash::ui::InputDriver input;
};

void animate(benchmark::State& state, edition::EditionId id) {
    Screen s(id);
    MaxLoading::loadingSusliks = true;
    auto screen = MaxLoading::Instance();
    screen->addBgToMc(flash::Value(flash::newObject({{u"url", flash::Value(u"asset.loading.MainLoadingBg")}, {u"bg", flash::null}})));
    screen->show(s.stage);
    s.input.moveTo(640, 420);
    s.glowDoctor(screen);
    if (!screen->glowOf(false)) {
        state.SkipWithError("the doctor button does not glow");
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        screen->setProgress(frame % 120);
        screen->setItemLoaderInfo((frame % 37) / 36.0, flash::Value(u"2.png"));
        if (frame % 80 == 0) s.glowDoctor(screen);  // the shine keeps playing
        s.input.moveTo(500 + frame % 300, 300 + frame % 150);
        s.player.advance(kFrameMs);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    screen->hide();
}

void BM_BigLoadingScreenFrame(benchmark::State& state) {
    animate(state, edition::EditionId::PortugueseA);
}

void BM_BigLoadingScreenFrameWithMoles(benchmark::State& state) {
    animate(state, edition::EditionId::PortugueseB);
}

}  // namespace

BENCHMARK(BM_BigLoadingScreenFrame)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_BigLoadingScreenFrameWithMoles)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK_MAIN();
