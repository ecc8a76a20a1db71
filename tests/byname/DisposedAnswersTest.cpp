// What a released part answers when game code calls it by name: the runtime's catchable
// null-reference error where the member needs what was released, nothing where a second
// teardown finds nothing left.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/LayerManager.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/display/Sprite.h"
#include "flash/display/Stage.h"
#include "flash/ui/Mouse.h"

namespace {

using flash::Value;

// One row of the table: a part is built, released through `teardown`, and then asked for `call`,
// which names either a method or a property to set.
struct Case {
    const char16_t* cls;
    std::vector<Value> made;       // constructor arguments
    const char16_t* teardown;      // the first release
    const char16_t* call;          // then, by name
    std::vector<Value> args;
    std::optional<int> errorId;    // none: the call does nothing
};

}  // namespace

// Each edition gets a fresh start and its own stage setup, while one player serves them both. The
// table is built inside the loop because its rows hold a sprite created after that start.
TEST(DisposedAnswers, AReleasedPartAnswersWithTheNullReferenceErrorOrNothing) {
    flash::Player player;
    for (const auto id : {edition::EditionId::PortugueseA, edition::EditionId::PortugueseB}) {
        edition::RunningPreloader::start(edition::Editions::get(id));
        const auto stage = flash::display::Stage::current();
        com::jostrel::toplevel::StageReferance::setup(stage);
        com::jostrel::ui::LayerManager::Instance()->setup(stage);
        const Value display(flash::create<flash::display::Sprite>());
        const std::vector<Case> cases = {
            {u"com.jostrel.ui.controls.Frame", {}, u"dispose", u"addToContent", {display}, 1009},
            {u"com.jostrel.ui.controls.Frame", {}, u"dispose", u"addToContentAt", {display, Value(0)}, 1009},
            {u"register.HeadComp", {Value(1), Value(flash::null)}, u"dispose", u"selected", {Value(true)}, 1009},
            {u"loading.MaxLoading", {}, u"hide", u"hide", {}, std::nullopt},
            {u"loading.MaxLoadingII", {}, u"hide", u"hide", {}, std::nullopt},
            {u"loading.SmallLoading", {}, u"dispose", u"dispose", {}, std::nullopt},
            {u"loading.RegisterLoading", {}, u"dispose", u"dispose", {}, std::nullopt},
        };
        for (const auto& c : cases) {
            const std::string label = flash::toUtf8(edition::current().code) + " " + flash::toUtf8(c.cls) + " " +
                                      flash::toUtf8(c.call) + " after " + flash::toUtf8(c.teardown);
            const auto cls = flash::NativeLibrary::named("preloader").find(c.cls);
            // Ends the whole test when the class is not found, since the lines below use the
            // pointer.
            ASSERT_TRUE(cls) << label;
            // A lineage-B frame looks its own class up in the module domain, which this world lacks.
            if (!edition::lineageA() && std::u16string_view(c.cls) == u"com.jostrel.ui.controls.Frame") continue;
            const auto part = cls->construct(c.made);
            if (auto shown = std::dynamic_pointer_cast<flash::display::DisplayObject>(part)) stage->addChild(shown);
            // Outside the try block on purpose: an error from the first release must not pass for
            // the expected answer of the second call.
            part->callProperty(c.teardown);
            try {
                // A name that is not among the class's methods is set as a property, with the
                // first argument as its value, so such a row needs at least one argument.
                if (cls->findMethod(c.call))
                    part->callProperty(c.call, c.args);
                else
                    part->setProperty(c.call, c.args.front());
                // Reached only when the call returned normally, which is right just for rows
                // without an error id.
                EXPECT_FALSE(c.errorId) << label << ": no error";
            } catch (const flash::Error& e) {
                // For a row without an error id the comparison is with an empty optional, so any
                // runtime error fails it.
                EXPECT_EQ(std::optional<int>(e.errorID()), c.errorId) << label << ": " << flash::toUtf8(e.message());
            }
            // Lets 100 ms pass on the player's clock, so that work a released part left behind can
            // show up before the next case.
            player.advance(100);
        }
        // After all the releases the mouse pointer must not be left hidden.
        EXPECT_TRUE(flash::ui::Mouse::isVisible());
    }
    // Puts the base edition back, so the last one from the loop does not stay selected after the
    // test.
    edition::RunningPreloader::start(edition::Editions::base());
}
