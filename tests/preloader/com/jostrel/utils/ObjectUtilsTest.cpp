/*
 * Checks ObjectUtils in two large parts: disposing of display objects and trees, and copying,
 * encoding or cloning data. For disposal, small helper classes write their names into one shared
 * log, so a test can compare which objects were disposed of and in what order. For copying,
 * registered helper classes offer properties of different types, since the functions find
 * properties through the registration. The fixture clears the log and starts the base edition
 * before each test, and its player drives loading and tweens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/jostrel/instance/IManualSize.h"
#include "com/jostrel/ui/core/Component.h"
#include "com/jostrel/ui/core/Disposeable.h"
#include "com/jostrel/ui/tip/IManualTipTargetSize.h"
#include "com/jostrel/utils/ObjectUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/Date.h"
#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "flash/core/NumberText.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"
#include "flash/display/Bitmap.h"
#include "flash/display/BitmapData.h"
#include "flash/display/Loader.h"
#include "flash/display/MovieClip.h"
#include "flash/display/Shape.h"
#include "flash/display/Sprite.h"
#include "flash/render/PngCodec.h"
#include "flash/tween/Tween.h"
#include "flash/utils/ByteArray.h"
#include "flash/utils/Dictionary.h"
#include "flash/xml/XML.h"

using com::jostrel::ui::core::Component;
using com::jostrel::utils::ObjectUtils;
using flash::Value;
using flash::display::Bitmap;
using flash::display::BitmapData;
using flash::display::MovieClip;
using flash::display::Sprite;

namespace {

// Shared by the helper classes below and emptied in SetUp; without that, names from an earlier
// test would spoil the comparisons of order.
std::vector<std::u16string> disposalLog;

// Makes new pixels at each call, so freeing one bitmap's data cannot affect another's.
std::shared_ptr<BitmapData> pixels() {
    return flash::create<BitmapData>(2, 2);
}

// A framework bitmap: it decides about its pixels itself.
class OwnBitmap : public Bitmap, public com::jostrel::ui::core::Disposeable {
public:
    explicit OwnBitmap(std::u16string name = u"") : Bitmap(pixels()) { setName(std::move(name)); }
    // Records the name and leaves the pixels alone. A test can thus tell whether this method ran
    // or the general rule for bitmaps, which frees them.
    void dispose() override { disposalLog.push_back(name()); }
};

// A clip with an operation named dispose, found by name only.
class ClipWithDispose : public MovieClip {
public:
    // The class does not implement Disposeable, so this can be reached only through the name
    // registered further down. It does not stop the clip either, which lets a test see who did.
    void dispose() { disposalLog.push_back(name()); }
};

// Public data of every copyable type, one of another type, and a getter-setter property.
class Record : public flash::Object {
public:
    int32_t level = 0;
    uint32_t gold = 0;
    std::u16string title;
    bool active = false;
    double ratio = 0;
    std::shared_ptr<flash::Date> born;
    std::shared_ptr<flash::Object> other;
    double speed() const { return speed_; }
    void setSpeed(double v) { speed_ = v; }
    // Not registered under its own name; by name it can be reached only through the speed
    // accessor.
    double speed_ = 0;
};

// A style target with a truth value, a text, a number, whole numbers and an object property.
class StyleTarget : public Component {
public:
    bool shown = true;
    std::u16string caption;
    double scale = 1;
    int32_t offset = 0;
    uint32_t colour = 0;
    std::shared_ptr<flash::display::Sprite> icon;
    int redraws = 0;

protected:
    // Counts the actual updates of the component, apart from the events it sends, so a test can
    // check that a batch causes one of each.
    void onProppertiesUpdate() override {
        Component::onProppertiesUpdate();
        ++redraws;
    }
};

// Runs while the program initialises, so the classes are known by name before the first test
// starts.
const auto registrations = [] {
    flash::Registration<OwnBitmap>(u"test.objects.OwnBitmap", u"flash.display.Bitmap", "test-objects");
    flash::Registration<ClipWithDispose>(u"test.objects.ClipWithDispose", u"flash.display.MovieClip", "test-objects")
        .method(u"dispose", &ClipWithDispose::dispose);
    flash::Registration<Record>(u"test.objects.Record", u"Object", "test-objects")
        .field(u"level", &Record::level)
        .field(u"gold", &Record::gold)
        .field(u"title", &Record::title)
        .field(u"active", &Record::active)
        .field(u"ratio", &Record::ratio)
        .field(u"born", &Record::born)
        .field(u"other", &Record::other)
        .accessor(u"speed", &Record::speed, &Record::setSpeed);
    // The C++ type of each field decides how an attribute text is converted: the same text "false"
    // becomes a truth value, a text or a number depending on the property.
    flash::Registration<StyleTarget>(u"test.objects.StyleTarget", u"com.jostrel.ui.core.Component", "preloader")
        .field(u"shown", &StyleTarget::shown)
        .field(u"caption", &StyleTarget::caption)
        .field(u"scale", &StyleTarget::scale)
        .field(u"offset", &StyleTarget::offset)
        .field(u"colour", &StyleTarget::colour)
        .field(u"icon", &StyleTarget::icon);
    return true;
}();

std::shared_ptr<flash::xml::XML> element(const char16_t* text) {
    return flash::xml::XML::parse(text);
}

template <class T>
std::shared_ptr<T> named(const char16_t* name) {
    auto o = flash::create<T>();
    o->setName(name);
    return o;
}

class ObjectUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        edition::RunningPreloader::start(edition::Editions::base());
        disposalLog.clear();
    }

    // A movie-loader that shows a loaded picture: its content is a bitmap it holds as its one child.
    std::shared_ptr<flash::display::Loader> loaderWithPicture() {
        auto loader = flash::create<flash::display::Loader>();
        auto picture = flash::create<BitmapData>(4, 3, false, 0xFF336699u);
        // The picture is encoded as a real PNG and loaded from bytes, so the loader goes through
        // its normal path and makes its own bitmap content.
        loader->loadBytes(flash::utils::ByteArray::fromBytes(flash::render::PngCodec::encode(*picture)));
        // The content appears only while the player runs, so it is awaited with a limit. A timeout
        // is reported here, but the loader is returned all the same.
        EXPECT_TRUE(player.runUntil([&] { return loader->content() != nullptr; }, 5000));
        return loader;
    }

    // With the virtual clock, time moves when a test drives the player, so tweens and loading do
    // not depend on the speed of the machine.
    flash::Player player{flash::Player::Clock::Virtual, 24};
};

}  // namespace

TEST_F(ObjectUtilsTest, TheFirstMatchingKindDecides) {
    auto box = flash::create<Sprite>();

    // A framework bitmap: its own dispose, no pixels freed by the rule.
    auto own = std::make_shared<OwnBitmap>(u"own");
    box->addChild(own);
    ObjectUtils::disposeObject(Value(own));
    EXPECT_EQ(own->parent(), nullptr);
    EXPECT_EQ(disposalLog, std::vector<std::u16string>{u"own"});
    // The dispose of the helper only logs, so pixels freed here would mean that the rule for plain
    // bitmaps had run as well.
    EXPECT_FALSE(own->bitmapData()->disposed());

    // A plain bitmap: taken out, pixels freed, and it still refers to them.
    auto plain = flash::create<Bitmap>(pixels());
    // Kept separately, so that the freed state can be read and the bitmap's reference compared
    // with it.
    auto data = plain->bitmapData();
    box->addChild(plain);
    ObjectUtils::disposeObject(Value(plain));
    EXPECT_EQ(plain->parent(), nullptr);
    EXPECT_TRUE(data->disposed());
    EXPECT_EQ(plain->bitmapData(), data);

    // A clip with a dispose member is disposed by it and not stopped; one without is stopped.
    auto withDispose = named<ClipWithDispose>(u"clip");
    auto bare = flash::create<MovieClip>();
    box->addChild(withDispose);
    box->addChild(bare);
    ObjectUtils::disposeObject(Value(withDispose));
    ObjectUtils::disposeObject(Value(bare));
    // Still playing, because the first matching rule ends the matter: having a dispose member
    // rules out the stop that the bare clip gets.
    EXPECT_TRUE(withDispose->isPlaying());
    EXPECT_FALSE(bare->isPlaying());
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_EQ(disposalLog.back(), u"clip");

    // A container is taken out; its children stay in it, undisposed.
    auto holder = flash::create<Sprite>();
    auto inside = flash::create<MovieClip>();
    holder->addChild(inside);
    box->addChild(holder);
    ObjectUtils::disposeObject(Value(holder));
    EXPECT_EQ(holder->parent(), nullptr);
    EXPECT_EQ(inside->parent(), holder.get());
    EXPECT_TRUE(inside->isPlaying());

    // A dynamic function named dispose counts as a member.
    auto dynamicOwner = flash::newObject();
    int called = 0;
    dynamicOwner->setDynamic(u"dispose", Value(flash::makeFunction([&](std::span<const Value>) {
                                 ++called;
                                 return Value();
                             })));
    ObjectUtils::disposeObject(Value(dynamicOwner));
    EXPECT_EQ(called, 1);

    // Pixel data and bytes; plain values do nothing.
    auto loose = pixels();
    ObjectUtils::disposeObject(Value(loose));
    EXPECT_TRUE(loose->disposed());
    auto bytes = flash::create<flash::utils::ByteArray>();
    bytes->writeUTFBytes(u"abc");
    ObjectUtils::disposeObject(Value(bytes));
    EXPECT_EQ(bytes->length(), 0u);
    // Undefined, null, a number and a text all reach the end without an exception, so a caller
    // need not test a value first.
    for (const Value& v : {Value(), Value(flash::null), Value(3), Value(u"text")}) ObjectUtils::disposeObject(v);
}

TEST_F(ObjectUtilsTest, AMovieLoaderUnloadsInsteadOfGivingUpItsContent) {
    auto box = flash::create<Sprite>();
    auto loader = loaderWithPicture();
    box->addChild(loader);
    auto content = std::dynamic_pointer_cast<Bitmap>(loader->content());
    ASSERT_TRUE(content);
    auto data = content->bitmapData();
    // The parent of this bitmap is a loader, from which a child cannot simply be removed. The rule
    // asks the loader to unload instead, then frees the pixels; the loader stays in its own
    // parent.
    ObjectUtils::disposeObject(Value(content));
    EXPECT_EQ(loader->content(), nullptr);  // unloaded
    EXPECT_EQ(loader->parent(), box.get());
    EXPECT_TRUE(data->disposed());

    // The loader itself is taken out and keeps its content.
    auto again = loaderWithPicture();
    box->addChild(again);
    ObjectUtils::disposeObject(Value(again));
    EXPECT_EQ(again->parent(), nullptr);
    EXPECT_NE(again->content(), nullptr);
}

TEST_F(ObjectUtilsTest, EmptyingAContainerDisposesItsChildrenInIndexOrder) {
    auto box = flash::create<Sprite>();
    // The containers hold the only lasting references to these bitmaps, so the log is what remains
    // to show that dispose ran.
    for (auto name : {u"a", u"b", u"c"}) box->addChild(std::make_shared<OwnBitmap>(name));
    ObjectUtils::disposeAllChildren(box);
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_EQ(disposalLog, (std::vector<std::u16string>{u"a", u"b", u"c"}));

    // removeChildAllChildren does the same; FromStage only takes them out.
    for (auto name : {u"d", u"e"}) box->addChild(std::make_shared<OwnBitmap>(name));
    ObjectUtils::removeChildAllChildren(box);
    EXPECT_EQ(disposalLog.size(), 5u);
    for (auto name : {u"f", u"g"}) box->addChild(std::make_shared<OwnBitmap>(name));
    ObjectUtils::removeChildAllChildrenFromStage(box);
    EXPECT_EQ(box->numChildren(), 0);
    // The count stays at five: f and g left the container without a call of their dispose.
    EXPECT_EQ(disposalLog.size(), 5u);
    // The loop runs once, with a null container, which all three functions must accept.
    for (auto empty : {ObjectUtils::ContainerPtr()}) {
        ObjectUtils::disposeAllChildren(empty);
        ObjectUtils::disposeViolentMc(empty);
        ObjectUtils::disposeAllGrandson(empty);
    }
}

TEST_F(ObjectUtilsTest, ViolentDisposalGoesChildrenFirstFromTheLastAndStopsEveryClip) {
    auto outer = named<ClipWithDispose>(u"outer");
    auto inner = named<ClipWithDispose>(u"inner");
    inner->addChild(std::make_shared<OwnBitmap>(u"first"));
    inner->addChild(std::make_shared<OwnBitmap>(u"second"));
    auto loader = loaderWithPicture();
    auto loaded = loader->content();
    outer->addChild(loader);
    // The loader has index 0 and inner index 1. Working from the last child, inner comes first and
    // gives second, first, inner; the loader leaves no entry, and outer closes the list.
    outer->addChild(inner);
    // A plain sprite, despite its name. It gives outer a parent, so that its removal can be
    // checked.
    auto stage = flash::create<Sprite>();
    stage->addChild(outer);

    ObjectUtils::disposeViolentMc(outer);
    EXPECT_EQ(disposalLog, (std::vector<std::u16string>{u"second", u"first", u"inner", u"outer"}));
    // Both clips have a dispose member and are stopped nevertheless, unlike in disposeObject,
    // where that member replaces the stop.
    EXPECT_FALSE(outer->isPlaying());
    EXPECT_FALSE(inner->isPlaying());
    EXPECT_EQ(outer->parent(), nullptr);
    EXPECT_EQ(loader->parent(), nullptr);
    // The walk takes the loader out but does not go down into it, so the loaded picture stays
    // attached and its pixels stay usable.
    EXPECT_EQ(loader->content(), loaded);  // the loader keeps its content
    EXPECT_FALSE(std::dynamic_pointer_cast<Bitmap>(loaded)->bitmapData()->disposed());
}

TEST_F(ObjectUtilsTest, DeepTreesComeDownWithoutExhaustingTheStack) {
    // Built from the leaf up, so that each addition is cheap.
    constexpr int depth = 100000;
    auto leaf = std::make_shared<OwnBitmap>(u"leaf");
    auto deepest = flash::create<MovieClip>();
    deepest->addChild(leaf);
    std::shared_ptr<MovieClip> root = deepest;
    // Wraps the tree in one more clip at each turn, which puts the leaf under 100001 clips. One
    // nested call per level would need more stack than a thread normally has, so both functions
    // must walk the tree without recursion.
    for (int i = 0; i < depth; ++i) {
        auto parent = flash::create<MovieClip>();
        parent->addChild(root);
        root = parent;
    }
    // Stopping is checked before the disposal, because the disposal stops clips as well and would
    // hide a failure here.
    ObjectUtils::stopAllSubClips(root);
    EXPECT_FALSE(deepest->isPlaying());
    ObjectUtils::disposeViolentMc(root);
    EXPECT_EQ(disposalLog, std::vector<std::u16string>{u"leaf"});
    // The deepest clip has lost its parent and the root its child, so the tree was taken apart at
    // both ends and not merely detached at the top.
    EXPECT_EQ(deepest->parent(), nullptr);
    EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(ObjectUtilsTest, AComponentTreeIsDisposedChildrenBeforeParents) {
    // Each level holds a framework bitmap and the next level; every dispose empties its own level first.
    class Level : public Component {
    public:
        // The base call disposes of the children before this level's name is logged, so deeper
        // levels are always logged before the one that holds them.
        void dispose() override {
            Component::dispose();
            disposalLog.push_back(name());
        }
    };
    // Kept far smaller than the depth above, because here each dispose calls the next one and the
    // calls really do nest.
    constexpr int depth = 300;
    std::vector<std::shared_ptr<Level>> levels;
    for (int i = 0; i < depth; ++i) {
        levels.push_back(flash::create<Level>());
        levels.back()->setName(u"level" + flash::intToString(i));
        // The bitmap is added before the next level and so has the lower index. On the way down
        // bitmap0 to bitmap299 are logged, and on the way back level299 to level0, 600 entries in
        // all.
        levels.back()->addChild(std::make_shared<OwnBitmap>(u"bitmap" + flash::intToString(i)));
        if (i > 0) levels[i - 1]->addChild(levels.back());
    }
    levels.front()->dispose();
    ASSERT_EQ(disposalLog.size(), 2u * depth);
    EXPECT_EQ(disposalLog.front(), u"bitmap0");  // index order: the bitmap comes before the deeper level
    EXPECT_EQ(disposalLog[1], u"bitmap1");
    // Entry 300 is the first one after all the bitmaps, and it belongs to the deepest level.
    EXPECT_EQ(disposalLog[depth], u"level" + flash::intToString(depth - 1));
    EXPECT_EQ(disposalLog.back(), u"level0");
    for (const auto& l : levels) EXPECT_TRUE(l->isDie && l->numChildren() == 0 && !l->parent());
}

TEST_F(ObjectUtilsTest, GrandsonDisposalEmptiesChildContainersWithoutDisposingThem) {
    auto box = flash::create<Sprite>();
    auto component = flash::create<Component>();
    component->addChild(std::make_shared<OwnBitmap>(u"part"));
    box->addChild(component);
    box->addChild(std::make_shared<OwnBitmap>(u"loose"));
    // The component is a container, so its content is disposed of while it is only taken out
    // itself. The loose bitmap has no children and is disposed of directly, which gives the order
    // part, loose.
    ObjectUtils::disposeAllGrandson(box);
    EXPECT_EQ(box->numChildren(), 0);
    EXPECT_EQ(component->numChildren(), 0);
    EXPECT_FALSE(component->isDie);
    EXPECT_EQ(disposalLog, (std::vector<std::u16string>{u"part", u"loose"}));
}

TEST_F(ObjectUtilsTest, SmallDisplayOperations) {
    auto box = flash::create<Sprite>();
    auto bitmap = flash::create<Bitmap>();
    auto sprite = flash::create<Sprite>();
    box->addChild(bitmap);
    box->addChild(sprite);
    // Bitmap and sprite are treated differently here: the bitmap stays in its parent, while the
    // sprite is taken out.
    ObjectUtils::disposeSelf(Value(bitmap));
    ObjectUtils::disposeSelf(Value(sprite));
    EXPECT_EQ(bitmap->parent(), box.get());
    EXPECT_EQ(sprite->parent(), nullptr);
    ObjectUtils::removeFromParent(bitmap);
    // The second call meets an object without a parent and must do nothing.
    ObjectUtils::removeFromParent(bitmap);
    EXPECT_EQ(box->numChildren(), 0);

    const ObjectUtils::DisplayPtr both[] = {bitmap, sprite};
    ObjectUtils::modifyVisibility(false, both);
    EXPECT_FALSE(bitmap->visible());
    EXPECT_FALSE(sprite->visible());

    sprite->graphics()->beginFill(0);
    sprite->graphics()->drawRect(0, 0, 10, 10);
    // A width or height of 0 in the rectangle means leave it as it is. Applying the zeros would
    // flatten the 10 x 10 drawing. The next call has a width of 20 and a height of 0, so the width
    // changes alone.
    ObjectUtils::copyPropertyByRectangle(sprite, flash::create<flash::geom::Rectangle>(5, 6, 0, 0));
    EXPECT_EQ(sprite->x(), 5);
    EXPECT_EQ(sprite->y(), 6);
    EXPECT_EQ(sprite->width(), 10);
    ObjectUtils::copyPropertyByRectangle(sprite, flash::create<flash::geom::Rectangle>(1, 2, 20, 0));
    EXPECT_EQ(sprite->width(), 20);
    EXPECT_EQ(sprite->height(), 10);
}

TEST_F(ObjectUtilsTest, CleanFrameScriptRemovesTheFirstAndLastFramesScripts) {
    auto clip = flash::create<MovieClip>();
    clip->setFrames(3);
    int runs = 0;
    // Frame scripts count frames from 0, so 0 and 2 are the first and last of three frames.
    clip->addFrameScript(0, [&] { ++runs; });
    clip->addFrameScript(2, [&] { ++runs; });
    ObjectUtils::cleanFrameScript(clip);
    // A script on the middle frame serves as a check on the test itself: if it never ran, a count
    // of 0 for the removed scripts would prove nothing.
    int control = 0;
    clip->addFrameScript(1, [&] { ++control; });
    // Four steps are more than the three frames, so the playing clip passes each frame at least
    // once. The three calls belong together in this order: move on, build the frame, run its
    // script.
    for (int frame = 0; frame < 4; ++frame) {
        clip->advanceFrame();
        clip->constructPendingFrame();
        clip->runPendingScript();
    }
    EXPECT_EQ(runs, 0);
    EXPECT_GT(control, 0);
}

TEST_F(ObjectUtilsTest, AttributeCopyAppliesEveryAttributeInOneBatch) {
    auto target = flash::create<StyleTarget>();
    int announcements = 0;
    target->addEventListener(u"propertiesChanged", [&](flash::events::Event&) { ++announcements; });
    // The attribute "nothing" names no property of the target. It is passed over, and it must not
    // be added as a new dynamic property either.
    ObjectUtils::copyPorpertiesByXML(target, element(u"<s x=\"-16\" isFollowMouse=\"false\" nothing=\"1\" width=\"30\"/>"));
    EXPECT_EQ(target->x(), -16);
    EXPECT_FALSE(target->isFollowMouse());
    EXPECT_EQ(target->width(), 30);
    EXPECT_FALSE(target->hasProperty(u"nothing"));
    // Three properties changed, but the component announces and draws once, because the copy holds
    // back updates until the last attribute is set.
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(target->redraws, 1);
}

TEST_F(ObjectUtilsTest, AttributeTextsConvertByThePropertysType) {
    auto target = flash::create<StyleTarget>();
    struct Case {
        const char16_t* attribute;
        const char16_t* property;
        Value expected;
    };
    // For a truth value, "false" and the empty text are false and other texts such as "0" are
    // true. A number reads hexadecimal, ignores outer spaces and takes "false" as 0. Whole numbers
    // drop the fraction, so -7.9 gives -7, and wrap at 32 bits: 4294967297 is 2 to the power of 32
    // plus 1 and gives 1, while -1 as an unsigned number gives 4294967295. A text property keeps
    // its spaces.
    const std::vector<Case> cases = {
        {u"shown=\"false\"", u"shown", Value(false)},
        {u"shown=\"0\"", u"shown", Value(true)},
        {u"shown=\"no\"", u"shown", Value(true)},
        {u"shown=\"\"", u"shown", Value(false)},
        {u"caption=\"false\"", u"caption", Value(u"false")},
        {u"caption=\" 12 \"", u"caption", Value(u" 12 ")},
        {u"scale=\"false\"", u"scale", Value(0)},
        {u"scale=\"0x1F\"", u"scale", Value(31)},
        {u"scale=\" 1.5e1 \"", u"scale", Value(15)},
        {u"offset=\"-7.9\"", u"offset", Value(-7)},
        {u"offset=\"4294967297\"", u"offset", Value(1)},
        {u"offset=\"abc\"", u"offset", Value(0)},
        {u"colour=\"0xFF00FF\"", u"colour", Value(0xFF00FFu)},
        {u"colour=\"-1\"", u"colour", Value(4294967295u)},
    };
    for (const auto& c : cases) {
        ObjectUtils::copyPorpertiesByXML(target, element((u"<s " + std::u16string(c.attribute) + u"/>").c_str()));
        // Strict equality compares the type too, so a number 0 would not pass for false, nor the
        // text "31" for the number.
        EXPECT_TRUE(target->getProperty(c.property).strictEquals(c.expected))
            << flash::toUtf8(c.attribute) << " gave " << flash::toUtf8(target->getProperty(c.property).toString());
    }
}

TEST_F(ObjectUtilsTest, AnAttributeForAnObjectPropertyFailsAndStillClosesTheBatch) {
    auto target = flash::create<StyleTarget>();
    int announcements = 0;
    target->addEventListener(u"propertiesChanged", [&](flash::events::Event&) { ++announcements; });
    // Attributes are applied in written order, so the failing one is put in the middle: width
    // comes before it and height after it. A text cannot become a sprite, hence the TypeError.
    EXPECT_THROW(ObjectUtils::copyPorpertiesByXML(target, element(u"<s width=\"5\" icon=\"someLink\" height=\"9\"/>")),
                 flash::TypeError);
    EXPECT_EQ(target->width(), 5);   // before the failure: set
    EXPECT_EQ(target->height(), 0);  // after it: not reached
    EXPECT_EQ(announcements, 1);     // the batch was closed, so the component drew
    // If the failure had left the batch open, this change would be held back and the count would
    // stay at 1.
    target->setHeight(3);
    EXPECT_EQ(announcements, 2);     // and it keeps drawing
}

TEST_F(ObjectUtilsTest, CombineKeepsTheResultsOwnValues) {
    auto result = element(u"<a x=\"1\" y=\"2\"/>");
    auto data = element(u"<b y=\"9\" z=\"3\" w=\"4\"/>");
    // The name y occurs on both sides and keeps the 2 of the result; z and w are new and are
    // appended in the order of the data, which itself is not changed.
    ObjectUtils::combineXML(result, data);
    const std::vector<flash::xml::XML::Attribute> expected = {{u"x", u"1"}, {u"y", u"2"}, {u"z", u"3"}, {u"w", u"4"}};
    EXPECT_EQ(result->attributes(), expected);
    EXPECT_EQ(data->attributes().size(), 3u);
}

TEST_F(ObjectUtilsTest, CopyPropertiesTakesSimpleDataFieldsOnly) {
    auto from = flash::create<Record>();
    // Each value differs from the default of its field, so a field that was not copied would show.
    from->level = -3;
    from->gold = 7;
    from->title = u"chief";
    from->active = true;
    from->ratio = 0.25;
    // The 512 milliseconds are there to show the limit of the date copy: seconds arrive,
    // milliseconds come back as 0.
    from->born = flash::create<flash::Date>(2020, 4, 9, 13, 45, 30, 512);
    from->other = flash::newObject();
    from->speed_ = 9;
    auto to = flash::create<Record>();
    ObjectUtils::copyProperties(to, from);
    EXPECT_EQ(to->level, -3);
    EXPECT_EQ(to->gold, 7u);
    EXPECT_EQ(to->title, u"chief");
    EXPECT_TRUE(to->active);
    EXPECT_EQ(to->ratio, 0.25);
    EXPECT_EQ(to->other, nullptr);
    // The speed was 9 in the source. It is reached through a getter and setter, and those are not
    // copied.
    EXPECT_EQ(to->speed_, 0);
    ASSERT_TRUE(to->born);
    // The date is a new object, so later changes to one record's date do not reach the other.
    EXPECT_NE(to->born, from->born);
    EXPECT_EQ(to->born->seconds(), 30);
    EXPECT_EQ(to->born->milliseconds(), 0);
    EXPECT_EQ(to->born->minutes(), 45);
    // The record is made once per class.
    EXPECT_EQ(ObjectUtils::describeTypeSave(Value(from)), ObjectUtils::describeTypeSave(Value(to)));
    // The description writes two colons between package and class, unlike the dotted name used in
    // the registration.
    EXPECT_EQ(ObjectUtils::describeTypeSave(Value(from))->attribute(u"name"), u"test.objects::Record");
}

TEST_F(ObjectUtilsTest, EncodeWritesOneAttributePerSimpleValue) {
    auto plain = flash::newObject({{u"n", Value(1.5)},
                                   {u"s", Value(u"text")},
                                   {u"list", Value(flash::Array::of({Value(1)}))},
                                   {u"f", Value(flash::makeFunction([](std::span<const Value>) { return Value(); }))}});
    auto xml = ObjectUtils::encode(u"item", plain);
    // The array and the function are left out, since neither is a simple value. The attributes
    // keep the order in which the object was filled.
    const std::vector<flash::xml::XML::Attribute> expected = {{u"n", u"1.5"}, {u"s", u"text"}};
    EXPECT_EQ(xml->name(), u"item");
    EXPECT_EQ(xml->attributes(), expected);

    // Values that markup cannot carry as they are come through whole, and no name becomes markup.
    auto awkward = flash::newObject({{u"say", Value(u"a \"quoted\" <b> & c")}});
    EXPECT_EQ(ObjectUtils::encode(u"item", awkward)->attribute(u"say"), u"a \"quoted\" <b> & c");
    // The element name is tested as a name, so one that carries an attribute inside it is refused
    // instead of being written out.
    EXPECT_THROW(ObjectUtils::encode(u"item injected=\"1\"", plain), flash::TypeError);

    auto record = flash::create<Record>();
    record->title = u"x";
    auto fields = ObjectUtils::encode(u"record", record);
    EXPECT_EQ(fields->attribute(u"title"), u"x");
    // Unlike copyProperties, encoding does include a getter-setter property, here with its start
    // value of 0.
    EXPECT_EQ(fields->attribute(u"speed"), u"0");
}

TEST_F(ObjectUtilsTest, CloneGivesAnIndependentDeepCopy) {
    auto inner = flash::Array::of({Value(1), Value(u"two")});
    auto bytes = flash::create<flash::utils::ByteArray>();
    bytes->writeByte(5);
    auto source = flash::newObject({{u"list", Value(inner)}, {u"bytes", Value(bytes)}, {u"flag", Value(true)}});
    source->setDynamic(u"self", Value(source));  // a cycle comes back as a cycle
    auto copy = ObjectUtils::cloneSimpleObject(Value(source)).toObject();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, source);
    auto copiedList = copy->getProperty(u"list").as<flash::Array>();
    ASSERT_TRUE(copiedList);
    EXPECT_NE(copiedList, inner);
    EXPECT_EQ(copiedList->join(), u"1,two");
    // The original list grows after the copy was made; the copied list staying at two items shows
    // that nothing is shared.
    inner->push(Value(3));
    EXPECT_EQ(copiedList->length(), 2u);
    EXPECT_EQ(copy->getProperty(u"bytes").as<flash::utils::ByteArray>()->length(), 1u);
    // The reference has to lead to the copy itself. If it led to the source, the two objects would
    // still be tied together.
    EXPECT_EQ(copy->getProperty(u"self").toObject(), copy);
    EXPECT_TRUE(copy->getProperty(u"flag").toBoolean());
    // References are counted: the test breaks its cycles itself.
    source->deleteProperty(u"self");
    copy->deleteProperty(u"self");
}

TEST_F(ObjectUtilsTest, SizesPreferStatedOnesAndDictionariesEmpty) {
    class Stated : public Sprite, public com::jostrel::instance::IManualSize, public com::jostrel::ui::tip::IManualTipTargetSize {
    public:
        // The view rectangle and the manual size differ on purpose, 300 x 200 against 11 x 12, so
        // the result shows which is asked first: the view rectangle.
        std::shared_ptr<flash::geom::Rectangle> viewRectangle() const override {
            return flash::create<flash::geom::Rectangle>(0, 0, 300, 200);
        }
        double manualWidth() const override { return 11; }
        double manualHeight() const override { return 12; }
    };
    auto stated = std::make_shared<Stated>();
    EXPECT_EQ(ObjectUtils::getObjectWidth(stated), 300);
    EXPECT_EQ(ObjectUtils::getObjectHeight(stated), 200);

    auto component = flash::create<Component>();
    // The logical width of 500 is set to contrast with the drawing of 40 x 30; the function
    // measures what is drawn.
    component->setWidth(500);
    component->graphics()->beginFill(0);
    component->graphics()->drawRect(0, 0, 40, 30);
    EXPECT_EQ(ObjectUtils::getObjectWidth(component), 40);  // the drawn size
    EXPECT_EQ(ObjectUtils::getObjectHeight(component), 30);

    auto dict = flash::create<flash::utils::Dictionary>();
    // One key is an object and one a text, so the clearing has to cover both kinds. The same
    // dictionary is returned, not a new one.
    dict->set(Value(flash::create<Sprite>()), Value(1));
    dict->set(Value(u"key"), Value(2));
    EXPECT_EQ(ObjectUtils::clearDictionary(Value(dict)).toObject(), dict);
    EXPECT_EQ(dict->size(), 0u);
}

TEST_F(ObjectUtilsTest, DisposalEndsTheTweensOfWhatItFreesWithoutTheirCompletion) {
    auto clip = flash::create<MovieClip>();
    auto component = flash::create<Component>();
    auto kept = flash::create<Sprite>();
    int completions = 0;
    for (const auto& target : std::initializer_list<std::shared_ptr<flash::Object>>{clip, component, kept})
        flash::tween::Tween::to(target, 0.5, {.properties = {{u"alpha", 0}}, .onComplete = [&] { ++completions; }});
    // The tweens last 0.5 seconds, so after 100 milliseconds all three are still running when two
    // of the targets are disposed of.
    player.advance(100);
    ObjectUtils::disposeObject(Value(clip));
    component->dispose();  // its own disposal, not through ObjectUtils
    EXPECT_FALSE(flash::tween::Tween::isTweening(clip.get()));
    EXPECT_FALSE(flash::tween::Tween::isTweening(component.get()));
    // Brings the time to 700 milliseconds, past the end at 500. Only the kept sprite finishes, so
    // completions is 1 and its alpha 0, while the clip stays at the alpha it had when its tween
    // was ended.
    player.advance(600);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(kept->alpha(), 0);
    EXPECT_GT(clip->alpha(), 0);
}
