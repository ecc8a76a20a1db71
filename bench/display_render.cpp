// Frames per second of a 1280 x 720 stage of 500 sprites, each with a label: plain, with a filter,
// masked, or blended over a ground of colour. The full redraw (the baseline) beside the kept surface,
// unchanged and with a tenth of the sprites moving.
#include <benchmark/benchmark.h>

#include <iterator>

#include "flash/core/Player.h"
#include "flash/display/Shape.h"
#include "flash/geom/Matrix.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/filters/DropShadowFilter.h"
#include "flash/filters/GlowFilter.h"
#include "flash/render/Renderer.h"
#include "flash/text/TextField.h"

using namespace flash;
using namespace flash::display;

namespace {

constexpr int kSprites = 500;

enum Scene : int64_t { Plain, Filtered, Masked, Blended };

// Each sprite shows through a disc of its own, a child that it carries.
void addMask(Sprite& s) {
    auto mask = create<Shape>();
    mask->graphics()->beginFill(0);
    mask->graphics()->drawCircle(28, 14, 16);
    s.addChild(mask);
    s.setMask(mask);
}

// A ground of colour across the stage, for the blend modes to combine with.
void addGround(Stage& stage) {
    auto ground = create<Shape>();
    auto box = create<geom::Matrix>();
    box->createGradientBox(1280, 720, 0.6);
    ground->graphics()->beginGradientFill(u"linear", {0xE08030, 0x3060A0, 0x40C060}, {1, 1, 1}, {0, 128, 255},
                                          box->affine());
    ground->graphics()->drawRect(0, 0, 1280, 720);
    stage.addChild(ground);
}

void buildScene(Stage& stage, Scene scene) {
    // Modes Cairo combines and the two composed by hand.
    static const BlendMode blends[] = {BlendMode::Multiply, BlendMode::Screen, BlendMode::Add,
                                       BlendMode::Overlay,  BlendMode::Subtract, BlendMode::Invert};
    if (scene == Blended) addGround(stage);
    for (int i = 0; i < kSprites; ++i) {
        auto s = create<Sprite>();
        auto g = s->graphics();
        g->lineStyle(1, 0xFFFFFF);
        g->beginFill(0x204060 + static_cast<uint32_t>(i * 37 % 0x9F) * 0x010101);
        g->drawRoundRect(0, 0, 56, 28, 8);
        g->endFill();
        auto label = create<text::TextField>();
        auto f = create<text::TextFormat>();
        f->font = u"DejaVu Sans";
        f->size = 11;
        f->color = 0xFFFFFF;
        label->setDefaultTextFormat(f);
        label->setAutoSize(u"left");
        label->setText(u"Item " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                       std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
        label->setX(4);
        label->setY(5);
        s->addChild(label);
        if (scene == Filtered) {
            if (i % 2)
                s->setFilters({create<filters::GlowFilter>(0xFFCC00, 0.8, 6, 6, 2, 1)});
            else
                s->setFilters({create<filters::DropShadowFilter>(3, 45, 0, 0.6, 4, 4)});
        }
        if (scene == Masked) addMask(*s);
        if (scene == Blended) s->setBlendMode(blends[i % std::size(blends)]);
        s->setX((i % 25) * 51);
        s->setY((i / 25) * 36);
        s->setRotation((i % 7) - 3);
        stage.addChild(s);
    }
}

std::shared_ptr<Stage> sceneStage(Scene scene) {
    auto stage = Stage::current();
    stage->setScaleMode(u"noScale");
    stage->setAlign(u"TL");
    stage->attachSurface(1280, 720);
    buildScene(*stage, scene);
    stage->renderNow();
    return stage;
}

// A different tenth of the sprites each frame steps a few pixels and back.
void moveATenth(Stage& stage, int64_t frame) {
    const double step = frame % 2 ? 3 : -3;
    const size_t first = stage.children().size() - kSprites;  // above the ground, when there is one
    for (int i = static_cast<int>(frame % 10); i < kSprites; i += 10) {
        const auto& s = stage.children()[first + static_cast<size_t>(i)];
        s->setX(s->x() + step);
        s->setY(s->y() + step / 3);
    }
}

// Frames of the scene, a tenth of the sprites moving in each when `moving`.
template <class Draw>
void frames(benchmark::State& state, bool moving, Draw draw) {
    Player player;
    auto stage = sceneStage(static_cast<Scene>(state.range(0)));
    int64_t frame = 0;
    for (auto _ : state) {
        if (moving) moveATenth(*stage, frame++);
        draw(*stage);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Every frame drawn from nothing, as before the surface was kept: the baseline.
void fullRedraw(benchmark::State& state) {
    frames(state, true, [](Stage& s) { render::Renderer::renderStage(s, *s.surface(), s.stageToSurface()); });
}

void keptUnchanged(benchmark::State& state) {
    frames(state, false, [](Stage& s) { s.renderNow(); });
}

void keptATenthMoving(benchmark::State& state) {
    frames(state, true, [](Stage& s) { s.renderNow(); });
}

// Scenes: 0 plain, 1 filtered, 2 masked, 3 blended.
void scenes(benchmark::internal::Benchmark* b) {
    b->ArgName("scene")->Arg(Plain)->Arg(Filtered)->Arg(Masked)->Arg(Blended)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(fullRedraw)->Apply(scenes);
BENCHMARK(keptUnchanged)->Apply(scenes);
BENCHMARK(keptATenthMoving)->Apply(scenes);
BENCHMARK_MAIN();
