/*
 * Creates the character-creation screen that fits the running edition and registers it under a
 * single script class name. Native code comes in through make and scripts through the registered
 * constructor; both end in makeAs, which picks the design. The base also answers the members that
 * a design does not override, by reporting them as absent.
 */
#include "register/CreationScreen.h"

#include "edition/AbsentMember.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"
#include "flash/geom/Rectangle.h"
#include "register/MainFigureView.h"
#include "register/TwoStepFigureView.h"

namespace register_ {

namespace {

// Shared by the registration and the absent-member reports, so both name the class alike.
const char16_t* const kClassName = u"register.MainFigureView";

// Creates one concrete design and returns it as the base type, so that the branches of makeAs
// agree on their result.
template <class Design>
std::shared_ptr<CreationScreen> design(const flash::ClassInfo* as, std::shared_ptr<flash::Object> userInfo,
                                       std::shared_ptr<flash::Function> complete) {
    return flash::createAs<Design>(as, std::move(userInfo), std::move(complete));
}

// The one place where the design is chosen. as goes on to createAs: make passes null, the script
// constructor the class info it was called with.
std::shared_ptr<CreationScreen> makeAs(const flash::ClassInfo* as, std::shared_ptr<flash::Object> userInfo,
                                       std::shared_ptr<flash::Function> complete) {
    switch (edition::registration().design) {
    case edition::CreationDesign::OnePage: return design<MainFigureView>(as, std::move(userInfo), std::move(complete));
    case edition::CreationDesign::TwoStep: return design<TwoStepFigureView>(as, std::move(userInfo), std::move(complete));
    }
    // Reached when the edition's design matches neither case; the caller then gets no screen.
    return nullptr;
}

}  // namespace

std::shared_ptr<CreationScreen> CreationScreen::make(std::shared_ptr<flash::Object> userInfo, std::shared_ptr<flash::Function> complete) {
    return makeAs(nullptr, std::move(userInfo), std::move(complete));
}

std::shared_ptr<flash::geom::Rectangle> CreationScreen::viewRectangle() const {
    // There is no return value here, so this relies on absentMember not coming back. A design that
    // has the member overrides the method.
    edition::absentMember(kClassName, u"viewRectangle");
}

int32_t CreationScreen::checkStringLength(std::u16string_view) const {
    edition::absentMember(kClassName, u"checkStringLength");
}

namespace {

// CreationScreen is abstract and cannot be constructed itself, so a raw constructor makes the
// edition's design in its place.
const auto registration =
    flash::Registration<CreationScreen>(kClassName, u"flash.display.Sprite", "preloader")
        .rawConstructor(1, 2,
                        [](std::span<const flash::Value> args, const flash::ClassInfo* as) {
                            // The user record is required, one argument being the least allowed,
                            // so args[0] is read without a check.
                            auto userInfo = flash::fromValue<std::shared_ptr<flash::Object>>(args[0]);
                            // The completion callback is optional and becomes null when a single
                            // argument is given.
                            auto complete = args.size() > 1 ? flash::fromValue<std::shared_ptr<flash::Function>>(args[1]) : nullptr;
                            return makeAs(as, std::move(userInfo), std::move(complete));
                        })
        .constant(u"MAX_LENGTH", flash::Value(CreationScreen::MAX_LENGTH))
        .constant(u"MIN_LENGTH", flash::Value(CreationScreen::MIN_LENGTH))
        .getter(u"viewRectangle", &CreationScreen::viewRectangle)
        .method(u"checkStringLength", &CreationScreen::checkStringLength)
        .method(u"dispose", &CreationScreen::dispose);

}  // namespace
}  // namespace register_
