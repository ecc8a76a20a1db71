/*
 * Drives the factory that turns style names from an XML document into components, shared filters
 * and bitmaps. The fixture loads one document; a request then finds the element by name, merges
 * its parent styles into it and writes its attributes onto a new object. Components take their ids
 * from one counter and stay in a registry until disposed. Order matters within a test, since the
 * counter, the held group windows and the last requested group name carry over from call to call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/ui/ComponentFactory.h"
#include "com/jostrel/ui/ComponentModel.h"
#include "com/jostrel/ui/image/CustomBitmap.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "flash/display/Bitmap.h"
#include "flash/filters/GlowFilter.h"
#include "flash/xml/XML.h"
#include "preloader/com/jostrel/ui/UiStandIns.h"

using com::jostrel::ui::ComponentFactory;
using com::jostrel::ui::image::CustomBitmap;
using flash::Value;
using flash::xml::XML;
using ui_standins::Box;

namespace {

class ComponentFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        factory = ComponentFactory::Instance();
        // The parent chain is listed child first, so merging cannot rely on document order. Beside
        // it stand a missing parent, a loop entered from outside, a style that is its own parent,
        // and two windows sharing one class for the group tests.
        factory->setup(XML::parse(
            u"<style name='screen'>"
            u"<sets><set stylename='glow' type='flash.filters.GlowFilter' args='0xFFFFFF'/>"
            u"<set stylename='glow2' type='flash.filters.GlowFilter' args='0x00FF00'/></sets>"
            u"<components>"
            u"<component stylename='box' classname='test.ui.Box' width='40' height='30' color='0xFF0000' x='-16.5'/>"
            u"<component stylename='child' classname='test.ui.Box' parentStyle='middle' label='child'/>"
            u"<component stylename='middle' classname='test.ui.Box' parentStyle='top' label='middle' width='7'/>"
            u"<component stylename='top' classname='test.ui.Box' label='top' width='9' height='11' color='0x00FF00'/>"
            u"<component stylename='orphan' classname='test.ui.Box' parentStyle='nobody' width='3'/>"
            u"<component stylename='loopA' classname='test.ui.Box' parentStyle='loopB'/>"
            u"<component stylename='loopB' classname='test.ui.Box' parentStyle='loopC'/>"
            u"<component stylename='loopC' classname='test.ui.Box' parentStyle='loopB'/>"
            u"<component stylename='self' classname='test.ui.Box' parentStyle='self' width='5'/>"
            u"<component stylename='mainA' classname='test.ui.MainWindow'/>"
            u"<component stylename='mainB' classname='test.ui.MainWindow'/>"
            u"<component stylename='otherA' classname='test.ui.OtherWindow'/>"
            u"<component stylename='plain' classname='test.ui.Box'/>"
            u"<component stylename='notComponent' classname='flash.display.Sprite'/>"
            u"</components>"
            u"<customDisplay><custom stylename='shape' classname='test.ui.Box' width='12'/></customDisplay>"
            u"<bitmaps><bitmapData resourceLink='lib.Picture' width='30' height='20' x='4' smoothing='true'/></bitmaps>"
            u"</style>"));
    }
    // Gives null when the style builds something other than a Box, so check the result before
    // using it with a new style.
    std::shared_ptr<Box> box(const std::u16string& style) {
        return std::dynamic_pointer_cast<Box>(factory->creat(style));
    }

    // Declared first, so it is built before SetUp runs and destroyed only after the factory
    // pointer is released.
    ui_standins::Screen screen;
    std::shared_ptr<ComponentFactory> factory;
};

TEST_F(ComponentFactoryTest, IdsRunFromOneAndEveryReadUsesOneUp) {
    auto a = box(u"box");
    auto b = box(u"box");
    EXPECT_EQ(a->id(), 1);
    EXPECT_EQ(b->id(), 2);
    // This read is not free: it takes 3 from the counter, which is why the next box gets 4.
    EXPECT_EQ(factory->componentID(), 3);
    EXPECT_EQ(box(u"box")->id(), 4);
    EXPECT_EQ(factory->getComponentByID(1), a);
}

TEST_F(ComponentFactoryTest, AttributesApplyInOneBatchAndOneRedraw) {
    auto a = box(u"box");
    EXPECT_EQ(a->redraws, 1);
    EXPECT_EQ(a->width(), 40);
    EXPECT_EQ(a->color, 0xFF0000u);
    // The style asks for -16.5 and gets -16, not the -17 that rounding down would give.
    EXPECT_EQ(a->x(), -16);  // the component keeps whole pixels
    EXPECT_EQ(a->stylename(), u"box");
}

TEST_F(ComponentFactoryTest, DisposedComponentsLeaveTheRegistryAndDirectOnesNeverJoin) {
    auto a = box(u"box");
    const int32_t id = a->id();
    a->dispose();
    EXPECT_FALSE(factory->getComponentByID(id));
    auto direct = flash::create<Box>();
    // A component made without the factory keeps -1 as its id, which is no registry key.
    EXPECT_EQ(direct->id(), -1);
    EXPECT_FALSE(factory->getComponentByID(-1));
}

TEST_F(ComponentFactoryTest, ParentChainsMergeOnceInOrder) {
    auto child = box(u"child");
    EXPECT_EQ(child->label, u"child");
    EXPECT_EQ(child->width(), 7);    // middle's, which the child lacks
    EXPECT_EQ(child->height(), 11);  // top's, which both lack
    EXPECT_EQ(child->color, 0x00FF00u);
    auto element = factory->model()->getComonentStyle(u"child");
    // The merge takes parentStyle off the stored element, so a later request has no parent left to
    // follow.
    EXPECT_FALSE(element->hasAttribute(u"parentStyle"));
    const auto attrs = element->attributes();
    ASSERT_GE(attrs.size(), 5u);
    // Merging appends. The child's own stylename and classname keep their places, and label moves
    // up to third because parentStyle, which stood before it, is gone.
    EXPECT_EQ(attrs[0].first, u"stylename");
    EXPECT_EQ(attrs[2].first, u"label");
    EXPECT_EQ(attrs[3].first, u"width");  // middle's attributes come next, then top's
    // A parent changed afterwards no longer reaches the merged style.
    factory->model()->getComonentStyle(u"top")->setAttribute(u"height", u"99");
    EXPECT_EQ(box(u"child")->height(), 11);
    // A parent that no document defines is passed over, and the style keeps what it has.
    EXPECT_EQ(box(u"orphan")->width(), 3);
}

TEST_F(ComponentFactoryTest, AParentLoopIsAnErrorAndASelfLoopEnds) {
    // loopA leads to loopB, loopB to loopC and loopC back to loopB. The walk would never reach a
    // style without a parent, so it has to end in an error.
    EXPECT_THROW(factory->creat(u"loopA"), flash::Error);
    // A style that names itself does not count as such a loop; it is built with its own width.
    EXPECT_EQ(box(u"self")->width(), 5);
}

TEST_F(ComponentFactoryTest, CreatPrecedenceAndArguments) {
    // A component style wins and gets no arguments; a custom style gets no id.
    const Value args[] = {Value(1)};
    auto a = std::dynamic_pointer_cast<Box>(factory->creat(u"box", args));
    ASSERT_TRUE(a);
    auto custom = box(u"shape");
    EXPECT_EQ(custom->id(), -1);
    EXPECT_EQ(custom->width(), 12);
    // Otherwise a class of that name, with the arguments.
    const Value glowArgs[] = {Value(0x123456)};
    auto glow = std::dynamic_pointer_cast<flash::filters::GlowFilter>(factory->creat(u"flash.filters.GlowFilter", glowArgs));
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->getProperty(u"color").toUint32(), 0x123456u);
    // The class lookup is the last resort, so a name unknown everywhere surfaces as its
    // ReferenceError.
    EXPECT_THROW(factory->creat(u"no.such.Style"), flash::ReferenceError);
    // These two calls search one kind of style each and do not fall back: shape is a custom style
    // and box a component style, so both miss.
    EXPECT_THROW(factory->creatComponentByStylename(u"shape"), flash::Error);
    EXPECT_THROW(factory->creatCustomObject(u"box"), flash::Error);
}

TEST_F(ComponentFactoryTest, AStyleOfANonComponentClassStillUsesAnId) {
    EXPECT_ANY_THROW(factory->creat(u"notComponent"));
    // The failed build above used up 1 before it threw, so ids may have gaps.
    EXPECT_EQ(factory->componentID(), 2);
}

TEST_F(ComponentFactoryTest, BitmapStylesAndTheBareClassFallback) {
    auto styled = std::dynamic_pointer_cast<CustomBitmap>(factory->creat(u"lib.Picture"));
    ASSERT_TRUE(styled);
    EXPECT_EQ(styled->resourceLink(), u"lib.Picture");
    // The element has no stylename of its own; its resource link serves as one.
    EXPECT_EQ(styled->stylename(), u"lib.Picture");
    EXPECT_EQ(styled->x(), 4);
    EXPECT_TRUE(styled->smoothing());

    // A bare library class that no style names: a bitmap of the picture's size, then a style for it.
    factory->model()->deleteConfig(u"screen");
    auto first = std::dynamic_pointer_cast<CustomBitmap>(factory->creatBitmap(u"lib.Picture"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 30);
    // Built straight from the class, so no link is set. The same call stores a style under the
    // class name, with the picture's width of 30.
    EXPECT_EQ(first->resourceLink(), u"");
    auto recorded = factory->model()->getBitmapSet(u"lib.Picture");
    ASSERT_TRUE(recorded);
    EXPECT_EQ(recorded->attribute(u"width"), u"30");
    // This time the stored style answers, so the link is set. Smoothing is off because only the
    // deleted style asked for it.
    auto second = std::dynamic_pointer_cast<CustomBitmap>(factory->creat(u"lib.Picture"));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->resourceLink(), u"lib.Picture");
    EXPECT_FALSE(second->smoothing());

    // An unknown name yields null, but a class that exists and holds no picture throws, so callers
    // must be ready for both.
    EXPECT_FALSE(factory->creatBitmap(u"no.such.Picture"));
    EXPECT_ANY_THROW(factory->creatBitmap(u"test.ui.Box"));  // a class that is no bitmap data
}

TEST_F(ComponentFactoryTest, GroupRequestsToggleAndHandBack) {
    auto opened = factory->createComponentGroupByStylename(u"mainA");
    ASSERT_TRUE(opened);
    // The last requested name is remembered, which is how a repeated request is told from a return
    // to a window.
    EXPECT_EQ(factory->preStylename, Value(u"mainA"));
    EXPECT_FALSE(factory->createComponentGroupByStylename(u"mainA"));  // second in a row closes it
    EXPECT_TRUE(std::dynamic_pointer_cast<Box>(opened)->isDie);
    EXPECT_EQ(factory->preStylename, Value(u""));
    auto again = factory->createComponentGroupByStylename(u"mainA");
    EXPECT_NE(again, opened);

    // A window of another group leaves mainA open and only changes the remembered name. The next
    // request for mainA is then no repeat and gets the held window back.
    auto other = factory->createComponentGroupByStylename(u"otherA");
    EXPECT_EQ(factory->createComponentGroupByStylename(u"mainA"), again);  // held, not built again
    EXPECT_FALSE(std::dynamic_pointer_cast<Box>(other)->isDie);

    // A member of the same group takes its place.
    auto b = factory->createComponentGroupByStylename(u"mainB");
    EXPECT_TRUE(std::dynamic_pointer_cast<Box>(again)->isDie);
    EXPECT_FALSE(std::dynamic_pointer_cast<Box>(b)->isDie);

    try {
        // A plain Box belongs to no group. The text of the error is fixed, so the message is
        // compared and not just the type.
        factory->createComponentGroupByStylename(u"plain");
        FAIL() << "no error";
    } catch (const flash::Error& e) {
        EXPECT_EQ(e.message(), u"该实例没有分配组，请重载groups().");
    }
}

TEST_F(ComponentFactoryTest, OlderGroupRequestDisposesAndHandsBackTheHeldWindow) {
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseB));
    ui_standins::standInDomain();
    // Fetched again after the switch and given its own document, because the fixture's factory was
    // set up under the base edition.
    auto older = ComponentFactory::Instance();
    older->setup(XML::parse(u"<style><component stylename='w' classname='test.ui.MainWindow'/></style>"));
    auto opened = older->createComponentGroupByStylename(u"w");
    EXPECT_TRUE(older->preStylename.isNull());
    // Here a repeat disposes the held window and still returns it, where the base edition returns
    // null. The caller gets an object that is already dead.
    auto handed = older->createComponentGroupByStylename(u"w");
    EXPECT_EQ(handed, opened);
    EXPECT_TRUE(std::dynamic_pointer_cast<Box>(handed)->isDie);
}

TEST_F(ComponentFactoryTest, FilterListsHoldTheSharedSets) {
    // Commas separate frames and bars separate the filters of one frame, with blanks trimmed. The
    // word null gives a null frame, glow|glow2 a list of two, and an unknown name a list holding
    // one null.
    auto frames = factory->creatFrameFilters(u"null, glow|glow2 ,missing");
    ASSERT_EQ(frames->length(), 3u);
    EXPECT_TRUE(frames->get(0).isNull());
    auto second = frames->get(1).as<flash::Array>();
    ASSERT_TRUE(second);
    ASSERT_EQ(second->length(), 2u);
    // Identity is compared: the list holds the model's own filter and not a copy, so changing it
    // changes it wherever the set is listed.
    EXPECT_EQ(second->get(0).toObject(), factory->model()->getSet(u"glow"));
    EXPECT_EQ(second->get(1).toObject(), factory->model()->getSet(u"glow2"));
    EXPECT_TRUE(frames->get(2).as<flash::Array>()->get(0).isNull());
}

TEST_F(ComponentFactoryTest, ArgumentListsSplitAtCommasAndTrim) {
    struct Case {
        std::u16string in;
        std::vector<std::u16string> out;
    };
    // Empty text still gives one empty item and a lone comma gives two. The result is never empty,
    // and an empty item keeps the later ones in position.
    for (const auto& c : std::vector<Case>{{u"", {u""}}, {u" a , b ", {u"a", u"b"}}, {u"a,,b", {u"a", u"", u"b"}}, {u",", {u"", u""}}})
        EXPECT_EQ(ComponentFactory::parasArgs(c.in), c.out) << flash::toUtf8(c.in);
}

TEST_F(ComponentFactoryTest, ObjectsByNameExistOnlyInEditionsThatHaveThem) {
    auto obj = flash::newObject();
    const Value add[] = {Value(u"k"), Value(obj)};
    const Value key[] = {Value(u"k")};
    factory->callProperty(u"addInstanceByStyleName", add);
    EXPECT_EQ(factory->callProperty(u"getInstanceByStyleName", key).toObject(), obj);
    factory->callProperty(u"removeInstanceByStyleName", key);
    // A removed name reads as undefined, not null.
    EXPECT_TRUE(factory->callProperty(u"getInstanceByStyleName", key).isUndefined());
    // The entry points are called by name throughout, since in this edition it is the name itself
    // that must be gone.
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::EnglishB));
    EXPECT_THROW(factory->callProperty(u"getInstanceByStyleName", key), flash::ReferenceError);
}

}  // namespace
