/*
 * Checks building and looking up classes by their text name through ClassUtils. The fixture starts
 * a preloader, takes its domain and hands that to ClassUtils as the place to search. The classes
 * under test are registered in a separate native library, so their names are unknown until a test
 * calls loadModule, which binds that library to the same domain. Tests that look before and after
 * this call therefore see both the failure and the success of one lookup.
 */
#include <gtest/gtest.h>

#include <vector>

#include "com/jostrel/utils/ClassUtils.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::utils::ClassUtils;
using flash::Value;

namespace {

// A module class that takes up to thirteen arguments and remembers how many it was given.
class Thirteen : public flash::Object {
public:
    Thirteen(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8, int32_t a9,
             int32_t a10, int32_t a11, int32_t a12, std::u16string a13)
        : first(a1), sum(a1 + a2 + a3 + a4 + a5 + a6 + a7 + a8 + a9 + a10 + a11 + a12), last(std::move(a13)) {}
    int32_t first;
    int32_t sum;
    std::u16string last;
};

class Pixels : public flash::Object {};
class MorePixels : public Pixels {};

// The constructor has a default for each of its thirteen parameters, so a shorter list is filled
// up from the right: one argument of 1 gives first 1, sum 1 and last "default".
const auto thirteen = flash::Registration<Thirteen>(u"test.module.Thirteen", u"Object", "test-classutils")
                          .constructor<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                                       int32_t, int32_t, int32_t, std::u16string>(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                                                  u"default")
                          .field(u"first", &Thirteen::first)
                          .field(u"sum", &Thirteen::sum)
                          .field(u"last", &Thirteen::last);
// The registered base is BitmapData although the C++ class derives from flash::Object alone. A
// true answer from classIsBitmapData can therefore come only from the registration, not from the
// C++ inheritance.
const auto pixels = flash::Registration<Pixels>(u"test.module.Pixels", u"flash.display.BitmapData", "test-classutils");
const auto morePixels = flash::Registration<MorePixels>(u"test.module.MorePixels", u"test.module.Pixels", "test-classutils");

class ClassUtilsTest : public ::testing::Test {
protected:
    // The order matters: starting a preloader leaves ClassUtils without a domain, so the domain
    // has to be handed over after the start.
    void SetUp() override {
        edition::RunningPreloader::start(edition::Editions::base());
        domain = testing_preloader::preloaderDomain();
        ClassUtils::setUiSourceDomain(domain);
    }
    void loadModule() { domain->bind(flash::NativeLibrary::named("test-classutils")); }

    std::shared_ptr<flash::system::ApplicationDomain> domain;
};

// Gives 1 to n in order, so the sum of a list is easy to foretell: twelve items make 78.
std::vector<Value> numbers(int n) {
    std::vector<Value> v;
    for (int i = 1; i <= n; ++i) v.emplace_back(i);
    return v;
}

}  // namespace

TEST_F(ClassUtilsTest, ConstructsWithNoneToThirteenArgumentsAndRefusesFourteen) {
    loadModule();
    auto none = std::dynamic_pointer_cast<Thirteen>(ClassUtils::CreatInstance(u"test.module.Thirteen"));
    ASSERT_TRUE(none);
    EXPECT_EQ(none->last, u"default");

    auto one = std::dynamic_pointer_cast<Thirteen>(ClassUtils::CreatInstance(u"test.module.Thirteen", numbers(1)));
    EXPECT_EQ(one->first, 1);
    EXPECT_EQ(one->sum, 1);

    auto args = numbers(12);
    // The thirteenth parameter is the text, whose default is "default". Reading back an empty text
    // proves that the item was passed on and not dropped as missing.
    args.emplace_back(u"");  // an empty item still counts
    auto full = std::dynamic_pointer_cast<Thirteen>(ClassUtils::CreatInstance(u"test.module.Thirteen", args));
    EXPECT_EQ(full->sum, 78);
    EXPECT_EQ(full->last, u"");

    try {
        ClassUtils::CreatInstance(u"test.module.Thirteen", numbers(14));
        // Reached only if no exception came. An exception of another type is not caught here and
        // fails the test by itself.
        FAIL() << "14 arguments constructed";
    } catch (const flash::IllegalOperationError& e) {
        EXPECT_EQ(e.message(), u"arguments too long");
    }
}

TEST_F(ClassUtilsTest, ByNameCallsTakeTheArgumentsAsAList) {
    loadModule();
    auto cls = domain->getDefinition(u"com.jostrel.utils.ClassUtils");
    // Called by name, the constructor arguments travel as one Array in the second place, not
    // spread out. An empty Array means no arguments, so the default text appears.
    const Value emptyList[] = {Value(u"test.module.Thirteen"), Value(flash::Array::of({}))};
    EXPECT_EQ(cls->callProperty(u"CreatInstance", emptyList).toObject()->getProperty(u"last").toString(), u"default");
    // The text "5" is converted to the whole number the parameter asks for, so the sum is 5 + 6 =
    // 11.
    const Value list[] = {Value(u"test.module.Thirteen"), Value(flash::Array::of({Value(u"5"), Value(6)}))};
    EXPECT_EQ(cls->callProperty(u"CreatInstance", list).toObject()->getProperty(u"sum").toInt32(), 11);
    EXPECT_EQ(cls->getProperty(u"COLOR_MATIX_FILTER").toString(), u"flash.filters.ColorMatrixFilter");
    EXPECT_EQ(cls->getProperty(u"uiSourceDomain").toObject(), domain);
}

TEST_F(ClassUtilsTest, AModuleClassIsFoundOnlyOnceItsModuleHasLoaded) {
    // The lookup comes first: an unknown name fails with the lookup's error whatever the count.
    EXPECT_THROW(ClassUtils::CreatInstance(u"test.module.Thirteen"), flash::ReferenceError);
    // Twenty arguments are too many as well, yet the error is the ReferenceError of the lookup and
    // not the IllegalOperationError of the count.
    EXPECT_THROW(ClassUtils::CreatInstance(u"test.module.Thirteen", numbers(20)), flash::ReferenceError);
    EXPECT_THROW(ClassUtils::getDefinition(u"test.module.Thirteen"), flash::ReferenceError);
    loadModule();
    EXPECT_NO_THROW(ClassUtils::CreatInstance(u"test.module.Thirteen"));
    EXPECT_EQ(ClassUtils::getDefinition(u"test.module.Thirteen")->name(), u"test.module.Thirteen");
}

TEST_F(ClassUtilsTest, BitmapDataMeansTheDirectBaseOnly) {
    EXPECT_FALSE(ClassUtils::classIsBitmapData(u"test.module.Pixels"));  // not loaded: false, no error
    loadModule();
    EXPECT_TRUE(ClassUtils::classIsBitmapData(u"test.module.Pixels"));
    // MorePixels has BitmapData two steps up, through Pixels, and so does not count.
    EXPECT_FALSE(ClassUtils::classIsBitmapData(u"test.module.MorePixels"));
    EXPECT_FALSE(ClassUtils::classIsBitmapData(u"test.module.Thirteen"));
}

TEST_F(ClassUtilsTest, ComponentTestLooksAtTheTextAlone) {
    EXPECT_FALSE(ClassUtils::classIsComponent(u"com.jostrel.ui.text.FilterFrameText"));
    // None of these needs to exist: an empty name and an unknown class both pass. The last one
    // adds a single letter to the refused name, which shows that a matching beginning is not
    // enough to be refused.
    for (auto name : {u"", u"com.jostrel.ui.controls.IconButton", u"no.such.Class", u"com.jostrel.ui.text.FilterFrameTextX"})
        EXPECT_TRUE(ClassUtils::classIsComponent(name));
}

TEST_F(ClassUtilsTest, ALookupBeforeTheDomainIsSetFailsAndANewPreloaderForgetsIt) {
    // SetUp has already set a domain, so this second start is what clears it.
    edition::RunningPreloader::start(edition::Editions::base());
    EXPECT_EQ(ClassUtils::uiSourceDomain(), nullptr);
    EXPECT_THROW(ClassUtils::CreatInstance(ClassUtils::INNERRECTANGLE), flash::Error);
}
