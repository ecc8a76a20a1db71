// Cost of a dialog window of 50 controls (text and icon buttons, per-state text fields, images)
// built from the stand-in UI module's styles: building and rendering it, and one rendered frame in
// which a button changes its state.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/ui/controls/AbstractTextButton.h"
#include "com/jostrel/ui/controls/Frame.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Player.h"
#include "flash/display/Stage.h"
#include "flash/system/ApplicationDomain.h"
#include "flash/xml/XML.h"
#include "standin/art/DialogModule.h"

using com::jostrel::ui::ComponentFactory;
using com::jostrel::ui::LayerManager;
using com::jostrel::ui::controls::AbstractTextButton;
using com::jostrel::ui::controls::BaseButton;
using com::jostrel::ui::controls::Frame;

namespace {

constexpr int kControls = 50;
constexpr int kColumns = 10;

// A started preloader on a 1000 by 600 stage that renders, with the stand-in UI module's styles.
class Screen {
public:
    Screen() {
        edition::RunningPreloader::start(edition::Editions::base());
        stage = flash::display::Stage::current();
        stage->setScaleMode(u"noScale");
        stage->attachSurface(1000, 600);
        standin::art::installDialogModule(stage);
        ComponentFactory::Instance()->setup(flash::xml::XML::parse(
            u"<style name='bench'><components>"
            u"<component stylename='bench.window' parentStyle='dialog.window' classname='com.jostrel.ui.controls.Frame'"
            u" width='840' height='330' escEnable='false' enterEnable='false'/>"
            u"<component stylename='bench.star' classname='com.jostrel.ui.image.Image' resourceLink='standin.art.StarIcon'"
            u" filterString='core.DefaultFilter'/>"
            u"</components></style>"));
    }
    ~Screen() {
        edition::RunningPreloader::start(edition::Editions::base());
        flash::system::ApplicationDomain::setCurrentDomain(nullptr);
    }

    flash::Player player;
    std::shared_ptr<flash::display::Stage> stage;
};

// Ten columns of five kinds: text buttons, icon buttons, messages in both looks, images.
std::shared_ptr<Frame> buildWindow() {
    auto factory = ComponentFactory::Instance();
    auto window = std::dynamic_pointer_cast<Frame>(factory->creat(u"bench.window"));
    for (int i = 0; i < kControls; ++i) {
        std::shared_ptr<flash::Object> made;
        const std::u16string number = std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                                      std::u16string(1, static_cast<char16_t>(u'0' + i / 26));
        switch (i % 5) {
        case 0:
        case 1: {
            auto button = std::dynamic_pointer_cast<AbstractTextButton>(factory->creat(u"dialog.okButton"));
            button->setText(number);
            made = button;
            break;
        }
        case 2: made = factory->creat(u"dialog.iconButton"); break;
        case 3: {
            auto field = std::dynamic_pointer_cast<com::jostrel::ui::text::FilterFrameText>(factory->creat(u"dialog.message"));
            field->setWidth(72);
            field->setText(u"Mensagem " + number);
            field->setFrame(1 + i % 2);
            made = field;
            break;
        }
        default: made = factory->creat(u"bench.star"); break;
        }
        auto display = std::dynamic_pointer_cast<flash::display::DisplayObject>(made);
        display->setX((i % kColumns) * 79);
        display->setY((i / kColumns) * 50);
        window->addToContent(display);
    }
    return window;
}

// Per window: the window and its 50 controls built from their styles, shown, rendered once, disposed.
void BM_WindowOf50ControlsBuiltAndRendered(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        auto window = buildWindow();
        LayerManager::Instance()->addToLayer(window, LayerManager::GAME_TOP_LAYER, true);
        window->setAlpha(1);
        screen.stage->renderNow();
        window->dispose();
    }
    state.counters["per_window"] =
        benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WindowOf50ControlsBuiltAndRendered)->Unit(benchmark::kMillisecond);

// Per frame of a shown window: one button goes to its next state, then the stage is rendered.
void BM_WindowOf50ControlsFrame(benchmark::State& state) {
    Screen screen;
    auto window = buildWindow();
    LayerManager::Instance()->addToLayer(window, LayerManager::GAME_TOP_LAYER, true);
    window->setAlpha(1);
    auto button = std::dynamic_pointer_cast<BaseButton>(window->container()->getChildAt(0));
    int32_t frame = 1;
    for (auto _ : state) {
        frame = frame % 3 + 1;
        button->setFrame(frame);
        screen.stage->renderNow();
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    window->dispose();
}
BENCHMARK(BM_WindowOf50ControlsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
