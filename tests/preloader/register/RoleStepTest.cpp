// The role step's views against the stand-in art: a slot's fades and a reselect within them, its
// pointer look and the hit area of a mask with a hole, and the large figure's change clip.
#include "register/ChooseView.h"

#include <gtest/gtest.h>

#include "com/jostrel/ui/ComponentFactory.h"
#include "flash/core/Math.h"
#include "flash/display/MovieClip.h"
#include "preloader/register/CreationFixture.h"
#include "register/RoleInfoView.h"
#include "register/RoleItem.h"
#include "register/TwoStepFigureView.h"

using creation_test::CreationFixture;
using edition::EditionId;
using flash::display::MovieClip;
using register_::RoleItem;

namespace {

struct Step {
    Step() : f(EditionId::PortugueseB) {
        f.loadArt();
        f.registerStyles();
        flash::Math::seedRandom(2);
        view = f.makeTwoStepView();
        f.advance(500);
    }
    const std::shared_ptr<RoleItem>& slot(int role) const { return view->chooseView()->roleList()[role - 1]; }
    static bool plain(const RoleItem& r) {
        return r.mask()->alpha() == 1 && r.select()->alpha() == 0 && !r.select()->isPlaying() && !r.effectContent()->isPlaying() &&
               r.select()->currentFrame() == 1 && r.effectContent()->currentFrame() == 1;
    }
    static bool selected(const RoleItem& r) {
        return r.mask()->alpha() == 0 && r.select()->alpha() == 1 && r.select()->isPlaying() && r.effectContent()->isPlaying();
    }
    // The pointer to a point of the slot, in its own pixels; the stage point.
    std::pair<double, double> pointAt(const RoleItem& r, double x, double y) {
        const auto box = r.getBounds(f.stage);
        f.input->moveTo(box->x + x, box->y + y);
        return {box->x + x, box->y + y};
    }
    // A click on the card, below the window cut out of its middle.
    void click(int role) {
        auto [x, y] = pointAt(*slot(role), 50, 110);
        f.input->tap(x, y);
    }
    CreationFixture f;
    std::shared_ptr<register_::TwoStepFigureView> view;
};

}  // namespace

TEST(RoleItem, SelectionFadesTheMaskThenTheSelectClipAndPlaysBothClips) {
    Step s;
    const int first = s.view->selectedRole();
    const int other = first == 2 ? 3 : 2;
    auto& item = *s.slot(other);
    s.click(other);
    // The deselection of the first stops its clips at once.
    EXPECT_TRUE(!s.slot(first)->select()->isPlaying() && s.slot(first)->select()->currentFrame() == 1);
    s.f.advance(210);
    EXPECT_EQ(item.mask()->alpha(), 0);
    EXPECT_LT(item.select()->alpha(), 0.1);  // only now past its delay
    EXPECT_FALSE(item.select()->isPlaying());
    s.f.advance(220);
    EXPECT_TRUE(Step::selected(item));
    EXPECT_TRUE(Step::plain(*s.slot(first)));
    EXPECT_EQ(item.effect()->alpha(), 1);  // the effect clip's own alpha never moves
    EXPECT_EQ(s.view->infoView()->shownRole(), other);
}

TEST(RoleItem, AReselectWithinTheFadesLeavesExactlyOneSlotSelected) {
    struct Case {
        double afterMs;  // between the two clicks
    };
    for (const Case c : {Case{50}, Case{150}, Case{250}, Case{390}}) {
        Step s;
        const int first = s.view->selectedRole();
        const int other = first == 4 ? 5 : 4;
        s.click(other);
        s.f.advance(c.afterMs);
        s.click(first);
        s.f.advance(1000);
        EXPECT_EQ(s.view->selectedRole(), first) << c.afterMs;
        for (int role = 1; role <= 6; ++role) {
            const auto& r = *s.slot(role);
            EXPECT_TRUE(role == first ? Step::selected(r) : Step::plain(r)) << c.afterMs << " slot " << role;
        }
    }
}

TEST(RoleItem, ThePointerLooksThroughTheMasksCornersAndHole) {
    Step s;
    const int first = s.view->selectedRole();
    for (int role : {first, first == 1 ? 2 : 1}) {  // the selected slot and a plain one
        auto& item = *s.slot(role);
        s.pointAt(item, 50, 110);  // on the card
        EXPECT_EQ(item.alpha(), 0.5) << role;
        s.pointAt(item, 40, 55);  // in the window cut out of it
        EXPECT_EQ(item.alpha(), 1) << role;
        s.pointAt(item, 20, 20);
        EXPECT_EQ(item.alpha(), 0.5) << role;
        s.pointAt(item, 1, 1);  // a cut corner
        EXPECT_EQ(item.alpha(), 1) << role;
    }
    // A click in the hole selects nothing.
    const int other = first == 6 ? 5 : 6;
    auto [hx, hy] = s.pointAt(*s.slot(other), 40, 55);
    s.f.input->tap(hx, hy);
    EXPECT_EQ(s.view->selectedRole(), first);
    auto [cx, cy] = s.pointAt(*s.slot(other), 50, 110);
    s.f.input->tap(cx, cy);
    EXPECT_EQ(s.view->selectedRole(), other);
    // One square of 5 x 5 per sampled pixel of the mask, never more than one per 25 pixels.
    const auto hit = s.slot(other)->hitShape()->getBounds(s.slot(other));
    EXPECT_LE(hit->width, 100);
    EXPECT_LE(hit->height, 130);
}

TEST(RoleInfoView, ShowWithTheSameIdChangesNothingAndWithAnotherReplaysTheChange) {
    Step s;
    auto info = s.view->infoView();
    const int shown = info->shownRole();
    s.f.advance(2000);
    const auto clip = info->changeMc();
    const int32_t last = clip->totalFrames();
    EXPECT_EQ(clip->currentFrame(), last);  // the change played once and stopped there
    EXPECT_FALSE(clip->isPlaying());
    const auto figure = info->newFigure();
    info->show(shown);
    EXPECT_EQ(info->newFigure(), figure);
    EXPECT_EQ(clip->currentFrame(), last);

    const int next = shown == 1 ? 2 : 1;
    info->show(next);
    EXPECT_NE(info->newFigure(), figure);
    EXPECT_EQ(figure->parent(), nullptr);  // the one held before left its container
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_TRUE(clip->isPlaying());
    auto contain1 = std::dynamic_pointer_cast<flash::display::DisplayObjectContainer>(clip->getChildByName(u"contain_1"));
    auto contain2 = std::dynamic_pointer_cast<flash::display::DisplayObjectContainer>(clip->getChildByName(u"contain_2"));
    ASSERT_TRUE(contain1 && contain2);
    EXPECT_EQ(info->oldFigure()->parent(), contain1.get());
    EXPECT_EQ(info->newFigure()->parent(), contain2.get());
    EXPECT_EQ(info->shownRole(), next);
    s.f.advance(2000);
    EXPECT_EQ(clip->currentFrame(), last);
}
