/*
 * Answers which stage a novice progress value stands for and saves a new value, first into the
 * user's record and then through a NoviceRequest. The stage values that vary come from the running
 * edition's launcher settings at each call. Members that an edition may lack are checked inside
 * the functions themselves, so C++ callers and by-name callers meet the same check.
 */
#include "newbie/NewbieSPHelper.h"

#include "edition/AbsentMember.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/events/Event.h"
#include "newbie/NoviceRequest.h"

namespace newbie {
namespace {

const char16_t* const kClassName = u"newbie.NewbieSPHelper";

// Relies on requireMember not returning when the value is absent, since the dereference below has
// no test of its own.
int32_t present(const std::optional<int32_t>& value, std::u16string_view name) {
    edition::requireMember(value.has_value(), kClassName, name);
    return *value;
}

}  // namespace

int32_t NewbieSPHelper::NEWBIE_NAMEEND() {
    return present(edition::launcher().newbieNameEnd, u"NEWBIE_NAMEEND");
}

int32_t NewbieSPHelper::NEWBIE_SELECT_ROLE() {
    return present(edition::launcher().newbieSelectRole, u"NEWBIE_SELECT_ROLE");
}

int32_t NewbieSPHelper::NEWBIE_START_CAMPAIGN() {
    return edition::launcher().newbieStartCampaign;
}

void NewbieSPHelper::saveNoviceProcess(const std::shared_ptr<flash::Object>& userInfo, int32_t noviceProcess,
                                       const std::shared_ptr<flash::Function>& callback) {
    // Tested before anything is written or sent, so a null record leaves no trace.
    if (!userInfo) throw flash::errors::nullParameter(u"$userInfo");
    // The record holds the value whatever becomes of the request.
    userInfo->setDynamic(u"noviceProcess", flash::Value(noviceProcess));
    // The request takes the progress from the argument and reads only the user's id and key from
    // the record. It keeps itself alive while loading, so the local pointer may go out of scope.
    auto request = NoviceRequest::send(NoviceRequest::SAVE, *userInfo, noviceProcess);
    // The listener is added once the load has begun, so it counts on completion being dispatched
    // after send has returned.
    if (callback) request->addEventListener(flash::events::Event::COMPLETE, callback);
}

bool NewbieSPHelper::checkIsEnterSP(int32_t noviceProcess) {
    edition::requireMember(edition::launcher().hasEnterTests, kClassName, u"checkIsEnterSP");
    // 14999 passes and 15000 does not; 15000 is the one value that checkIsEnterSelectRole accepts,
    // and higher values such as 19000 fail both tests.
    return noviceProcess < 15000;
}

bool NewbieSPHelper::checkIsEnterSelectRole(int32_t noviceProcess) {
    edition::requireMember(edition::launcher().hasEnterTests, kClassName, u"checkIsEnterSelectRole");
    return noviceProcess == 15000;
}

namespace {

using H = NewbieSPHelper;

// The values that depend on the edition are registered as accessors, so they are looked up at each
// read; only the fixed one is a constant.
const auto registration = flash::Registration<H>(kClassName, u"Object", "preloader")
                              .noConstructor()
                              .constant(u"NEWBIE_GOTOCASTLE", flash::Value(H::NEWBIE_GOTOCASTLE))
                              .staticAccessor(u"NEWBIE_NAMEEND", &H::NEWBIE_NAMEEND)
                              .staticAccessor(u"NEWBIE_SELECT_ROLE", &H::NEWBIE_SELECT_ROLE)
                              .staticAccessor(u"NEWBIE_START_CAMPAIGN", &H::NEWBIE_START_CAMPAIGN)
                              .staticMethod(u"saveNoviceProcess", &H::saveNoviceProcess, nullptr)
                              .staticMethod(u"checkIsEnterSP", &H::checkIsEnterSP)
                              .staticMethod(u"checkIsEnterSelectRole", &H::checkIsEnterSelectRole);

}  // namespace
}  // namespace newbie
