/*
 * Checks the store that reads style documents and files their elements by kind: component, custom
 * and bitmap styles, finished sets and tip names. A document is read once per document name, the
 * getters answer from what was filed, and deleteConfig removes the keys a document recorded. Sets
 * are built while the document is read, so a bad class or argument list fails in addComponentSet.
 * Each test starts with an empty model in the base edition; some then switch to compare another
 * edition.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "com/jostrel/ui/ComponentModel.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/filters/ColorMatrixFilter.h"
#include "flash/filters/GlowFilter.h"
#include "flash/text/TextFormat.h"
#include "flash/utils/Dictionary.h"
#include "flash/xml/XML.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::ui::ComponentModel;
using flash::Value;
using flash::xml::XML;

namespace {

// A set class that keeps the arguments it was constructed with and one property.
class Recorder : public flash::Object {
public:
    std::vector<Value> args;
    std::u16string label;
};
// The raw constructor stores its arguments untouched, so a test can see what an args attribute was
// turned into. It accepts 0 to 13 of them. The class is filed under its own library, which SetUp
// binds.
const auto recorderClass =
    flash::Registration<Recorder>(u"test.style.Recorder", u"Object", "test-stylemodel")
        .rawConstructor(0, 13,
                        [](std::span<const Value> a, const flash::ClassInfo* as) {
                            auto r = flash::createAs<Recorder>(as);
                            r->args.assign(a.begin(), a.end());
                            return r;
                        })
        .field(u"label", &Recorder::label);

class ComponentModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        edition::RunningPreloader::start(edition::Editions::base());
        auto domain = testing_preloader::preloaderDomain();
        // Set classes are found by name, so both libraries must be bound before a document is
        // read: this one supplies the filters and the text format, the next one the Recorder.
        domain->bind(flash::NativeLibrary::named("runtime"));
        domain->bind(flash::NativeLibrary::named("test-stylemodel"));
        com::jostrel::utils::ClassUtils::setUiSourceDomain(domain);
        model = flash::create<ComponentModel>();
    }
    void add(const std::u16string& markup) { model->addComponentSet(XML::parse(markup)); }
    // Gives null both for an unknown key and for a set of another class.
    std::shared_ptr<Recorder> recorder(const std::u16string& key) {
        return std::dynamic_pointer_cast<Recorder>(model->getSet(key));
    }

    std::shared_ptr<ComponentModel> model;
};

TEST_F(ComponentModelTest, ADocumentIsParsedOncePerName) {
    add(u"<style name='a'><sets><set stylename='s' type='test.style.Recorder' args='1'/></sets></style>");
    auto first = model->getSet(u"s");
    // The document's name is already known, so nothing in it is read: s stays the very object
    // built before, and c is not stored although it is new.
    add(u"<style name='a'><set stylename='s' type='test.style.Recorder' args='2'/><component stylename='c'/></style>");
    EXPECT_EQ(model->getSet(u"s"), first);
    EXPECT_FALSE(model->getComonentStyle(u"c"));
    // Two documents without a name: only the first is read.
    add(u"<style><component stylename='x'/></style>");
    add(u"<style><component stylename='y'/></style>");
    EXPECT_TRUE(model->getComonentStyle(u"x"));
    EXPECT_FALSE(model->getComonentStyle(u"y"));
}

TEST_F(ComponentModelTest, DuplicateStyleNamesRaiseTheFixedTextPerEdition) {
    // Component and custom styles are filed apart, so w may stand in both without counting as a
    // duplicate. Only a second component named w clashes.
    add(u"<style name='a'><component stylename='w' classname='first'/><custom stylename='w' classname='c'/></style>");
    try {
        add(u"<style name='b'><component stylename='v'/><component stylename='w' classname='second'/>"
            u"<custom stylename='later'/></style>");
        FAIL() << "no error";
    } catch (const flash::Error& e) {
        EXPECT_EQ(e.message(), u"样式重名。。。请注意检查!!!!!!!!w");
    }
    EXPECT_EQ(model->getComonentStyle(u"w")->attribute(u"classname"), u"first");
    EXPECT_TRUE(model->getComonentStyle(u"v"));         // stored before the failure
    EXPECT_FALSE(model->getCustomObjectStyle(u"later"));  // not read after it
    // The name stays recorded: handing the document again parses nothing.
    EXPECT_NO_THROW(add(u"<style name='b'><component stylename='w'/></style>"));

    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseB));
    auto older = flash::create<ComponentModel>();
    // Custom styles are guarded by the same check. The fixed text of this edition differs only in
    // how its three dots are written.
    older->addComponentSet(XML::parse(u"<style name='a'><custom stylename='k'/></style>"));
    try {
        older->addComponentSet(XML::parse(u"<style name='b'><custom stylename='k'/></style>"));
        FAIL() << "no error";
    } catch (const flash::Error& e) {
        EXPECT_EQ(e.message(), u"样式重名...请注意检查!!!!!!!!k");
    }
}

TEST_F(ComponentModelTest, SetsAreBuiltFromTheirArgumentLists) {
    add(u"<style name='a'>"
        u"<set stylename='none' type='test.style.Recorder'/>"
        u"<set stylename='list' type='test.style.Recorder' args=' 1 ,, two ' label='L'/>"
        u"<set stylename='glow' type='flash.filters.GlowFilter' args='0xFF0000,0.5,4,6,2'/>"
        u"<set stylename='grey' type='flash.filters.ColorMatrixFilter'"
        u" args='0.3,0.6,0.1,0,0, 0.3,0.6,0.1,0,0, 0.3,0.6,0.1,0,0, 0,0,0,1,0'/>"
        u"<set stylename='font' type='flash.text.TextFormat' args='DejaVu Sans,14' leading='3'/>"
        u"</style>");
    ASSERT_TRUE(recorder(u"none"));
    // A missing args attribute is read as empty text, and splitting that gives one empty argument,
    // not none.
    ASSERT_EQ(recorder(u"none")->args.size(), 1u);
    EXPECT_EQ(recorder(u"none")->args[0], Value(u""));
    const auto& list = recorder(u"list")->args;
    // The items are trimmed, and the empty one between the commas is kept, so the arguments after
    // it do not shift.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], Value(u"1"));
    EXPECT_EQ(list[1], Value(u""));
    EXPECT_EQ(list[2], Value(u"two"));
    // The label is not part of args; it is written as a property once the object exists.
    EXPECT_EQ(recorder(u"list")->label, u"L");

    auto glow = std::dynamic_pointer_cast<flash::filters::GlowFilter>(model->getSet(u"glow"));
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->getProperty(u"color").toUint32(), 0xFF0000u);
    // The arguments run color, alpha, blurX, blurY, strength, so the fourth item, 6, lands here.
    EXPECT_DOUBLE_EQ(glow->getProperty(u"blurY").toNumber(), 6);

    // Twenty items, one list argument.
    auto grey = std::dynamic_pointer_cast<flash::filters::ColorMatrixFilter>(model->getSet(u"grey"));
    ASSERT_TRUE(grey);
    // Each row of the matrix has five values, so index 1 is the green factor of the red row and
    // 18, or 3 * 5 + 3, is the alpha factor of the alpha row.
    EXPECT_DOUBLE_EQ(grey->matrix()[1], 0.6);
    EXPECT_DOUBLE_EQ(grey->matrix()[18], 1);

    auto font = std::dynamic_pointer_cast<flash::text::TextFormat>(model->getSet(u"font"));
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getProperty(u"size").toNumber(), 14);
    // The size comes from the argument list, but leading has an attribute of its own and is set
    // afterwards.
    EXPECT_EQ(font->getProperty(u"leading").toNumber(), 3);
}

TEST_F(ComponentModelTest, SetFailuresReachTheCaller) {
    EXPECT_THROW(add(u"<style name='a'><set stylename='s' type='no.such.Class'/></style>"), flash::ReferenceError);
    // Fourteen arguments, one more than the Recorder accepts. The error leaves addComponentSet and
    // is not swallowed.
    EXPECT_THROW(add(u"<style name='b'><set stylename='s' type='test.style.Recorder' args='1,2,3,4,5,6,7,8,9,10,11,12,13,14'/></style>"),
                 flash::IllegalOperationError);
}

TEST_F(ComponentModelTest, TipNamesComeFromTheFirstDirectTipsChild) {
    add(u"<style name='a'><tips alltips='a,,a,b'/><tips alltips='c'/><group><tips alltips='d'/></group></style>");
    add(u"<style name='b'><tips alltips='b, e'/></style>");
    const auto& names = model->allTipStyles()->items();
    // Names from both documents go into one list without repeats, so a and b appear once. The
    // empty item counts as a name, and nothing is trimmed: e keeps its leading blank. The second
    // tips element and the nested one add nothing.
    const std::vector<Value> expected = {Value(u"a"), Value(u""), Value(u"b"), Value(u" e")};
    EXPECT_EQ(names, expected);
}

TEST_F(ComponentModelTest, BitmapStylesAndTheirStyleNames) {
    add(u"<style name='a'><bitmaps>"
        u"<bitmapData resourceLink='lib.Pic' stylename='old' width='4'/>"
        u"<bitmapData resourceLink='lib.Both'/><bitmap resourceLink='lib.Both'/>"
        u"</bitmaps></style>");
    auto pic = model->getBitmapSet(u"lib.Pic");
    ASSERT_TRUE(pic);
    // The resource link replaces the stylename that the document gave.
    EXPECT_EQ(pic->attribute(u"stylename"), u"lib.Pic");
    auto both = model->getBitmapSet(u"lib.Both");
    ASSERT_TRUE(both);
    EXPECT_EQ(both->name(), u"bitmap");
    // Both elements share one key, and the later one, a bitmap, wins. It gets no stylename from
    // its link as a bitmapData element does.
    EXPECT_EQ(model->getBitmapSet(u"lib.Both")->attribute(u"stylename"), u"");
}

TEST_F(ComponentModelTest, DeleteConfigForgetsTheDocumentsKeysEverywhere) {
    add(u"<style name='a'><component stylename='shared'/><component stylename='mine'/>"
        u"<bitmap resourceLink='lib.B'/><tips alltips='t'/></style>");
    add(u"<style name='b'><custom stylename='shared'/><set stylename='mine' type='test.style.Recorder'/></style>");
    // Document b recorded the keys shared and mine. Each is removed by key alone from every kind
    // of style, without asking who stored it, so document a loses two components although b held
    // neither name as a component.
    model->deleteConfig(u"b");
    EXPECT_FALSE(model->getComonentStyle(u"shared"));  // another document's style of the same key goes too
    EXPECT_FALSE(model->getComonentStyle(u"mine"));
    EXPECT_FALSE(model->getCustomObjectStyle(u"shared"));
    EXPECT_TRUE(model->getBitmapSet(u"lib.B"));  // never recorded
    EXPECT_EQ(model->allTipStyles()->length(), 1u);
    // The document can be handed over and parsed again.
    add(u"<style name='b'><custom stylename='shared'/></style>");
    EXPECT_TRUE(model->getCustomObjectStyle(u"shared"));
    model->deleteConfig(u"nothing");  // no record: nothing changes
    EXPECT_TRUE(model->getCustomObjectStyle(u"shared"));
}

TEST_F(ComponentModelTest, DeleteComponentConfigLeavesTheStyleBuildable) {
    add(u"<style name='doc'><component stylename='w' classname='k'/></style>");
    // The pair holds the document's name at 0 and the style element at 1.
    auto pair = model->getComponentConfig(u"w");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->get(0), Value(u"doc"));
    // This takes away the pair and the document's claim on w, but not the filed style. A second
    // call therefore has nothing to return, while the style can still be looked up, even after its
    // document is deleted.
    auto removed = model->deleteComponentConfig(u"w");
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->get(1).as<XML>()->attribute(u"classname"), u"k");
    EXPECT_FALSE(model->deleteComponentConfig(u"w"));
    EXPECT_TRUE(model->getComonentStyle(u"w"));
    model->deleteConfig(u"doc");
    EXPECT_TRUE(model->getComonentStyle(u"w"));  // it no longer belongs to the document
}

TEST_F(ComponentModelTest, ReleasingEditionsKeepOnlyTheStyleElements) {
    auto doc = XML::parse(u"<style name='a'><components><component stylename='w'/></components></style>");
    model->addComponentSet(doc);
    EXPECT_FALSE(model->getComonentStyle(u"w")->parent());  // a copy of its own
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::EnglishB));
    auto whole = flash::create<ComponentModel>();
    // The first model took copies, so the same document is still whole and can be handed to the
    // second.
    whole->addComponentSet(doc);
    EXPECT_TRUE(whole->getComonentStyle(u"w")->parent());  // still inside the document
    // An element that keeps its parent keeps the whole document reachable. This edition also has
    // no deleteConfig under that name.
    EXPECT_THROW(whole->callProperty(u"deleteConfig", std::vector<Value>{Value(u"a")}), flash::ReferenceError);
}

}  // namespace
