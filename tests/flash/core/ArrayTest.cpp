/*
 * Checks the list class through its own methods, through properties addressed by name and through
 * the class object found in the system domain. Results are often joined into one text, so a single
 * comparison covers both contents and order. Within a test the steps build on each other: an
 * expected value holds only after the changes above it. The last two tests cover sizes a list
 * refuses and the counter that tells edits from reads.
 */
#include <gtest/gtest.h>

#include <functional>

#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "flash/system/ApplicationDomain.h"

using flash::Array;
using flash::Value;

namespace {
std::u16string joined(const std::shared_ptr<Array>& a) {
    return a->join(u",");
}
}  // namespace

TEST(Array, ListOperations) {
    auto a = Array::of({Value(1), Value(2), Value(3)});
    EXPECT_EQ(a->push(Value(4)), 4u);
    EXPECT_EQ(a->pop().toInt32(), 4);
    EXPECT_EQ(a->shift().toInt32(), 1);
    const Value front[] = {Value(u"x"), Value(u"y")};
    EXPECT_EQ(a->unshift(front), 4u);
    EXPECT_EQ(joined(a), u"x,y,2,3");
    // Takes out two values from index 1 (y and 2) and puts 9 in their place; the call returns what
    // it removed.
    const Value insert[] = {Value(9)};
    EXPECT_EQ(joined(a->splice(1, 2, insert)), u"y,2");
    EXPECT_EQ(joined(a), u"x,9,3");
    // A negative start counts from the end, and without a count everything from there on goes: -1
    // on x,9,3 removes just the 3.
    EXPECT_EQ(joined(a->splice(-1)), u"3");
    EXPECT_EQ(joined(a->slice(-1)), u"9");
    EXPECT_EQ(joined(a->slice(1, 0)), u"");
    // An argument that is itself a list is spread into its values, while the plain 7 is added as
    // it is.
    const Value more[] = {Value(Array::of({Value(5), Value(6)})), Value(7)};
    EXPECT_EQ(joined(a->concat(more)), u"x,9,5,6,7");
    EXPECT_EQ(a->length(), 2u);  // concat leaves the array alone

    auto b = Array::of({Value(1), Value(u"1"), Value(), Value(flash::null), Value(1.0)});
    EXPECT_EQ(b->indexOf(Value(u"1")), 1);
    EXPECT_EQ(b->indexOf(Value(1), 1), 4);  // strict: 1 and 1.0 are equal, "1" is not
    EXPECT_EQ(b->lastIndexOf(Value(1)), 4);
    // Searches backwards from index 3, so the match at 4 is out of reach and the 1 at the front is
    // found.
    EXPECT_EQ(b->lastIndexOf(Value(1), 3), 0);
    EXPECT_EQ(b->indexOf(Value(2)), -1);
    // Undefined and null both join as empty text, hence three bars in a row.
    EXPECT_EQ(b->join(u"|"), u"1|1|||1");
    EXPECT_EQ(b->reverse().get(0).toInt32(), 1);
    b->setLength(7);
    EXPECT_TRUE(b->get(6).isUndefined());
}

TEST(Array, SortOrdersAndOptions) {
    struct Case {
        std::vector<Value> in;
        uint32_t options;
        std::u16string out;
    };
    // Without options values compare as text, so 10 sorts before 9 and B before b, and undefined
    // goes last. Under CASEINSENSITIVE, values that differ only in case keep their input order: a
    // stood before A, and b before B.
    for (const auto& c : std::vector<Case>{
             {{Value(10), Value(9), Value(1), Value(), Value(u"b"), Value(u"B")}, 0, u"1,10,9,B,b,"},
             {{Value(10), Value(9), Value(1)}, Array::NUMERIC, u"1,9,10"},
             {{Value(10), Value(9), Value(1)}, Array::NUMERIC | Array::DESCENDING, u"10,9,1"},
             {{Value(u"b"), Value(u"a"), Value(u"B"), Value(u"A")}, Array::CASEINSENSITIVE, u"a,A,b,B"},
             {{Value(u"b"), Value(u"c"), Value(u"a")}, Array::DESCENDING, u"c,b,a"}}) {
        auto a = flash::create<Array>(c.in);
        EXPECT_EQ(a->sort(c.options).join(), c.out);
    }
    auto a = Array::of({Value(3), Value(1), Value(2)});
    // A positive result puts x after y, so y - x sorts downwards: for x = 1 and y = 3 it gives 2,
    // and 3 comes first.
    a->sort([](const Value& x, const Value& y) { return y.toNumber() - x.toNumber(); });
    EXPECT_EQ(a->join(), u"3,2,1");
}

TEST(Array, IndicesByNameAndConstructionByClass) {
    auto a = Array::of({Value(u"a")});
    EXPECT_EQ(a->getProperty(u"0").toString(), u"a");
    // Writing past the end grows the list to index + 1. The skipped index 1 becomes a real slot,
    // which is why hasProperty finds it below.
    a->setProperty(u"2", Value(u"c"));
    EXPECT_EQ(a->getProperty(u"length").toInt32(), 3);
    EXPECT_TRUE(a->hasProperty(u"1"));
    EXPECT_FALSE(a->hasProperty(u"3"));
    a->setProperty(u"01", Value(u"named"));  // not an index
    EXPECT_EQ(a->length(), 3u);
    EXPECT_EQ(a->getProperty(u"01").toString(), u"named");
    a->setProperty(u"length", Value(1));
    EXPECT_EQ(a->toString(), u"a");

    auto cls = flash::system::ApplicationDomain::systemDomain()->getDefinition(u"Array");
    // A single number is taken as the length, so it must not be negative. Two or more arguments,
    // or a single text such as "3", become the values themselves.
    const Value three[] = {Value(3)};
    EXPECT_EQ(std::dynamic_pointer_cast<Array>(cls->construct(three))->length(), 3u);
    const Value two[] = {Value(3), Value(4)};
    EXPECT_EQ(std::dynamic_pointer_cast<Array>(cls->construct(two))->join(), u"3,4");
    const Value text[] = {Value(u"3")};
    EXPECT_EQ(std::dynamic_pointer_cast<Array>(cls->construct(text))->join(), u"3");
    const Value bad[] = {Value(-1)};
    EXPECT_THROW(cls->construct(bad), flash::RangeError);
    const Value args[] = {Value(1), Value(2)};
    EXPECT_EQ(a->callProperty(u"push", args).toInt32(), 3);
}

// Our lists are dense: a length that game code sets (-1 is 4294967295) is the out-of-memory error,
// and the list stays as it was.
TEST(Array, ALengthOrIndexBeyondWhatADenseListHoldsIsOutOfMemory) {
    auto a = Array::of({Value(u"a")});
    // The last entry fails through its index: storing at 4294967294 would need a length of
    // 4294967295.
    const std::vector<std::pair<const char16_t*, Value>> writes = {
        {u"length", Value(-1)}, {u"length", Value(4294967295.0)}, {u"4294967294", Value(u"x")}};
    for (const auto& [name, value] : writes) {
        try {
            a->setProperty(name, value);
            ADD_FAILURE() << flash::toUtf8(name) << ": no error";
        } catch (const flash::Error& e) {
            EXPECT_EQ(e.errorID(), 1000) << flash::toUtf8(name);
        }
        EXPECT_EQ(a->length(), 1u) << flash::toUtf8(name);
    }
    a->setProperty(u"length", Value(1000));
    EXPECT_EQ(a->length(), 1000u);
}

TEST(Array, EveryChangeOfTheValuesCountsAndReadsDoNot) {
    auto a = flash::Array::of({Value(3), Value(1)});
    struct Case {
        const char* what;
        std::function<void(flash::Array&)> op;
        bool changes;
    };
    const Value one[] = {Value(9)};
    // All cases run in this order on the same list, so each one starts from what the others left.
    // By the time of "sort" the list is 2,7 and already in order, yet the call still has to count
    // as a change. The reads at the end run on the list that "the values to edit" has emptied.
    const std::vector<Case> cases = {
        {"push", [](flash::Array& x) { x.push(Value(2)); }, true},
        {"push by name", [&](flash::Array& x) { x.callProperty(u"push", one); }, true},
        {"pop", [](flash::Array& x) { x.pop(); }, true},
        {"shift", [](flash::Array& x) { x.shift(); }, true},
        {"unshift", [&](flash::Array& x) { x.unshift(one); }, true},
        {"splice", [](flash::Array& x) { x.splice(0, 1); }, true},
        {"set", [](flash::Array& x) { x.set(5, Value(1)); }, true},
        {"index by name", [](flash::Array& x) { x.setProperty(u"0", Value(7)); }, true},
        {"length", [](flash::Array& x) { x.setProperty(u"length", Value(2)); }, true},
        {"reverse", [](flash::Array& x) { x.reverse(); }, true},
        {"sort", [](flash::Array& x) { x.sort(); }, true},
        {"the values to edit", [](flash::Array& x) { x.items().clear(); }, true},
        {"texts", [](flash::Array& x) { (void)x.texts(); }, false},
        {"join and slice", [](flash::Array& x) { (void)x.join(), (void)x.slice(0); }, false},
        {"read by index", [](flash::Array& x) { (void)x.getProperty(u"0"); }, false},
    };
    for (const auto& c : cases) {
        const uint64_t before = a->changeCount();
        c.op(*a);
        // Only a difference is asked for, not a step of one, so an operation may raise the count
        // more than once.
        EXPECT_EQ(a->changeCount() != before, c.changes) << c.what;
    }
}
