/*
 * Runs one fixed series of checks under each edition in a table and compares what happens with
 * that edition's flags. Each round starts the edition first, then tries utility calls by name, a
 * component's life from first draw to after its disposal, the window groups, and the layout
 * rectangle. The running edition is shared state that outlives a round, so the start must come
 * before the checks, and the base edition is started again at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/jostrel/geom/InnerRectangle.h"
#include "com/jostrel/instance/ComponentGroupManager.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "flash/display/Sprite.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::geom::InnerRectangle;
using com::jostrel::instance::ComponentGroupManager;
using com::jostrel::ui::core::Component;
using com::jostrel::utils::ClassUtils;
using edition::EditionId;
using flash::Value;

namespace {

// What each edition's framework copy does where the copies differ, written out per edition.
struct Expected {
    // The table fills these fields by position. All the flags are bool, so a swapped pair still
    // compiles; change the order here and in the rows together.
    EditionId id;
    bool objectRemoveFromParent, objectDisposeSelf;
    bool componentDisabled, componentRemoveFromParent, topChildren, invalidateAfterDisposeDraws;
    bool groupKept, pooledFollowed, disposePool;
    bool threeItems, mode19;
};

// PortugueseB is the opposite of the three A rows in every flag. EnglishB and EnglishB2 differ
// from them in the first flag alone.
const std::vector<Expected> editions = {
    {EditionId::PortugueseA, true, true, true, true, true, false, true, false, true, true, true},
    {EditionId::TurkishA, true, true, true, true, true, false, true, false, true, true, true},
    {EditionId::EnglishA, true, true, true, true, true, false, true, false, true, true, true},
    {EditionId::PortugueseB, false, false, false, false, false, true, false, true, false, false, false},
    {EditionId::EnglishB, false, true, true, true, true, false, true, false, true, true, true},
    {EditionId::EnglishB2, false, true, true, true, true, false, true, false, true, true, true},
};

// A component that counts its draws, disposals and top-children runs, and lets a test choose its
// groups. It also makes invalidate public so that a test can call it from outside.
class Probe : public Component {
public:
    int topRuns = 0;
    int draws = 0;
    int disposals = 0;
    bool stubborn = false;  // its dispose sends no "dispose", so only a replaced group loses it
    std::vector<std::u16string> memberOf;
    std::vector<std::u16string> groups() const override { return memberOf; }
    void dispose() override {
        ++disposals;
        if (!stubborn) Component::dispose();
    }
    void draw() override {
        ++draws;
        Component::draw();
    }
    using Component::invalidate;

protected:
    void addTopChildren() override { ++topRuns; }
};

// Tells whether a member can be called by name. Only a TypeError counts as "no"; any other error
// passes through and fails the test.
bool callable(flash::Object& target, const char16_t* name, std::vector<Value> args = {}) {
    try {
        target.callProperty(name, args);
        return true;
    } catch (const flash::TypeError&) {
        return false;
    }
}

}  // namespace

TEST(EditionBehaviour, EveryEditionBehavesAsItsFrameworkCopy) {
    auto domain = testing_preloader::preloaderDomain();
    auto objectUtils = domain->getDefinition(u"com.jostrel.utils.ObjectUtils");
    for (const auto& e : editions) {
        const auto& edition = edition::Editions::get(e.id);
        // Adds the edition's code to each failure message, since all rounds share the same checks.
        SCOPED_TRACE(flash::toUtf8(edition.code));
        edition::RunningPreloader::start(edition);
        ClassUtils::setUiSourceDomain(domain);

        // ObjectUtils members by name.
        auto box = flash::create<flash::display::Sprite>();
        auto child = flash::create<flash::display::Sprite>();
        box->addChild(child);
        EXPECT_EQ(callable(*objectUtils, u"removeFromParent", {Value(child)}), e.objectRemoveFromParent);
        EXPECT_EQ(callable(*objectUtils, u"disposeSelf", {Value(child)}), e.objectDisposeSelf);

        // The component base.
        auto probe = flash::create<Probe>();
        EXPECT_EQ(probe->hasProperty(u"disabled"), e.componentDisabled);
        // Where the property does not exist, this write must still go through and leave the mouse
        // enabled.
        probe->setProperty(u"disabled", Value(true));
        EXPECT_EQ(probe->mouseEnabled(), !e.componentDisabled);
        EXPECT_EQ(callable(*probe, u"removeFromParent"), e.componentRemoveFromParent);
        probe->setWidth(3);
        EXPECT_EQ(probe->topRuns, e.topChildren ? 1 : 0);
        probe->dispose();
        // Taken after the disposal, so draws made before it or during it do not count below.
        const int drawsBefore = probe->draws;
        probe->invalidate();
        EXPECT_EQ(probe->draws > drawsBefore, e.invalidateAfterDisposeDraws);
        probe->setWidth(4);  // the change set is gone in every edition
        // One extra draw at most, from invalidate; the width change must add none.
        EXPECT_EQ(probe->draws, drawsBefore + (e.invalidateAfterDisposeDraws ? 1 : 0));

        // Window groups: following a pooled window, and the group after a conflict.
        auto manager = ComponentGroupManager::Instance();
        auto pooled = flash::create<Probe>();
        pooled->memberOf = {u"pool"};
        // The pool mark is set before the window is added. Where pooled windows are followed, the
        // disposal takes the class out of the manager; elsewhere it stays listed.
        pooled->isAddToPool = true;
        manager->addGroups(u"pooled", pooled);
        pooled->dispose();
        EXPECT_EQ(manager->hasInstanceClass(u"pooled"), !e.pooledFollowed);

        auto stubborn = flash::create<Probe>();
        stubborn->stubborn = true;
        std::vector<std::shared_ptr<Probe>> windows;
        for (int i = 0; i < 2; ++i) {
            windows.push_back(flash::create<Probe>());
            windows.back()->memberOf = {u"g"};
        }
        stubborn->memberOf = {u"g"};
        manager->addGroups(u"stubborn", stubborn);
        manager->addGroups(u"next", windows[0]);
        manager->addGroups(u"last", windows[1]);
        // Adding windows[0] to group g disposes the stubborn window once, but it sends no event
        // and so is not taken off the list. If that list is kept, adding windows[1] disposes it
        // again, making 2; if the list was replaced, the count stays 1. windows[0] dies either
        // way.
        EXPECT_EQ(stubborn->disposals, e.groupKept ? 2 : 1);
        EXPECT_TRUE(windows[0]->isDie);
        EXPECT_FALSE(windows[1]->isDie);
        EXPECT_EQ(callable(*manager, u"disposePool"), e.disposePool);

        // The layout rectangle's list forms and mode 19.
        const std::vector<Value> three = {Value(10), Value(20), Value(19)};
        bool built = true;
        try {
            // Only success matters here, so the new object is dropped; an edition without the
            // three-item form answers with an ArgumentError.
            ClassUtils::CreatInstance(ClassUtils::INNERRECTANGLE, three);
        } catch (const flash::ArgumentError&) {
            built = false;
        }
        EXPECT_EQ(built, e.threeItems);
        InnerRectangle tl2(10, 20, 0, 0, 19);
        // Editions with mode 19 keep the position 10, 20; the others return an all-zero rectangle.
        EXPECT_EQ(tl2.getInnerRect(100, 100)->rect(), (e.mode19 ? flash::geom::Rect{10, 20, 0, 0} : flash::geom::Rect{}));
        InnerRectangle explicitNumber(1, 2, 3, -9999, 0);
        // Where three items are accepted, the third number, 3, becomes the direction here;
        // elsewhere the fifth, 0, stands.
        EXPECT_EQ(explicitNumber.lockDirection, e.threeItems ? 3 : 0);
        auto types = domain->getDefinition(u"com.jostrel.geom.LockDirectionTypes");
        // An absent constant reads as undefined instead of throwing, so no catch is needed.
        EXPECT_EQ(types->getProperty(u"NO_SCALE_TL2").isUndefined(), !e.mode19);
    }
    // Without this, tests that run later in the same process would start under the table's last
    // edition.
    edition::RunningPreloader::start(edition::Editions::base());
}
