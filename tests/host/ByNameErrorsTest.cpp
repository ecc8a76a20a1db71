// By-name calls that game code can make with a null argument or before the framework is set up:
// each raises the runtime's error (which the host logs as uncaught) instead of ending the process.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Stage.h"
#include "flash/filesystem/File.h"
#include "host/SwfFixer.h"
#include "support/TestPaths.h"

namespace host {

namespace {

using flash::Value;

// Looks in the preloader's library first and the runtime second, so a name present in both gives
// the preloader's class. An unknown name is recorded as a test failure together with that name.
std::shared_ptr<flash::ClassInfo> classNamed(std::u16string_view name) {
    for (const auto library : {std::string_view("preloader"), flash::NativeLibrary::RUNTIME})
        if (auto cls = flash::NativeLibrary::named(library).find(name)) return cls;
    ADD_FAILURE() << "no class " << flash::toUtf8(name);
    return nullptr;
}

// Constructs by name, so a case meets the same argument checks as a call made by name and not
// through the C++ type.
std::shared_ptr<flash::Object> make(std::u16string_view name, std::vector<Value> args = {}) {
    return classNamed(name)->construct(args);
}

// The singleton that the class's "Instance" gives.
std::shared_ptr<flash::Object> instance(std::u16string_view name) {
    // The property yields a raw pointer; shared_from_this turns it into an owning handle that
    // callOn can take.
    return classNamed(name)->getProperty(u"Instance").objectPtr()->shared_from_this();
}

Value callOn(const std::shared_ptr<flash::Object>& target, std::u16string_view method, std::vector<Value> args) {
    return target->callProperty(method, args);
}

const Value kNull{flash::null};

Value stringUtils(std::u16string_view method, std::vector<Value> args) {
    return classNamed(u"com.jostrel.utils.StringUtils")->callProperty(method, args);
}

// Gives each test a freshly started base edition, a temporary storage folder and a SwfFixer whose
// log lines end up in a vector.
class ByNameErrors : public ::testing::Test {
protected:
    ByNameErrors() {
        // Restarts the preloader so that the framework is not set up, which the cases before setup
        // depend on. The members already exist here, since they are built before the constructor
        // body runs.
        edition::RunningPreloader::start(edition::Editions::base());
        // Points file access at the temporary folder before the fixer is installed.
        flash::filesystem::File::setStorageRoot(storage.path());
        // The callback captures this and writes to logged, so it may only be called while the
        // fixture lives.
        fixer = std::make_shared<SwfFixer>([this](const std::u16string& line) { logged.push_back(line); });
        fixer->install();
    }
    ~ByNameErrors() override {
        // Starts the edition again so that singletons touched by the calls do not carry over into
        // later tests. The storage folder and the player still exist, as members are destroyed
        // after this body.
        edition::RunningPreloader::start(edition::Editions::base());
    }

    testsupport::TempDir storage;
    flash::Player player;
    std::vector<std::u16string> logged;
    // Declared after logged and therefore released before it, which keeps the callback's target
    // alive for as long as the fixture holds the fixer.
    std::shared_ptr<SwfFixer> fixer;
};

}  // namespace

TEST_F(ByNameErrors, NullArgumentsAndCallsOutOfOrderRaiseTheRuntimesErrors) {
    struct Case {
        const char* call;
        // Deferred in a function so that construction and call both happen inside the try block
        // below, and building the table raises nothing.
        std::function<void()> run;
        int errorId;
    };
    // The framework has not been set up: no stage reference, no layers.
    const std::vector<Case> cases = {
        {"new SpriteLayer() before the stage reference", [] { make(u"com.jostrel.ui.core.SpriteLayer"); }, 1009},
        {"new UISpriteLayer() before the stage reference", [] { make(u"com.jostrel.ui.core.UISpriteLayer"); }, 1009},
        {"LayerManager.Instance.setup(null)", [] { callOn(instance(u"com.jostrel.ui.LayerManager"), u"setup", {kNull}); }, 1009},
        {"LayerManager.Instance.cleanLayerByType(GAME_UI_LAYER) before setup",
         [] { callOn(instance(u"com.jostrel.ui.LayerManager"), u"cleanLayerByType", {Value(4)}); }, 1009},
        {"ComponentGroupManager.Instance.addGroups(key, null)",
         [] { callOn(instance(u"com.jostrel.instance.ComponentGroupManager"), u"addGroups", {Value(u"k"), kNull}); }, 1009},
        {"sprite.localToGlobal(null)", [] { callOn(make(u"flash.display.Sprite"), u"localToGlobal", {kNull}); }, 2007},
        {"sprite.globalToLocal(null)", [] { callOn(make(u"flash.display.Sprite"), u"globalToLocal", {kNull}); }, 2007},
        {"point.add(null)", [] { callOn(make(u"flash.geom.Point"), u"add", {kNull}); }, 1009},
        {"point.subtract(null)", [] { callOn(make(u"flash.geom.Point"), u"subtract", {kNull}); }, 1009},
        {"Point.distance(null, null)", [] { classNamed(u"flash.geom.Point")->callProperty(u"distance", std::vector{kNull, kNull}); }, 1009},
        {"Point.interpolate(null, null, 0.5)",
         [] { classNamed(u"flash.geom.Point")->callProperty(u"interpolate", std::vector{kNull, kNull, Value(0.5)}); }, 1009},
        {"matrix.transformPoint(null)", [] { callOn(make(u"flash.geom.Matrix"), u"transformPoint", {kNull}); }, 1009},
        {"rectangle.containsPoint(null)", [] { callOn(make(u"flash.geom.Rectangle"), u"containsPoint", {kNull}); }, 1009},
        {"rectangle.inflatePoint(null)", [] { callOn(make(u"flash.geom.Rectangle"), u"inflatePoint", {kNull}); }, 1009},
        {"rectangle.offsetPoint(null)", [] { callOn(make(u"flash.geom.Rectangle"), u"offsetPoint", {kNull}); }, 1009},
        // A count of -1 is 4294967295 copies: out of memory, not a process the system kills.
        {"StringUtils.repeat(text, -1)", [] { stringUtils(u"repeat", {Value(u"ab"), Value(-1)}); }, 1000},
        {"StringUtils.rjust(text, -1)", [] { stringUtils(u"rjust", {Value(u"ab"), Value(-1)}); }, 1000},
        {"StringUtils.center(text, -1)", [] { stringUtils(u"center", {Value(u"ab"), Value(-1)}); }, 1000},
        {"StringUtils.padLeft(text, pad, -1)", [] { stringUtils(u"padLeft", {Value(u"ab"), Value(u"-"), Value(-1)}); }, 1000},
    };
    for (const auto& c : cases) {
        try {
            c.run();
            // Reached only when the call returned normally. It records the failure without ending
            // the loop, so one run shows all the cases that raise nothing.
            ADD_FAILURE() << c.call << ": no error";
        } catch (const flash::Error& e) {
            // Comparing the id catches a call that fails for another reason; the message is
            // printed only to help find it.
            EXPECT_EQ(e.errorID(), c.errorId) << c.call << ": " << flash::toUtf8(e.message());
        }
    }
}

// Byte counts that are not a number, or beyond any file, are "no data" or the largest count.
TEST_F(ByNameErrors, TheLoaderHooksTakeAnyByteCount) {
    auto loader = make(u"flash.display.Loader");
    // Neither NaN nor an infinity can be converted to an integer with a defined result in C++, so
    // the hooks have to sort them out before converting.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    for (const double count : {nan, -inf, -5.0})
        callOn(loader, u"__dlTrace", {Value(u"a.swf"), Value(count)});
    // __dlTrace writes a line even when there is no data, as 0 KB, once for each of the three
    // counts.
    EXPECT_EQ(logged, std::vector<std::u16string>(3, u"baixou 0 KB: a.swf"));
    logged.clear();
    // __dlLog differs from __dlTrace here: with no usable count it writes nothing at all.
    for (const double count : {nan, -inf}) callOn(loader, u"__dlLog", {Value(u"a.swf"), Value(count)});
    // Leaving the count out is treated like a count that is not a number.
    callOn(loader, u"__dlLog", {Value(u"a.swf")});
    EXPECT_TRUE(logged.empty());
    callOn(loader, u"__dlLog", {Value(u"b.swf"), Value(inf)});
    callOn(loader, u"__dlTrace", {Value(u"b.swf"), Value(1e300)});
    // Infinity and 1e300 both end at the same ceiling: 8796093022208 KB is 2^43, which times 1024
    // is 2^53 bytes.
    EXPECT_EQ(logged, (std::vector<std::u16string>{u"baixou 8796093022208 KB (sem cache): b.swf",
                                                   u"baixou 8796093022208 KB: b.swf"}));
}

}  // namespace host
