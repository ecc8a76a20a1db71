/*
 * Checks how four numbers and a mode turn an outer size into an inner rectangle. The mode decides
 * whether a number acts as a margin, a size or an offset from the centre, so the same four numbers
 * give different results. Rectangles are built directly or, as from a comma list, by class name
 * through ClassUtils, which needs the domain that SetUp gives it. The other tests cover the
 * three-number form, conversion of texts, and fields changed after construction.
 */
#include <gtest/gtest.h>

#include <vector>

#include "com/jostrel/geom/InnerRectangle.h"
#include "com/jostrel/geom/LockDirectionTypes.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::geom::InnerRectangle;
using com::jostrel::utils::ClassUtils;
using flash::Value;
using flash::geom::Rect;

namespace {

// Builds a rectangle the way a control's setter does: the comma list's items, by class name.
std::shared_ptr<InnerRectangle> fromList(std::vector<Value> items) {
    // Errors from the constructor pass through to the caller, which the tests for bad counts rely
    // on.
    return std::dynamic_pointer_cast<InnerRectangle>(ClassUtils::CreatInstance(ClassUtils::INNERRECTANGLE, items));
}

class InnerRectangleTest : public ::testing::Test {
protected:
    void SetUp() override {
        edition::RunningPreloader::start(edition::Editions::base());
        ClassUtils::setUiSourceDomain(testing_preloader::preloaderDomain());
    }
};

}  // namespace

TEST_F(InnerRectangleTest, EveryModeLaysOutByItsTable) {
    struct Case {
        int mode, p1, p2, p3, p4, W, H;
        Rect expected;
    };
    // Columns are mode, the four numbers, outer width and height, then the result. Mode 0 takes
    // margins left, right, top, bottom: 100 - 5 - 5 = 90 wide and 50 - 5 - 5 = 40 high. Mode 17
    // centres and then shifts: (100 - 20) / 2 + 3 = 43 and (50 - 10) / 2 + 4 = 24. Mode 9 keeps
    // the half of an odd remainder: (101 - 50) / 2 = 25.5. Modes 6, 7 and those outside -1 to 19
    // give an empty rectangle.
    const std::vector<Case> cases = {
        {-1, 1, 2, 3, 4, 100, 50, {-1, -3, 103, 57}},
        {0, 5, 5, 5, 5, 100, 50, {5, 5, 90, 40}},
        {1, 1, 2, 3, 4, 100, 50, {1, 3, 97, 4}},
        {2, 1, 2, 3, 4, 100, 50, {1, 3, 2, 43}},
        {3, 1, 2, 3, 4, 100, 50, {97, 3, 1, 43}},
        {4, 1, 2, 3, 4, 100, 50, {1, 43, 97, 3}},
        {5, 1, 2, 3, 4, 100, 50, {1, 2, 97, 46}},
        {9, 50, 10, 3, 0, 101, 50, {25.5, 3, 50, 10}},
        {10, 50, 10, 3, 4, 100, 50, {28, 36, 50, 10}},
        {11, 1, 2, 30, 10, 100, 50, {1, 22, 30, 10}},
        {12, 0, 0, 20, 40, 100, 100, {80, 40, 20, 40}},  // centred by p3, not p4
        {13, 40, 102, 15, 29, 300, 60, {40, 15, 102, 29}},
        {14, 10, 2, 3, 4, 100, 50, {88, 3, 10, 4}},
        {15, 1, 20, 10, 4, 100, 50, {1, 36, 20, 10}},
        {16, 10, 2, 8, 4, 100, 50, {88, 38, 10, 8}},
        {17, 3, 20, 4, 10, 100, 50, {43, 24, 20, 10}},
        {18, 1, 2, 3, -30, 100, 50, {1, 2, 97, 30}},
        {19, 10, 20, 30, 40, 100, 50, {10, 20, 0, 0}},
        {6, 1, 2, 3, 4, 100, 50, {}},
        {7, 1, 2, 3, 4, 100, 50, {}},
        {-2, 1, 2, 3, 4, 100, 50, {}},
        {20, 1, 2, 3, 4, 100, 50, {}},
    };
    for (const auto& c : cases) {
        InnerRectangle r(c.p1, c.p2, c.p3, c.p4, c.mode);
        auto got = r.getInnerRect(c.W, c.H);
        EXPECT_EQ(got->rect(), c.expected) << "mode " << c.mode;
    }
}

TEST_F(InnerRectangleTest, ThreeNumberFormTakesItsModeFromTheThirdNumber) {
    auto tl2 = fromList({Value(10), Value(20), Value(19)});
    EXPECT_EQ(tl2->lockDirection, 19);
    EXPECT_EQ(tl2->para3, 19);
    // -9999 marks the fourth number as not given, and this is what switches on the three-number
    // rule.
    EXPECT_EQ(tl2->para4, -9999);
    EXPECT_EQ(tl2->getInnerRect(500, 500)->rect(), (Rect{10, 20, 0, 0}));

    auto tl = fromList({Value(10), Value(20), Value(13)});
    // The third number serves twice: 13 picks the mode and is also the top position, while the
    // -9999 marker comes out unchanged as the height.
    EXPECT_EQ(tl->getInnerRect(100, 100)->rect(), (Rect{10, 13, 20, -9999}));

    // The rule looks at values only: an explicit -9999 with mode 0 is the three-number form too.
    auto three = fromList({Value(1), Value(2), Value(3)});
    auto five = fromList({Value(1), Value(2), Value(3), Value(-9999), Value(0)});
    auto explicitMode = fromList({Value(1), Value(2), Value(3), Value(-9999), Value(3)});
    EXPECT_EQ(five->lockDirection, 3);
    EXPECT_TRUE(three->equals(five));
    EXPECT_TRUE(three->equals(explicitMode));
    EXPECT_FALSE(three->equals(nullptr));

    // With four numbers the marker is absent, so the mode keeps its default of 0 and is not taken
    // from the third number.
    EXPECT_EQ(fromList({Value(5), Value(5), Value(5), Value(5)})->lockDirection, 0);
}

TEST_F(InnerRectangleTest, CommaListItemsConvertAndBadCountsFail) {
    // Items come as texts of a comma list: blanks ignored, fractions cut, wraps, non-numbers 0.
    auto r = fromList({Value(u" 12 "), Value(u"7.9"), Value(u"4294967297"), Value(u"abc"), Value(u"")});
    EXPECT_EQ(r->para1, 12);
    EXPECT_EQ(r->para2, 7);
    // 4294967297 is 2^32 + 1, which wraps to 1 in 32 bits.
    EXPECT_EQ(r->para3, 1);
    EXPECT_EQ(r->para4, 0);
    EXPECT_EQ(r->lockDirection, 0);

    // Three to five numbers are accepted; two or six raise an error.
    EXPECT_THROW(fromList({Value(1), Value(2)}), flash::ArgumentError);
    EXPECT_THROW(fromList({Value(1), Value(2), Value(3), Value(4), Value(5), Value(6)}), flash::ArgumentError);
    const std::vector<Value> two = {Value(1), Value(2)};
    EXPECT_THROW(ClassUtils::CreatInstance(ClassUtils::OUTTERRECPOS, two), flash::ArgumentError);
}

TEST_F(InnerRectangleTest, FieldsStayWritableAndAreReadAtEveryCall) {
    InnerRectangle r(0, 0, 0, 0, 0);
    // Setting by name converts the value, so the text becomes the number 10.
    r.setProperty(u"para1", Value(u"10"));
    r.setProperty(u"lockDirection", Value(13));
    r.para2 = 30;
    r.para4 = 5;
    EXPECT_EQ(r.getInnerRect(1, 1)->rect(), (Rect{10, 0, 30, 5}));
    // A fractional outer size is cut toward zero on the way in.
    InnerRectangle centred(0, 10, 0, 10, 17);
    const Value size[] = {Value(20.9), Value(20.9)};
    auto got = centred.callProperty(u"getInnerRect", size).as<flash::geom::Rectangle>();
    // 20.9 is cut to 20, giving (20 - 10) / 2 = 5; uncut it would be 5.45.
    EXPECT_EQ(got->x, 5);
}
