/*
 * Drives the component base through a small subclass and checks how property changes turn into
 * redraws. A setter stores its value and records a key; outside a batch the redraw follows at
 * once, while between beginChanges and commitChanges it waits for the outermost commit. A redraw
 * runs the update step and then sends PROPERTIES_CHANGED with the recorded keys, so the tests
 * compare the keys seen at both stages. The fixture replaces the global ComponentLinks with
 * recorders before a test and puts the saved links back afterwards, because that object outlives
 * the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "com/jostrel/events/ComponentEvent.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/ui/core/ComponentLinks.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/display/Shape.h"
#include "flash/filters/ColorMatrixFilter.h"
#include "flash/filters/GlowFilter.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::events::ComponentEvent;
using com::jostrel::ui::core::Component;
using com::jostrel::ui::core::ComponentLinks;
using flash::Value;

namespace {

// A null set gives an empty list, so the helper can be called whether or not a set exists. Sorting
// removes any dependence on the container's order: changes to width and then height compare as
// {height, width}.
std::vector<std::u16string> keysOf(const std::shared_ptr<flash::Object>& set) {
    std::vector<std::u16string> keys;
    if (set)
        for (const auto& [key, value] : set->dynamicProperties()) keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// A widget that shows what the base does: its parts, what its update step saw, and its steps.
class Widget : public Component {
public:
    explicit Widget(int32_t head = 0) : head(head) {}

    int32_t head;
    // Starts at -1, a value no test passes as head, so a result of 7 proves that init() ran after
    // the constructor had stored its argument. labelDefaultSeenByInit does the same for a field
    // with a default initializer.
    int32_t headSeenByInit = -1;
    bool labelDefaultSeenByInit = false;
    std::u16string label = u"default";
    int addChildrenRuns = 0;
    int topChildrenRuns = 0;
    int posChanges = 0;
    std::vector<std::vector<std::u16string>> updates;  // keys seen by each update step
    // Runs at the end of the update step, while the redraw is still in progress, so a test can
    // change properties from inside it.
    std::function<void(Widget&)> duringUpdate;
    std::shared_ptr<flash::display::Shape> part;

    std::u16string getLabel() const { return label; }
    // An equal value returns before any key is recorded, so it causes no redraw. The new value is
    // stored before the change is reported because, outside a batch, the report redraws at once
    // and the update step must already see it.
    void setLabel(const std::u16string& value) {
        if (label == value) return;
        label = value;
        onPropertiesChanged(u"label");
    }
    using Component::_changeCount;
    using Component::_initX;
    using Component::_initY;
    using Component::commitChanges;
    using Component::invalidate;

protected:
    void init() override {
        headSeenByInit = head;
        labelDefaultSeenByInit = label == u"default";
        // The part is made before the base's init() goes on, so that addChildren() has something
        // to add. The check keeps the same part if init() should run again.
        if (!part) part = flash::create<flash::display::Shape>();
        Component::init();
    }
    void addChildren() override {
        ++addChildrenRuns;
        // Runs again at each redraw with the same part. As in Flash, adding a child that is
        // already there moves it to the top and does not add a second one.
        addChild(part);
    }
    void addTopChildren() override { ++topChildrenRuns; }
    void onPosChanged() override { ++posChanges; }
    void onProppertiesUpdate() override {
        Component::onProppertiesUpdate();
        // The keys are copied here because the set is live and a nested redraw can extend it.
        // Recording before duringUpdate runs keeps the entries in the order in which the steps
        // began: outer first, nested second.
        updates.push_back(keysOf(_changedPropeties));
        if (duringUpdate) duringUpdate(*this);
    }
};

// Registers the class during static initialization, before any test runs. The name makes it
// constructible through the domain, 0 is the head used when no argument is given, and the accessor
// makes label reachable by name like the base's own properties.
const auto widgetRegistration =
    flash::Registration<Widget>(u"test.ui.Widget", u"com.jostrel.ui.core.Component", "preloader")
        .constructor<int32_t>(0)
        .accessor(u"label", &Widget::getLabel, &Widget::setLabel);

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        edition::RunningPreloader::start(edition::Editions::base());
        // A copy of the links is kept before the global is reset. The recorders below capture this
        // fixture, so they must be gone from the global before the fixture is destroyed;
        // TearDown() sees to that.
        links = ComponentLinks::get();
        ComponentLinks::get() = {};
        ComponentLinks::get().addTip = [this](const std::shared_ptr<Component>& c) { tipsAdded.push_back(c.get()); };
        ComponentLinks::get().removeTip = [this](const std::shared_ptr<Component>& c) { tipsRemoved.push_back(c.get()); };
        ComponentLinks::get().removeComponent = [this](int32_t id) { idsRemoved.push_back(id); };
        ComponentLinks::get().grayFilter = [this] { return grey; };
    }
    void TearDown() override { ComponentLinks::get() = links; }

    // The listener is attached after creation, so only later redraws reach announced. Every widget
    // made here writes to the same list, which matters in tests that make more than one.
    std::shared_ptr<Widget> make() {
        auto w = flash::create<Widget>();
        // The cast is unchecked and relies on this event type being sent as a ComponentEvent. The
        // keys are copied during the event, since the set may change or be dropped once the
        // announcement is over.
        w->addEventListener(ComponentEvent::PROPERTIES_CHANGED, [this](flash::events::Event& e) {
            announced.push_back(keysOf(static_cast<ComponentEvent&>(e).changedProperties()));
        });
        return w;
    }

    ComponentLinks links;
    // Raw pointers are kept for comparing identity and do not keep a component alive, so they must
    // not be dereferenced after the test has let the component go.
    std::vector<Component*> tipsAdded, tipsRemoved;
    std::vector<int32_t> idsRemoved;
    std::vector<std::vector<std::u16string>> announced;
    std::shared_ptr<flash::filters::BitmapFilter> grey = flash::create<flash::filters::ColorMatrixFilter>();
};

using Keys = std::vector<std::u16string>;

}  // namespace

TEST_F(ComponentTest, CreationRunsInitOnceFieldsAreSetAndNothingIsDrawn) {
    auto domain = testing_preloader::preloaderDomain();
    // The argument is passed as text to show that construction by name converts it to the
    // constructor's int32_t: "7" arrives as 7.
    const Value head[] = {Value(u"7")};
    auto w = std::dynamic_pointer_cast<Widget>(domain->getDefinition(u"test.ui.Widget")->construct(head));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->headSeenByInit, 7);  // the stored argument
    EXPECT_TRUE(w->labelDefaultSeenByInit);
    EXPECT_EQ(w->addChildrenRuns, 1);
    EXPECT_EQ(w->numChildren(), 1);
    // Creation adds the children once but runs no update step, which is why the later tests count
    // one addChildren run more than there were redraws.
    EXPECT_TRUE(w->updates.empty());
    EXPECT_EQ(w->id(), -1);
    // NaN stands for "no position given yet". A test for it must use isnan, because NaN compares
    // unequal even to itself.
    EXPECT_TRUE(std::isnan(w->_initX));
}

TEST_F(ComponentTest, EachChangeOutsideABatchRedrawsOnceAndAnUnchangedValueNothing) {
    auto w = make();
    // The width is already 0, so this sets an unchanged value and must announce nothing.
    w->setWidth(0);
    w->setTipStyle(u"");
    EXPECT_TRUE(announced.empty());
    w->setWidth(10);
    w->setHeight(5);
    w->setWidth(10);
    EXPECT_EQ(announced, (std::vector<Keys>{{u"width"}, {u"height"}}));
    // One run from creation plus one for each of the two redraws. The second setWidth(10) adds
    // none, and topChildrenRuns is 2 because creation does not call that step.
    EXPECT_EQ(w->addChildrenRuns, 3);
    EXPECT_EQ(w->topChildrenRuns, 2);
    // Setting the logical size never scales the sprite.
    EXPECT_EQ(w->scaleX(), 1);
    EXPECT_EQ(w->width(), 10);
}

TEST_F(ComponentTest, NestedBatchesRedrawOnceAtTheOutermostCommit) {
    auto w = make();
    w->beginChanges();
    w->beginChanges();
    w->setWidth(1);
    w->setHeight(2);
    w->setWidth(3);
    // Two begins brought the count to 2. This commit lowers it to 1 and must stay silent; the next
    // one reaches 0 and redraws. Width was set twice but appears once, since the set holds keys
    // and not single changes.
    w->commitChanges();
    EXPECT_TRUE(announced.empty());
    w->commitChanges();
    EXPECT_EQ(announced, (std::vector<Keys>{{u"height", u"width"}}));

    // A batch with no change still redraws, with an empty set; a commit without a begin redraws
    // at once and leaves the count at 0.
    w->beginChanges();
    w->commitChanges();
    // This is the commit without a begin. If it took the count to -1, the following begin would
    // only bring it back to 0 and the batch would no longer hold its redraw.
    w->commitChanges();
    EXPECT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced[1], Keys{});
    EXPECT_EQ(w->_changeCount, 0);
    w->beginChanges();
    w->setWidth(9);
    EXPECT_EQ(announced.size(), 3u);  // the count went back to 0, so one begin holds the redraw
    w->commitChanges();
    EXPECT_EQ(announced.back(), Keys{u"width"});
}

TEST_F(ComponentTest, TipSettingsShareKeysAndRegisterAtTheNextRedraw) {
    auto w = make();
    w->beginChanges();
    w->setTipGapV(4);
    w->setTipGapH(5);
    w->setTipDirctions(u"1,2");
    EXPECT_TRUE(tipsAdded.empty());
    w->commitChanges();
    // Three setters leave two keys, as both gap setters record tipGap. The component is registered
    // for tips once per redraw that carries a tip key, not once per key.
    EXPECT_EQ(announced, (std::vector<Keys>{{u"tipDirction", u"tipGap"}}));
    EXPECT_EQ(tipsAdded, std::vector<Component*>{w.get()});

    w->setTipData(Value(u"hello"));
    w->setTipData(Value(u"hello"));
    EXPECT_EQ(tipsAdded.size(), 2u);
    w->setLabel(u"other");
    EXPECT_EQ(tipsAdded.size(), 2u);  // a key of its own is no tip change

    // Neither of these records or redraws anything.
    w->setIsFollowMouse(false);
    w->setStartPoint(flash::create<flash::geom::Point>(3, 4));
    // The three announcements are the commit, the first setTipData and setLabel.
    EXPECT_EQ(announced.size(), 3u);
    EXPECT_EQ(w->startPoint()->x, 3);
}

TEST_F(ComponentTest, ARedrawNestedInTheUpdateStepRunsWholeAndTheOuterAnnouncesWhatCameAfter) {
    auto w = make();
    w->duringUpdate = [](Widget& self) {
        // The height condition ends the recursion. Setting the height redraws at once and calls
        // this function again with the width key still in the set; by then the height is 20, so it
        // does nothing.
        if (self.changedPropeties()->findDynamic(u"width") && self.height() == 0) self.setHeight(self.width() / 2);
    };
    w->setWidth(40);
    EXPECT_EQ(w->height(), 20);
    EXPECT_EQ(w->updates, (std::vector<Keys>{{u"width"}, {u"height", u"width"}}));
    // The nested redraw finishes first and announces both keys, which empties the set. The outer
    // redraw then goes on to its own announcement and finds nothing left. Creation, nested and
    // outer redraw make three addChildren runs.
    EXPECT_EQ(announced, (std::vector<Keys>{{u"height", u"width"}, {}}));
    EXPECT_EQ(w->addChildrenRuns, 3);
}

TEST_F(ComponentTest, PositionsAreWholePixelsAndTheFirstIsKept) {
    auto w = make();
    struct Case {
        double given, placed;
    };
    w->setX(3.4);
    EXPECT_EQ(w->x(), 3);
    EXPECT_EQ(w->_initX, 3);
    // The placement equals floor(value + 0.5), so halves go up even below zero: -10.5 becomes
    // floor(-10.0) = -10, and -2.6 becomes floor(-2.1) = -3. std::round would give -11 for the
    // first, because it rounds halves away from zero.
    for (const auto& c : {Case{10.5, 11}, Case{-10.5, -10}, Case{2.5, 3}, Case{-2.5, -2}, Case{-2.6, -3}}) {
        w->setX(c.given);
        EXPECT_EQ(w->x(), c.placed) << c.given;
    }
    EXPECT_EQ(w->_initX, 3);
    const int before = w->posChanges;
    w->move(1.5, 7.49);
    // A move places both axes and calls onPosChanged() once for each. It is also the first time y
    // is set, so _initY takes the placed value: floor(7.49 + 0.5) = 7.
    EXPECT_EQ(w->posChanges, before + 2);
    EXPECT_EQ(w->y(), 7);
    EXPECT_EQ(w->_initY, 7);
    EXPECT_TRUE(announced.empty());  // no key and no redraw

    // By name, as style attributes arrive.
    w->setProperty(u"x", Value(u"-16"));
    EXPECT_EQ(w->x(), -16);
}

TEST_F(ComponentTest, SnapshotIsCachedUntilRefreshedAndDrawnAtTheLogicalSize) {
    auto w = make();
    w->graphics()->beginFill(0x00FF00);
    w->graphics()->drawRect(0, 0, 50, 30);
    // The logical size is made smaller than the 50 by 30 drawing, so the snapshot's 20 by 10 can
    // only come from the logical size.
    w->setWidth(20);
    w->setHeight(10);
    auto first = w->getBitmapdata();
    EXPECT_EQ(w->getBitmapdata(), first);
    EXPECT_EQ(first->width(), 20);
    EXPECT_EQ(first->height(), 10);
    EXPECT_EQ(first->getPixel32(5, 5), 0xFF00FF00u);
    auto second = w->getBitmapdata(true);
    EXPECT_NE(second, first);
    EXPECT_TRUE(first->disposed());
    EXPECT_EQ(w->displayWidth(), 50);  // the drawn size differs from the logical one

    // A logical size below one pixel cannot hold pixels: the error leaves no freed snapshot behind.
    w->setHeight(0.5);
    // The width of 20 is fine, but a height of 0.5 leaves no whole row. The old snapshot is
    // already freed when this throws, so the cache must be empty by then.
    EXPECT_THROW(w->getBitmapdata(true), flash::ArgumentError);
    w->setHeight(2);
    // Asked for without a refresh: a height of 2 proves that a new snapshot was made, since a
    // cached one would still be 10 high.
    EXPECT_EQ(w->getBitmapdata()->height(), 2);
}

TEST_F(ComponentTest, DisposeFreesEverythingAndSendsDisposeLast) {
    auto parent = flash::create<flash::display::Sprite>();
    auto w = make();
    parent->addChild(w);
    w->setId(12);
    auto child = make();
    w->addChild(child);
    // A component starts at size 0, so it needs a logical size before a snapshot can be taken.
    // Both setters announce, hence the clear below.
    auto snapshot = [&] {
        w->setWidth(4);
        w->setHeight(4);
        return w->getBitmapdata();
    }();
    announced.clear();
    bool sawDie = false;
    int disposes = 0;
    // The component is captured by reference: a captured shared_ptr would make it own itself
    // through its listener. Reading isDie inside the event shows that the teardown was done before
    // the event went out.
    w->addEventListener(Component::DISPOSE, [&](flash::events::Event&) {
        sawDie = w->isDie;
        ++disposes;
    });

    w->dispose();
    EXPECT_TRUE(sawDie);
    EXPECT_TRUE(w->isDie);
    EXPECT_TRUE(child->isDie);
    EXPECT_EQ(w->numChildren(), 0);
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_TRUE(snapshot->disposed());
    EXPECT_EQ(idsRemoved, (std::vector<int32_t>{-1, 12}));  // the child first, then itself
    EXPECT_EQ(tipsRemoved.back(), w.get());

    // Stored, never drawn again.
    w->setWidth(99);
    w->commitChanges();
    w->invalidate();
    // Setters still store after dispose, but the change set is gone and neither a commit nor
    // invalidate() brings it back.
    EXPECT_EQ(w->width(), 99);
    EXPECT_TRUE(announced.empty());
    EXPECT_EQ(w->changedPropeties(), nullptr);

    w->dispose();  // no guard: it sends "dispose" again
    // The count of 2 also shows that dispose() does not detach the listeners, so a listener must
    // cope with being called again.
    EXPECT_EQ(disposes, 2);
}

TEST_F(ComponentTest, AListenerThatDisposesDuringTheAnnouncementLeavesItDisposed) {
    auto w = make();
    // Added after the listener from make(), so the announcement is recorded before the component
    // is disposed. The redraw still has to return through the disposed component and must not give
    // it a new change set.
    w->addEventListener(ComponentEvent::PROPERTIES_CHANGED, [&](flash::events::Event&) { w->dispose(); });
    w->setWidth(3);
    EXPECT_TRUE(w->isDie);
    EXPECT_EQ(w->changedPropeties(), nullptr);
    w->setHeight(3);
    EXPECT_EQ(announced.size(), 1u);
}

TEST_F(ComponentTest, DisablingGreysAndEnablingRestoresInput) {
    auto w = make();
    w->setFilters({flash::create<flash::filters::GlowFilter>()});  // other filters are lost
    w->setDisabled(true);
    EXPECT_FALSE(w->mouseEnabled());
    EXPECT_FALSE(w->buttonMode());
    ASSERT_EQ(w->activeFilters().size(), 1u);  // exactly the grey filter (the display list keeps a copy)
    EXPECT_TRUE(std::dynamic_pointer_cast<flash::filters::ColorMatrixFilter>(w->activeFilters()[0]));
    // Enabling clears the whole filter list and does not bring back the glow that was set before
    // disabling. Whoever needs other filters must set them again after enabling.
    w->setDisabled(false);
    EXPECT_TRUE(w->mouseEnabled());
    EXPECT_TRUE(w->buttonMode());
    EXPECT_TRUE(w->activeFilters().empty());
    EXPECT_TRUE(announced.empty());
}

TEST_F(ComponentTest, RemoveFromParentKeepsTheComponentUnlessAskedToDispose) {
    auto parent = flash::create<flash::display::Sprite>();
    auto w = make();
    parent->addChild(w);
    w->removeFromParent();
    EXPECT_EQ(w->parent(), nullptr);
    EXPECT_FALSE(w->isDie);
    parent->addChild(w);
    w->setWidth(5);
    // A redraw after the component was taken out and put back shows that a plain removal leaves it
    // fully working.
    EXPECT_EQ(announced.size(), 1u);
    w->removeFromParent(true);
    EXPECT_TRUE(w->isDie);
    EXPECT_EQ(parent->numChildren(), 0);
}

TEST_F(ComponentTest, MembersReachableByName) {
    auto w = make();
    // Values arrive as text and are converted to the property's type. This change is outside a
    // batch and is announced by itself, so width is not among the keys of the batch below.
    w->setProperty(u"width", Value(u"25"));
    w->setProperty(u"tipDirctions", Value(u"3,1"));
    w->setProperty(u"isFollowMouse", Value(false));
    w->setProperty(u"stylename", Value(u"frameStyle"));
    EXPECT_EQ(w->width(), 25);
    EXPECT_EQ(w->tipDirctions(), u"3,1");
    EXPECT_FALSE(w->isFollowMouse());
    EXPECT_EQ(w->getProperty(u"stylename").toString(), u"frameStyle");
    EXPECT_EQ(w->getProperty(u"groups").as<flash::Array>()->length(), 0u);
    EXPECT_EQ(w->getProperty(u"asDisplayObject").typeOf(), u"function");
    // The batch calls work by name too: the height change is held back until the commit and is
    // then announced alone.
    w->callProperty(u"beginChanges");
    w->setProperty(u"height", Value(8));
    w->callProperty(u"commitChanges");
    EXPECT_EQ(announced.back(), Keys{u"height"});
    auto cls = testing_preloader::preloaderDomain()->getDefinition(u"com.jostrel.ui.core.Component");
    EXPECT_EQ(cls->getProperty(u"P_tipDirction").toString(), u"tipDirction");
    EXPECT_EQ(cls->getProperty(u"DISPOSE").toString(), u"dispose");
}
