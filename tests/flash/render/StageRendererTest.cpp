/*
 * Checks that a surface repainted only where something changed ends up equal, pixel for pixel, to
 * one drawn from nothing. Scene builds a crowded stage, Dice picks reproducible changes for
 * Scene::step(), and animate() applies a few per frame, lets the player render, and has
 * differences() redraw everything into a second bitmap and compare. The last two tests look at the
 * saving itself: what is left alone when nothing or little changes, and how often a filter runs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "flash/core/Player.h"
#include "flash/display/Bitmap.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/filters/BlurFilter.h"
#include "flash/filters/DropShadowFilter.h"
#include "flash/filters/GlowFilter.h"
#include "flash/render/PngCodec.h"
#include "flash/render/Renderer.h"
#include "flash/text/TextField.h"
#include "support/TestPaths.h"
#include "support/TestStage.h"

using namespace flash;
using namespace flash::display;

namespace {

// A small deterministic generator, so that a failing step can be replayed.
struct Dice {
    uint32_t state;
    // Multiplies and adds with wrap-around at 32 bits. The low 8 bits are dropped because in such
    // a generator they repeat after few steps, which leaves values of 24 bits.
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    // Gives 0 to n - 1; n must be above zero, since it is the divisor.
    int upTo(int n) { return static_cast<int>(next() % static_cast<uint32_t>(n)); }
    double between(double lo, double hi) { return lo + (hi - lo) * (next() % 10000) / 10000.0; }
};

// The two kinds differ in how far paint reaches beyond the path: the mitered triangle has a thick
// line with sharp corners that stick out, the round rectangle a thin one. The label is the first
// child, which addTile() relies on.
std::shared_ptr<Sprite> tile(uint32_t color, bool miter, const std::u16string& label) {
    auto s = create<Sprite>();
    auto g = s->graphics();
    g->lineStyle(miter ? 3 : 1, 0x202020, 1, false, u"normal", miter ? u"square" : u"round",
                 miter ? u"miter" : u"round", 6);
    g->beginFill(color);
    if (miter) {
        g->moveTo(0, 0);
        g->lineTo(40, 4);
        g->lineTo(2, 24);
        g->lineTo(0, 0);
    } else {
        g->drawRoundRect(0, 0, 40, 24, 8);
    }
    g->endFill();
    auto t = create<text::TextField>();
    auto f = create<text::TextFormat>();
    f->font = u"DejaVu Sans";
    f->size = 9;
    t->setDefaultTextFormat(f);
    t->setAutoSize(u"left");
    t->setText(label);
    t->setX(3);
    t->setY(4);
    s->addChild(t);
    return s;
}

std::shared_ptr<Shape> box(double w, double h, uint32_t color) {
    auto s = create<Shape>();
    s->graphics()->beginFill(color);
    s->graphics()->drawRect(0, 0, w, h);
    return s;
}

// Cells are 3 pixels square and the top left one has colour b, because (0 + 0) % 2 is 0. The
// bitmap is transparent, so a colour with partial alpha lets the stage show through.
std::shared_ptr<BitmapData> checker(int w, int h, uint32_t a, uint32_t b) {
    auto data = create<BitmapData>(w, h, true, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) data->setPixel32(x, y, ((x / 3 + y / 3) % 2) ? a : b);
    return data;
}

// Counts how often the filter runs (shared by the clones the display list keeps).
class CountingFilter : public filters::BitmapFilter {
public:
    explicit CountingFilter(std::shared_ptr<int> runs) : runs_(std::move(runs)) {}
    std::shared_ptr<filters::BitmapFilter> clone() const override { return create<CountingFilter>(runs_); }
    filters::FilterMargins margins() const override { return {2, 2, 2, 2}; }
    void apply(const render::PixelView&) const override { ++*runs_; }

private:
    std::shared_ptr<int> runs_;
};

// The scene of the animation and the changes each step makes to it.
class Scene {
public:
    // Children go on in stacking order. Objects that later steps change by name are kept in
    // members as well, so they stay alive when a step takes them off the stage.
    explicit Scene(Stage& stage) : stage_(stage) {
        stage.setColor(0xF0F0E8);
        for (int i = 0; i < 24; ++i) addTile(i);
        group_ = create<Sprite>();
        group_->setX(150), group_->setY(120);
        inner_ = box(30, 30, 0x3050C0);
        inner_->setFilters({create<filters::BlurFilter>(3, 3, 1)});
        group_->addChild(inner_);
        groupMask_ = box(50, 20, 0);  // the group's mask is its own child
        groupMask_->setY(10);
        group_->addChild(groupMask_);
        group_->addChild(box(20, 50, 0x60A040));
        group_->setMask(groupMask_);
        stage.addChild(group_);

        // Bitmaps 0 and 1 show the same pixels, so one setPixel32() has to repaint two places, one
        // of them scaled, turned and smoothed. Bitmap 2 starts with pixels of its own.
        sharedPixels_ = checker(18, 12, 0xFFCC3300, 0x80003399);
        for (int i = 0; i < 3; ++i) {
            auto b = create<Bitmap>(i == 2 ? checker(10, 10, 0xFF00AA00, 0xFF000000) : sharedPixels_);
            b->setX(20 + 60 * i), b->setY(180);
            if (i == 1) b->setScaleX(1.7), b->setRotation(12), b->setSmoothing(true);
            stage.addChild(b);
            bitmaps_.push_back(b);
        }
        geom::ColorAdjust tint;
        tint.rm = 0.4, tint.bo = 90;
        bitmaps_[0]->setColorAdjust(tint);

        // A mask that lives off the display list, inside a parent that moves.
        offListParent_ = create<Sprite>();
        offListMask_ = box(40, 40, 0);
        offListParent_->addChild(offListMask_);
        masked_ = tile(0xE0A000, false, u"masked");
        masked_->setX(240), masked_->setY(40);
        masked_->setMask(offListMask_);
        offListParent_->setX(230), offListParent_->setY(30);
        stage.addChild(masked_);

        // Clip layers as a timeline places them: a disc over depths 2 and 3, depth 4 above its range.
        clipped_ = create<Sprite>();
        clipped_->setX(180), clipped_->setY(110);
        clip_ = create<Shape>();
        clip_->graphics()->beginFill(0);
        clip_->graphics()->drawCircle(25, 25, 22);
        clip_->setClipDepth(3);
        clipped_->placeAtDepth(clip_, 1);
        clipped_->placeAtDepth(box(60, 20, 0xC03060), 2);
        clipped_->placeAtDepth(tile(0x30C060, false, u"clip"), 3);
        clipped_->placeAtDepth(box(10, 50, 0x303030), 4);
        stage.addChild(clipped_);

        // A layer in which one child erases and another keeps only where it is opaque.
        layer_ = tile(0x4080C0, true, u"layer");
        layer_->setX(100), layer_->setY(200);
        layer_->setBlendMode(BlendMode::Layer);
        eraser_ = box(12, 12, 0);
        eraser_->setBlendMode(BlendMode::Erase);
        layer_->addChild(eraser_);
        stage.addChild(layer_);

        field_ = create<text::TextField>();
        field_->setBackground(true);
        field_->setBorder(true);
        field_->setType(u"input");
        field_->setX(200), field_->setY(200);
        field_->setWidth(100), field_->setHeight(20);
        field_->setText(u"type here");
        stage.addChild(field_);
        stage.setFocus(field_);
    }

    // Makes one random change and returns its name, which animate() puts in the failure message.
    // The case numbers and the dice rolls inside each case are part of the replayed script: adding
    // or dropping a roll changes the whole animation after it.
    std::string step(Dice& d) {
        auto& kids = stage_.children();
        // Picks a direct child of the stage. Removal stops at ten children, so the list is never
        // empty.
        auto any = [&]() { return kids[static_cast<size_t>(d.upTo(static_cast<int>(kids.size())))]; };
        switch (d.upTo(29)) {
            case 0: {
                auto o = any();
                o->setX(o->x() + d.between(-9, 9)), o->setY(o->y() + d.between(-6, 6));
                return "move";
            }
            case 1: any()->setAlpha(d.upTo(4) == 0 ? 0 : d.between(0.2, 1)); return "alpha";
            case 2: any()->setVisible(d.upTo(3) != 0); return "visibility";
            case 3: {
                auto o = any();
                if (d.upTo(3) == 0) o->setFilters({});
                else if (d.upTo(2)) o->setFilters({create<filters::GlowFilter>(0xFF00FF, 0.7, 4, 4, 2, 1)});
                else o->setFilters({create<filters::DropShadowFilter>(3, 45, 0, 0.5, 3, 3)});
                return "filters";
            }
            case 4: {
                geom::ColorTransform c(d.between(0.3, 1), 1, d.between(0.5, 1), 1, d.upTo(80), 0, 0, 0);
                any()->setColorAdjust(c.adjust());
                return "colour";
            }
            // The parent isn't on the stage, but moving it moves the mask and so the visible part
            // of masked_.
            case 5: offListParent_->setX(offListParent_->x() + d.between(-5, 5)); return "mask parent moved";
            case 6: offListMask_->setScaleY(d.between(0.5, 1.5)); return "mask scaled";
            case 7: group_->setRotation(group_->rotation() + d.between(-20, 20)); return "group turned";
            case 8: groupMask_->setY(d.between(0, 30)); return "group mask moved";
            case 9: inner_->setX(d.between(-10, 20)); return "inside a layer";
            case 10: sharedPixels_->setPixel32(d.upTo(18), d.upTo(12), 0xFF000000 | d.next()); return "pixels";
            case 11:
                // The "pixels disposed" case may have disposed these pixels earlier, and they
                // aren't filled after that.
                if (!bitmaps_[2]->bitmapData()->disposed())
                    bitmaps_[2]->bitmapData()->fillRect(geom::Rect{0, 0, 5, 5}, 0xFF0000FF | d.next());
                return "fill";
            case 12: field_->setText(u"step " + std::u16string(1, char16_t(u'a' + d.upTo(26)))); return "text";
            case 13: field_->setSelection(d.upTo(6), d.upTo(6)); return "caret";
            case 14: addTile(d.upTo(1000)); return "child added";
            case 15:
                // The object taken off can be one held in a member; later steps go on changing it,
                // and none of that may show.
                if (kids.size() > 10) stage_.removeChild(any());
                return "child removed";
            case 16:
                stage_.setChildIndex(any(), d.upTo(static_cast<int>(kids.size())));
                return "stacking";
            case 17: {
                // Bitmaps and the text field aren't sprites and fall out here. group_ is left out
                // as well, so it has nothing but its children to draw.
                auto tileOf = std::dynamic_pointer_cast<Sprite>(any());
                if (!tileOf || tileOf == group_) return "redraw (none)";
                tileOf->graphics()->clear();
                tileOf->graphics()->beginFill(0x000000 | d.next());
                tileOf->graphics()->drawCircle(15, 12, d.between(4, 18));
                return "redraw";
            }
            case 18: {
                // Both cached as bitmaps: the mask's alpha counts.
                const bool alpha = d.upTo(2) != 0;
                masked_->setCacheAsBitmap(alpha);
                offListMask_->setCacheAsBitmap(alpha);
                offListMask_->setAlpha(d.between(0.3, 1));
                return "alpha mask";
            }
            case 19:
                // The mask moves to another object, and back.
                if (masked_->mask()) {
                    bitmaps_[1]->setMask(offListMask_);
                } else {
                    masked_->setMask(offListMask_);
                }
                return "mask handed over";
            case 20:
                bitmaps_[d.upTo(3)]->setBitmapData(d.upTo(2) ? sharedPixels_ : checker(8 + d.upTo(8), 8, 0xFF112233, 0x40FFFFFF));
                return "bitmap swapped";
            case 21:
                // The shared pixels are never disposed, since case 10 writes to them without
                // asking. Others are, one time in four.
                if (d.upTo(4) == 0 && bitmaps_[2]->bitmapData() != sharedPixels_) bitmaps_[2]->bitmapData()->dispose();
                return "pixels disposed";
            case 23: clip_->setX(d.between(-15, 25)), clip_->setScaleY(d.between(0.6, 1.3)); return "clip layer moved";
            // The range ends at depth 2, 3 or 4, so the members above it switch between clipped
            // and whole.
            case 24: clip_->setClipDepth(2 + d.upTo(3)); return "clip range";
            case 25: {
                auto member = clipped_->childAtDepth(2 + d.upTo(3));
                if (member) member->setX(d.between(-10, 30)), member->setAlpha(d.between(0.4, 1));
                return "clipped moved";
            }
            case 26:
                if (clip_->parent()) clipped_->removeChild(clip_);
                else clipped_->placeAtDepth(clip_, 1);
                return "clip layer gone or back";
            case 27: {
                static const BlendMode modes[] = {BlendMode::Normal,   BlendMode::Multiply, BlendMode::Screen,
                                                  BlendMode::Add,      BlendMode::Subtract, BlendMode::Invert,
                                                  BlendMode::Difference, BlendMode::Hardlight, BlendMode::Layer};
                any()->setBlendMode(modes[d.upTo(static_cast<int>(std::size(modes)))]);
                return "blend mode";
            }
            case 28:
                eraser_->setX(d.between(-5, 35)), eraser_->setY(d.between(-5, 20));
                eraser_->setBlendMode(d.upTo(2) ? BlendMode::Erase : BlendMode::Alpha);
                // One time in four the parent's own mode is set again, and with it may change
                // whether the eraser has a layer to act in.
                if (d.upTo(4) == 0) layer_->setBlendMode(d.upTo(2) ? BlendMode::Layer : BlendMode::Normal);
                return "erased in a layer";
            // Number 22 has no case of its own and lands here. A new text on a removed tile must
            // change nothing on the surface.
            default:
                labels_[static_cast<size_t>(d.upTo(static_cast<int>(labels_.size())))]->setText(
                    u"label " + std::u16string(1, char16_t(u'A' + d.upTo(26))));
                return "label";
        }
    }

private:
    // Everything about a tile follows from i, so a number gives the same tile each time. For i =
    // 7: 7 * 37 % 0x9F is 100, or 0x64, which makes the colour 0x84A4C4; it has a round outline,
    // the label Item H, position 54, 37, a turn of -3 degrees and a drop shadow. The remainder
    // stays below 0x9F, so blue reaches 0xFE at most and no channel carries into the next.
    void addTile(int i) {
        auto t = tile(0x204060 + static_cast<uint32_t>(i * 37 % 0x9F) * 0x010101, i % 5 == 0,
                      u"Item " + std::u16string(1, char16_t(u'A' + i % 26)));
        t->setX((i % 6) * 52 + 2), t->setY((i / 6 % 5) * 34 + 3);
        t->setRotation((i % 7) - 3);
        if (i % 4 == 1) t->setFilters({create<filters::GlowFilter>(0xFFCC00, 0.8, 6, 6, 2, 1)});
        if (i % 4 == 3) t->setFilters({create<filters::DropShadowFilter>(3, 45, 0, 0.6, 4, 4)});
        // The cast is unchecked and holds because the text field is the only child tile() adds.
        labels_.push_back(std::static_pointer_cast<text::TextField>(t->getChildAt(0)));
        stage_.addChild(t);
    }

    // Held by reference, so the stage has to outlive the scene.
    Stage& stage_;
    std::shared_ptr<Sprite> group_, masked_, offListParent_, clipped_, layer_;
    std::shared_ptr<Shape> inner_, groupMask_, offListMask_, clip_, eraser_;
    std::shared_ptr<BitmapData> sharedPixels_;
    std::vector<std::shared_ptr<Bitmap>> bitmaps_;
    std::shared_ptr<text::TextField> field_;
    std::vector<std::shared_ptr<text::TextField>> labels_;  // also of tiles taken off the stage
};

// Where the kept surface differs from a full redraw ("" when nowhere), saving both when it does.
std::string differences(Stage& stage, const std::string& name) {
    const auto& kept = stage.surface();
    auto full = create<BitmapData>(kept->width(), kept->height(), false, 0xFF000000);
    render::Renderer::renderStage(stage, *full, stage.stageToSurface());
    const auto a = kept->pixels(), b = full->pixels();
    int differing = 0;
    std::string first;
    // Each unequal pixel raises the count, but only the first finds it at 0 and records its place.
    // Equal pixels stop at the && and count nothing. The comparison has no tolerance.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.row(y)[x] != b.row(y)[x] && differing++ == 0) {
                char text[80];
                std::snprintf(text, sizeof text, "%d,%d (%08X kept, %08X full)", x, y, a.row(y)[x], b.row(y)[x]);
                first = text;
            }
    if (!differing) return "";
    const auto dir = testsupport::outputDir("stage-renderer");
    render::PngCodec::writeFile(*kept, (dir / (name + "-kept.png")).string());
    render::PngCodec::writeFile(*full, (dir / (name + "-full.png")).string());
    return std::to_string(differing) + " pixels, the first at " + first;
}

// One scripted animation, on a stage the size of the surface and on one scaled between pixels.
void animate(bool scaled) {
    Player player(Player::Clock::Virtual, 30);
    auto stage = testsupport::stageWithSurface(320, 240);
    if (scaled) {
        stage->setScaleMode(u"showAll");
        stage->setMovieSize(320, 240);
        // showAll takes the smaller of 437 / 320 = 1.37 and 301 / 240 = 1.25, so edges of objects
        // land between surface pixels, where partly covered pixels have to come out the same in
        // both drawings.
        stage->attachSurface(437, 301);
    }
    Scene scene(*stage);
    Dice dice{20240611};
    stage->renderNow();
    ASSERT_EQ(differences(*stage, "start"), "");
    for (int frame = 1; frame <= 150; ++frame) {
        std::string changes;
        // Makes 1 to 6 changes per frame; n is rolled once, before the first step.
        for (int k = 0, n = 1 + dice.upTo(6); k < n; ++k) changes += scene.step(dice) + "; ";
        if (frame == 60) stage->setColor(0x202830), changes += "background; ";
        if (frame == 90 && scaled) stage->setScaleMode(u"exactFit"), changes += "scale mode; ";
        player.advance(1000.0 / 30);  // the frame renders into the surface
        // ASSERT ends this function, so the animation stops at the first frame that differs and
        // the message names the changes of that frame alone.
        ASSERT_EQ(differences(*stage, "frame" + std::to_string(frame)), "") << "frame " << frame << ": " << changes;
    }
}

}  // namespace

TEST(StageRenderer, TheKeptSurfaceMatchesAFullRedrawThroughAScriptedAnimation) {
    animate(false);
}

TEST(StageRenderer, TheKeptSurfaceMatchesAFullRedrawOnAScaledStage) {
    animate(true);
}

TEST(StageRenderer, AnUnchangedFrameRepaintsNothingAndAChangeOnlyItsArea) {
    Player player(Player::Clock::Virtual, 30);
    auto stage = testsupport::stageWithSurface(100, 60);
    auto left = box(10, 10, 0xFF0000), right = box(10, 10, 0x0000FF);
    right->setX(80);
    stage->addChild(left);
    stage->addChild(right);
    stage->renderNow();
    auto& surface = *stage->surface();
    // The version moves when the surface is painted, so an equal number after the next render
    // shows that nothing was.
    const uint64_t drawn = surface.version();
    stage->renderNow();
    EXPECT_EQ(surface.version(), drawn);

    // A mark made behind the renderer's back, far from the change, survives the next frame.
    surface.pixels().row(50)[50] = 0xFF00FF00;
    // left goes from rows 0 to 9 to rows 5 to 14, far from the mark at 50, 50; row 12 is newly
    // covered and row 2 is given back.
    left->setY(5);
    stage->renderNow();
    EXPECT_NE(surface.version(), drawn);
    EXPECT_EQ(surface.pixels().row(50)[50], 0xFF00FF00u);
    EXPECT_EQ(surface.getPixel(5, 12), 0xFF0000u);
    EXPECT_EQ(surface.getPixel(5, 2), 0xFFFFFFu);  // where it was is background again

    // Drawing on the surface from outside (an overlay) makes the next frame a full one.
    surface.fillRect(geom::Rect{0, 0, 100, 60}, 0xFF000000);
    stage->renderNow();
    EXPECT_EQ(surface.getPixel(50, 50), 0xFFFFFFu);
    EXPECT_EQ(surface.getPixel(85, 5), 0x0000FFu);
}

TEST(StageRenderer, FilteredObjectsKeepTheirLayerUntilTheyChange) {
    Player player(Player::Clock::Virtual, 30);
    auto stage = testsupport::stageWithSurface(100, 60);
    auto runs = std::make_shared<int>(0);
    auto filtered = box(20, 20, 0x808080);
    filtered->setFilters({create<CountingFilter>(runs)});
    stage->addChild(filtered);
    auto neighbour = box(10, 10, 0x00FF00);
    stage->addChild(neighbour);
    stage->renderNow();
    EXPECT_EQ(*runs, 1);
    neighbour->setX(5);  // over the filtered one: its layer is laid down again, not filtered again
    stage->renderNow();
    stage->renderNow();
    EXPECT_EQ(*runs, 1);
    filtered->setAlpha(0.5);  // alpha applies to the finished layer
    stage->renderNow();
    EXPECT_EQ(*runs, 1);
    // Moving and redrawing both make the layer anew, so each adds one run.
    filtered->setX(30);
    stage->renderNow();
    EXPECT_EQ(*runs, 2);
    filtered->graphics()->drawRect(0, 0, 5, 5);
    stage->renderNow();
    EXPECT_EQ(*runs, 3);
    // Comes after the last count, because the full redraw could run the filter as well.
    EXPECT_EQ(differences(*stage, "layers"), "");
}

