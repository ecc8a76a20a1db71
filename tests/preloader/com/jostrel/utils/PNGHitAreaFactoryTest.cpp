#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "com/jostrel/utils/PNGHitAreaFactory.h"
#include "flash/core/Array.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Sprite.h"
#include "flash/core/Player.h"

using com::jostrel::utils::PNGHitAreaFactory;
using flash::display::Bitmap;
using flash::display::BitmapData;

namespace {

std::vector<double> numbers(const flash::Value& list) {
    std::vector<double> out;
    for (const auto& v : list.as<flash::Array>()->items()) out.push_back(v.toNumber());
    return out;
}

// Columns 1 to 4 of a 5 by 5 picture: opaque from row 1 to 3 in column 1, row 2 alone in
// column 3, nothing in columns 2 and 4; column 0 and row 0 are never read.
std::shared_ptr<Bitmap> sample() {
    auto pixels = flash::create<BitmapData>(5, 5, true, 0u);
    for (int32_t y = 1; y <= 3; ++y) pixels->setPixel32(1, y, 0xFF000000u);
    pixels->setPixel32(3, 2, 0x01FFFFFFu);
    pixels->setPixel32(0, 0, 0xFF000000u);
    return flash::create<Bitmap>(pixels);
}

TEST(PNGHitAreaFactory, TheOutlineIsTheTopPointsThenTheBottomPointsBackwards) {
    flash::Player player;
    auto bm = sample();
    auto path = PNGHitAreaFactory::getPointAroundImage(bm);
    EXPECT_EQ(numbers(path->get(0)), (std::vector<double>{1, 2, 2, 2}));
    EXPECT_EQ(numbers(path->get(1)), (std::vector<double>{1, 1, 3, 2, 3, 2, 1, 3}));
    auto moved = PNGHitAreaFactory::getPointAroundImage(bm, 10, 20);
    EXPECT_EQ(numbers(moved->get(1)), (std::vector<double>{11, 21, 13, 22, 13, 22, 11, 23}));
    EXPECT_NE(moved->get(0).as<flash::Array>(), path->get(0).as<flash::Array>());  // new lists every call

    // The drawn size picks the columns: beyond the pixels everything reads as transparent.
    bm->setScaleX(3);
    EXPECT_EQ(numbers(PNGHitAreaFactory::getPointAroundImage(bm)->get(0)).size(), 4u);

    auto empty = flash::create<Bitmap>(flash::create<BitmapData>(6, 6, true, 0u));
    EXPECT_TRUE(numbers(PNGHitAreaFactory::getPointAroundImage(empty)->get(0)).empty());
}

TEST(PNGHitAreaFactory, TheHitAreaIsAFilledRedShapeAtTheBitmapsPlace) {
    flash::Player player;
    auto disc = flash::create<BitmapData>(21, 21, true, 0u);
    for (int32_t y = 0; y < 21; ++y)
        for (int32_t x = 0; x < 21; ++x)
            if ((x - 10) * (x - 10) + (y - 10) * (y - 10) <= 81) disc->setPixel32(x, y, 0xFFFF8800u);
    auto bm = flash::create<Bitmap>(disc);
    bm->setX(7);
    bm->setY(9);
    auto area = PNGHitAreaFactory::drawHitArea(bm);
    EXPECT_EQ(area->x(), 7);
    EXPECT_EQ(area->y(), 9);
    EXPECT_TRUE(area->hitTestPoint(7 + 10, 9 + 10, true));
    EXPECT_FALSE(area->hitTestPoint(7 + 2, 9 + 2, true));  // the disc's corner lies outside
    ASSERT_FALSE(area->graphics()->groups().empty());
}

// The scan over every column and row of the drawn size, places beyond the pixels transparent.
std::vector<double> plainScan(const Bitmap& bm) {
    const auto& px = *bm.bitmapData();
    const auto w = static_cast<int32_t>(bm.width()), h = static_cast<int32_t>(bm.height());
    const auto opaque = [&](int32_t x, int32_t y) {
        return x < px.width() && y < px.height() && (px.getPixel32(x, y) >> 24) != 0;
    };
    std::vector<double> top, bottom;
    for (int32_t x = 1; x <= w; ++x) {
        for (int32_t y = 1; y <= h; ++y)
            if (opaque(x, y)) {
                top.insert(top.end(), {double(x), double(y)});
                break;
            }
        for (int32_t y = h; y >= 1; --y)
            if (opaque(x, y)) {
                bottom.insert(bottom.begin(), {double(x), double(y)});
                break;
            }
    }
    top.insert(top.end(), bottom.begin(), bottom.end());
    return top;
}

TEST(PNGHitAreaFactory, TheOutlineAtAnyDrawnSizeIsThePlainScanOfThatSize) {
    flash::Player player;
    std::mt19937 rng(29);
    for (int round = 0; round < 20; ++round) {
        auto pixels = flash::create<BitmapData>(20, 20, true, 0u);
        for (int32_t y = 0; y < 20; ++y)
            for (int32_t x = 0; x < 20; ++x)
                if (rng() % 3 == 0) pixels->setPixel32(x, y, 0xFF000000u);
        auto bm = flash::create<Bitmap>(pixels);
        for (double scale : {0.3, 1.0, 1.55, 3.0}) {
            bm->setScaleX(scale);
            bm->setScaleY(scale * 0.8);
            EXPECT_EQ(PNGHitAreaFactory::outline(*bm).coordinates, plainScan(*bm)) << round << " at " << scale;
        }
        // Drawn at 20000 by 20000 (a background stretched over a screen and more): the same outline as
        // at any size past the pixels, and a scan of the picture, not of the drawn size.
        const auto past = PNGHitAreaFactory::outline(*bm).coordinates;
        bm->setScaleX(1000);
        bm->setScaleY(1000);
        EXPECT_EQ(PNGHitAreaFactory::outline(*bm).coordinates, past) << round;
    }
}

}  // namespace
