#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/jostrel/events/ComponentEvent.h"
#include "com/jostrel/instance/ComponentGroupManager.h"
#include "com/jostrel/ui/core/Component.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"

using com::jostrel::events::ComponentEvent;
using com::jostrel::instance::ComponentGroupManager;
using com::jostrel::ui::core::Component;

namespace {

// A window of named groups that counts what the manager does to it.
class Window : public Component {
public:
    // What groups() answers. It has to be filled before addGroups, which window() takes care of.
    std::vector<std::u16string> memberOf;
    int conflicts = 0;
    int disposals = 0;
    // Keeps conflicts and disposals in one sequence, since the two counters alone could not show
    // which came first.
    std::vector<std::u16string> log;
    // Runs inside the conflict event, so before the manager disposes this window. A test can use
    // it to change the group while the manager is still working through it.
    std::function<void()> onConflict;

    std::vector<std::u16string> groups() const override { return memberOf; }
    void dispose() override {
        // Counts each call, even on a window already disposed, so a second disposal by the manager
        // would show.
        ++disposals;
        log.push_back(u"dispose");
        Component::dispose();
    }

protected:
    void init() override {
        Component::init();
        addEventListener(ComponentEvent::GROUP_CONFLICT, [this](flash::events::Event&) {
            ++conflicts;
            log.push_back(u"conflict");
            if (onConflict) onConflict();
        });
    }
};

// Sets the pool flag before the window is registered, because the flag's state at addGroups
// decides whether the manager follows the window's disposal.
std::shared_ptr<Window> window(std::vector<std::u16string> groups, bool pooled = false) {
    auto w = flash::create<Window>();
    w->memberOf = std::move(groups);
    w->isAddToPool = pooled;
    return w;
}

class ComponentGroupManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before Instance(): a new preloader brings a new manager, so one fetched
        // earlier would belong to the previous run.
        edition::RunningPreloader::start(edition::Editions::base());
        manager = ComponentGroupManager::Instance();
    }
    std::shared_ptr<ComponentGroupManager> manager;
};

}  // namespace

TEST_F(ComponentGroupManagerTest, AWindowJoiningAGroupDisposesTheOneBefore) {
    auto first = window({u"bag"});
    manager->addGroups(u"bagStyle", first);
    EXPECT_TRUE(manager->hasInstanceClass(u"bagStyle"));
    EXPECT_EQ(manager->getInstanceByKey(u"bagStyle"), first);
    EXPECT_EQ(first->conflicts, 0);

    auto second = window({u"bag"});
    manager->addGroups(u"otherBagStyle", second);
    EXPECT_EQ(first->log, (std::vector<std::u16string>{u"conflict", u"dispose"}));
    // The key goes although the second window came under another key: disposing the first window
    // is what unregisters it.
    EXPECT_FALSE(manager->hasInstanceClass(u"bagStyle"));
    EXPECT_EQ(manager->getInstanceByKey(u"bagStyle"), nullptr);
    EXPECT_EQ(manager->getInstanceByKey(u"otherBagStyle"), second);

    // Other groups are left alone.
    auto shop = window({u"shop"});
    manager->addGroups(u"shopStyle", shop);
    EXPECT_EQ(second->conflicts, 0);
    EXPECT_FALSE(second->isDie);

    // The same key again, in the same group: the earlier window goes, the key holds the new one.
    auto again = window({u"shop"});
    manager->addGroups(u"shopStyle", again);
    EXPECT_EQ(shop->disposals, 1);
    EXPECT_EQ(manager->getInstanceByKey(u"shopStyle"), again);
    EXPECT_EQ(manager->Instance(), manager);
}

TEST_F(ComponentGroupManagerTest, AWindowInTwoGroupsMeetsOneConflict) {
    // Joining "b" disposes this window and takes it out of "a" as well. The newcomer to both
    // groups therefore meets only onlyB, and the counts here stay at 1.
    auto both = window({u"a", u"b"});
    manager->addGroups(u"both", both);
    auto onlyB = window({u"b"});
    manager->addGroups(u"onlyB", onlyB);
    EXPECT_EQ(both->disposals, 1);
    auto newcomer = window({u"a", u"b"});
    manager->addGroups(u"new", newcomer);
    EXPECT_EQ(both->conflicts, 1);
    EXPECT_EQ(both->disposals, 1);
    EXPECT_EQ(onlyB->disposals, 1);
    EXPECT_TRUE(manager->hasInstanceClass(u"new"));
    EXPECT_FALSE(manager->hasInstanceClass(u"onlyB"));
}

TEST_F(ComponentGroupManagerTest, PooledWindowsStayRegisteredAndMeetLaterConflictsAgain) {
    auto a = window({u"g"}, true), b = window({u"g"}, true);
    manager->addGroups(u"a", a);
    manager->addGroups(u"b", b);
    EXPECT_EQ(a->disposals, 1);
    EXPECT_TRUE(manager->hasInstanceClass(u"a"));  // not followed, so its disposal went unnoticed
    manager->addGroups(u"c", window({u"g"}));
    // One conflict came from b joining and one from c, because a pooled window remains a group
    // member after its disposal. b joined later and meets only c.
    EXPECT_EQ(a->conflicts, 2);
    EXPECT_EQ(a->disposals, 2);
    EXPECT_EQ(b->disposals, 1);
}

TEST_F(ComponentGroupManagerTest, AMemberDisposedByAnotherMembersConflictIsSkipped) {
    auto pooled = window({u"g"}, true);
    manager->addGroups(u"pooled", pooled);
    auto followed = window({u"g"});
    manager->addGroups(u"followed", followed);  // the group now holds both
    // Fires while the manager is dealing with the newcomer's group. The pooled window joined
    // first, so its conflict comes before the turn of the followed one.
    pooled->onConflict = [&] { followed->dispose(); };

    auto newcomer = window({u"g"});
    manager->addGroups(u"new", newcomer);
    EXPECT_EQ(followed->disposals, 1);
    EXPECT_EQ(followed->conflicts, 0);  // it had left the group when its turn came
    EXPECT_FALSE(manager->hasInstanceClass(u"followed"));
    EXPECT_EQ(manager->getInstanceByKey(u"new"), newcomer);
    EXPECT_FALSE(newcomer->isDie);
}

TEST_F(ComponentGroupManagerTest, CleanUpsTakeTheClosedOrTheOpenWindows) {
    auto stage = flash::create<flash::display::Sprite>();
    auto open = window({u"left"}), closed = window({u"right"});
    manager->addGroups(u"open", open);
    manager->addGroups(u"closed", closed);
    stage->addChild(open);
    // Set only after addGroups, so the manager already follows this window and its disposal below
    // does remove the key.
    closed->isAddToPool = true;

    // Takes the window that is on no parent, clearing its pool flag too, and leaves the one that
    // was added to the stage sprite.
    manager->disposePool();
    EXPECT_FALSE(closed->isAddToPool);
    EXPECT_EQ(closed->disposals, 1);
    EXPECT_FALSE(manager->hasInstanceClass(u"closed"));
    EXPECT_EQ(open->disposals, 0);
    EXPECT_TRUE(manager->hasInstanceClass(u"open"));

    auto another = window({u"right"});
    manager->addGroups(u"another", another);
    // The opposite choice: the window with a parent goes, and the one never added to a parent
    // stays registered.
    manager->disposeAllOpenFrame();
    EXPECT_EQ(open->disposals, 1);
    EXPECT_FALSE(manager->hasInstanceClass(u"open"));
    EXPECT_EQ(another->disposals, 0);
    EXPECT_TRUE(manager->hasInstanceClass(u"another"));
}

TEST_F(ComponentGroupManagerTest, AWindowWithoutGroupsIsRegisteredAloneAndANewPreloaderForgetsAll) {
    auto loner = window({});
    manager->addGroups(u"loner", loner);
    EXPECT_TRUE(manager->hasInstanceClass(u"loner"));
    loner->dispose();
    EXPECT_TRUE(manager->hasInstanceClass(u"loner"));  // not followed

    edition::RunningPreloader::start(edition::Editions::base());
    // The fixture still holds the old manager, so the new one cannot reuse its address and the
    // comparison is meaningful.
    EXPECT_NE(ComponentGroupManager::Instance(), manager);
    EXPECT_FALSE(ComponentGroupManager::Instance()->hasInstanceClass(u"loner"));
}
