/*
 * Registers two small classes under a library label of their own and checks what the registration
 * gives them: construction from script values, properties by name, reflection and lookup through
 * domains. The registrations are namespace constants, so they're set up before the tests run.
 * Tests reach the classes either by name, through a domain bound to the library, or directly with
 * flash::create; both ways use the same class records, so a change made to a class in one test
 * must be undone there.
 */
#include <gtest/gtest.h>

#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "flash/core/Registration.h"
#include "flash/system/ApplicationDomain.h"

namespace {

// Holds one field for each kind of conversion under test: int, String, Boolean, Number, uint and
// object reference. The last two fields aren't registered; they record what initialize saw.
class Widget : public flash::Object {
public:
    // The defaults must stay non-zero and non-empty, because initialize takes those values as
    // proof that the fields were set. The sum test also counts on a being 1.
    Widget(int32_t a = 1, std::u16string label = u"w") : a(a), label(std::move(label)) {}
    int32_t a;
    std::u16string label;
    bool flag = true;
    double ratio = 0;
    uint32_t mask = 0;
    std::shared_ptr<Widget> partner;
    int initCount = 0;
    bool fieldsSetBeforeInit = false;

    double width() const { return width_; }
    void setWidth(double w) { width_ = w; }
    int32_t sum(int32_t x, int32_t y) const { return x + y + a; }

protected:
    void initialize() override {
        ++initCount;
        fieldsSetBeforeInit = a != 0 && !label.empty();
    }

private:
    double width_ = 0;
};

// Adds no members, so whatever is found by name on an instance has come from Widget's record or is
// dynamic.
class SubWidget : public Widget {};

// The values given to constructor stand in for arguments the caller leaves out, and the 10 given
// to sum does the same for its last parameter, y. The order of the field calls is the order the
// reflection test expects.
const auto widgetRegistration = flash::Registration<Widget>(u"test.reg.Widget", u"Object", "test-registration")
                                    .constructor<int32_t, std::u16string>(1, u"w")
                                    .field(u"a", &Widget::a)
                                    .field(u"label", &Widget::label)
                                    .field(u"flag", &Widget::flag)
                                    .field(u"ratio", &Widget::ratio)
                                    .field(u"mask", &Widget::mask)
                                    .field(u"partner", &Widget::partner)
                                    .accessor(u"width", &Widget::width, &Widget::setWidth)
                                    .method(u"sum", &Widget::sum, 10);
// The base is linked by its text name, which has to match the one registered above. Constants in
// one source file are initialised from top to bottom, so Widget's registration comes first.
const auto subRegistration = flash::Registration<SubWidget>(u"test.reg.SubWidget", u"test.reg.Widget", "test-registration");

// Gives each caller a new domain. The label must equal the one passed to both registrations, or
// the test classes won't be found by name.
std::shared_ptr<flash::system::ApplicationDomain> domainWithTestLibrary() {
    auto domain = std::make_shared<flash::system::ApplicationDomain>();
    domain->bind(flash::NativeLibrary::named("test-registration"));
    return domain;
}

}  // namespace

using flash::Value;

TEST(Registration, ConstructsWithDefaultsAndRunsSecondPhaseOnce) {
    auto cls = domainWithTestLibrary()->getDefinition(u"test.reg.Widget");
    auto w = std::dynamic_pointer_cast<Widget>(cls->construct());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->a, 1);
    EXPECT_EQ(w->label, u"w");
    EXPECT_EQ(w->initCount, 1);
    EXPECT_TRUE(w->fieldsSetBeforeInit);
    // Arguments are converted to the constructor's parameter types, so the text "7" arrives as the
    // number 7.
    const Value args[] = {Value(u"7"), Value(u"x")};
    auto w2 = std::dynamic_pointer_cast<Widget>(cls->construct(args));
    EXPECT_EQ(w2->a, 7);
    EXPECT_EQ(w2->label, u"x");
    // Surplus arguments are refused with an error, not dropped.
    const Value tooMany[] = {Value(1), Value(2), Value(3)};
    EXPECT_THROW(cls->construct(tooMany), flash::ArgumentError);
}

TEST(Registration, SetByNameConvertsByPropertyType) {
    auto w = flash::create<Widget>();
    struct Case {
        std::u16string name;
        Value in;
        Value out;
    };
    // Text sets a Boolean by its length alone: "0" and "false" give true, "" gives false. An int
    // is cut toward zero and wrapped at 2^32, so 4294967297 becomes 1, and -1 in the uint field
    // becomes 4294967295. The width row passes through setWidth and width instead of a registered
    // field.
    for (const auto& c : std::vector<Case>{{u"flag", Value(u"false"), Value(true)},  // only Boolean false is false
                                           {u"flag", Value(false), Value(false)},
                                           {u"flag", Value(u"0"), Value(true)},
                                           {u"flag", Value(u""), Value(false)},
                                           {u"a", Value(u"0x10"), Value(16)},
                                           {u"a", Value(u"4294967297"), Value(1)},
                                           {u"a", Value(u"-16.9"), Value(-16)},
                                           {u"a", Value(u"abc"), Value(0)},
                                           {u"a", Value(false), Value(0)},
                                           {u"mask", Value(u"-1"), Value(4294967295u)},
                                           {u"ratio", Value(u" 1.5 "), Value(1.5)},
                                           {u"label", Value(false), Value(u"false")},
                                           {u"width", Value(u"12"), Value(12)}}) {
        w->setProperty(c.name, c.in);
        EXPECT_TRUE(w->getProperty(c.name) == c.out) << std::string(c.name.begin(), c.name.end());
    }
    // An object field takes no text, but it does accept an instance of a class derived from its
    // own.
    EXPECT_THROW(w->setProperty(u"partner", Value(u"x")), flash::TypeError);
    w->setProperty(u"partner", Value(flash::create<SubWidget>()));
    EXPECT_TRUE(w->partner);
}

TEST(Registration, MembersAreFoundThroughBasesAndDynamicsAfter) {
    auto sub = flash::create<SubWidget>();
    EXPECT_EQ(sub->className(), u"test.reg.SubWidget");
    EXPECT_TRUE(sub->hasProperty(u"width"));
    EXPECT_TRUE(sub->hasProperty(u"sum"));
    EXPECT_FALSE(sub->hasProperty(u"nothing"));
    const Value one[] = {Value(5)};
    EXPECT_EQ(sub->callProperty(u"sum", one).toInt32(), 16);  // 5 + default 10 + a
    // A name with no registered member becomes a dynamic property, while the name of a method
    // can't be assigned over. Calling the dynamic text is a TypeError because the property exists
    // but isn't a function.
    sub->setProperty(u"extra", Value(u"dyn"));
    EXPECT_EQ(sub->getProperty(u"extra").toString(), u"dyn");
    EXPECT_THROW(sub->setProperty(u"sum", Value(1)), flash::ReferenceError);
    EXPECT_THROW(sub->callProperty(u"extra"), flash::TypeError);
}

TEST(Registration, ReflectionListsFieldsWithTypesAndAccessors) {
    const auto record = flash::create<SubWidget>()->classInfo().reflect();
    EXPECT_EQ(record.name, u"test.reg.SubWidget");
    EXPECT_EQ(record.base, u"test.reg.Widget");
    std::vector<std::u16string> fields;
    // The record for SubWidget includes the fields it inherits. Types appear under their script
    // names, so int32_t reads as int and the shared pointer as the class it points to; width is
    // missing here because it's listed as an accessor.
    for (const auto* m : record.fields()) fields.push_back(m->name + u":" + m->type);
    EXPECT_EQ(fields, (std::vector<std::u16string>{u"a:int", u"label:String", u"flag:Boolean", u"ratio:Number",
                                                   u"mask:uint", u"partner:test.reg.Widget"}));
    ASSERT_EQ(record.accessors().size(), 1u);
    EXPECT_EQ(record.accessors()[0]->access, u"readwrite");
}

TEST(Registration, UnregisteredSubclassUsesNearestRegisteredRecord) {
    // Local has no registration, so its name comes from the closest base that has one.
    struct Local : SubWidget {};
    auto l = flash::create<Local>();
    EXPECT_EQ(l->className(), u"test.reg.SubWidget");
}

TEST(Registration, PrototypeFunctionsReachEveryInstanceAndAreNotEnumerable) {
    auto cls = domainWithTestLibrary()->getDefinition(u"test.reg.Widget");
    cls->setPrototypeFunction(u"__hook", [](flash::Object& self, std::span<const Value> args) {
        // The cast holds because the function sits on Widget's class, so self is a Widget or
        // derived from it. With a at 1, 41 gives 42.
        return Value(static_cast<Widget&>(self).a + args[0].toInt32());
    });
    auto sub = flash::create<SubWidget>();
    const Value arg[] = {Value(41)};
    EXPECT_EQ(sub->callProperty(u"__hook", arg).toInt32(), 42);
    EXPECT_TRUE(sub->hasProperty(u"__hook"));
    EXPECT_TRUE(sub->dynamicProperties().empty());
    // The instance above was made without this domain and still saw the function, so leaving it in
    // place would let it reach Widgets in later tests.
    cls->removePrototypeFunction(u"__hook");
    EXPECT_FALSE(sub->hasProperty(u"__hook"));
}

TEST(ApplicationDomain, LookupAndFirstDefinitionWins) {
    auto parent = domainWithTestLibrary();
    // The child binds no library itself; it finds the test classes through its parent.
    auto child = std::make_shared<flash::system::ApplicationDomain>(parent);
    EXPECT_TRUE(child->hasDefinition(u"test.reg.Widget"));
    EXPECT_TRUE(child->hasDefinition(u"flash.events.EventDispatcher"));
    EXPECT_FALSE(child->hasDefinition(u"test.reg.Missing"));
    try {
        child->getDefinition(u"test.reg.Missing");
        // Reached if nothing was thrown. The catch form is used because the message has to be read
        // as well.
        FAIL();
    } catch (const flash::ReferenceError& e) {
        EXPECT_EQ(e.message(), u"Error #1065: Variable test.reg.Missing is not defined.");
    }
    EXPECT_EQ(child->baseNameOf(u"test.reg.SubWidget"), u"test.reg.Widget");
    // Both spellings of the name lead to the same ClassInfo object, as comparing the pointers
    // shows.
    EXPECT_EQ(child->getDefinition(u"test.reg::Widget"), child->getDefinition(u"test.reg.Widget"));
    // define returns false for a name already visible through the parent, and the earlier class
    // stays in place.
    auto impostor = std::make_shared<flash::ClassInfo>(u"test.reg.Widget", u"Object", "elsewhere");
    EXPECT_FALSE(child->define(impostor));
    EXPECT_NE(child->getDefinition(u"test.reg.Widget"), impostor);
}
