/*
 * Takes a character-creation screen from the player's confirmation to its completion callback. A
 * confirm cleans and tests the typed name, then sends the create request; the reply either returns
 * the screen to editing with a message or starts the success chain of page events, player
 * notification and progress save. state_ guards the path: a refusal goes from Pending back to
 * Editing, a success on to Created and HandedOff. The reply and save callbacks test state_ and
 * design_ first, so one that arrives after dispose leaves the screen alone. They hold weak
 * references, so the object must be owned by a shared_ptr.
 */
#include "register/CreationSteps.h"

#include <array>

#include "com/jostrel/utils/StringUtils.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Math.h"
#include "flash/core/NumberText.h"
#include "flash/core/Utf8.h"
#include "flash/events/Event.h"
#include "flash/events/EventDispatcher.h"
#include "flash/net/URLVariables.h"
#include "flash/utils/ByteArray.h"
#include "flash/xml/XML.h"
#include "manager/DesktopManager.h"
#include "manager/ExternalInterfaceManager.h"
#include "manager/FilterWordManager.h"
#include "manager/LanguageMgr.h"
#include "newbie/NewbieSPHelper.h"
#include "register/ICreationDesign.h"
#include "register/PlayerNotify.h"
#include "register/RegisterRequest.h"

namespace register_ {

using com::jostrel::utils::StringUtils;
using flash::Value;
using manager::LanguageMgr;

namespace {

const char16_t* const kEmpty = u"noviceII.node.AddUserNameFrame.describt02";
const char16_t* const kShort = u"noviceII.node.AddUserNameFrame.describt03";
const char16_t* const kLong = u"noviceII.node.AddUserNameFrame.describt04";
const char16_t* const kForbidden = u"noviceII.node.AddUserNameFrame.describt05";
const char16_t* const kNoReply = u"noviceII.view.AddUserNameFrame.checkNickErrorEvent2";

// A length message, followed in the editions that have it by the hint.
std::u16string lengthMessage(const char16_t* key) {
    std::u16string text = LanguageMgr::GetTranslation(key);
    if (const auto& hint = edition::registration().lengthHintKey) text += LanguageMgr::GetTranslation(*hint);
    return text;
}

}  // namespace

CreationSteps::CreationSteps(ICreationDesign& design, std::shared_ptr<flash::Object> userInfo,
                             std::shared_ptr<flash::Function> complete)
    : design_(&design), userInfo_(std::move(userInfo)), complete_(std::move(complete)) {}

CreationSteps::~CreationSteps() {
    if (request_) request_->cancel();
}

// Clearing design_ is what silences the object: loadRegister and the reply handlers return at once
// when it is null. A second call finds no request to cancel.
void CreationSteps::dispose() {
    if (request_) request_->cancel();
    request_ = nullptr;
    design_ = nullptr;
    userInfo_ = nullptr;
    complete_ = nullptr;
}

int32_t CreationSteps::getSex(int32_t role) {
    // Odd roles give 1 and even roles 0: role 3 gives 1, role 4 gives 0.
    return role % 2 == 0 ? 0 : 1;
}

int32_t CreationSteps::getIcon(int32_t role) {
    // Index 0 only pads the table so that a role id can index it directly: role 3 gives 4 and role
    // 5 gives 2. The range test runs before the lookup, so an id such as 7 gives 0 without reading
    // past the end.
    static constexpr int32_t icons[] = {0, 1, 4, 3, 6, 2, 5};
    return role >= 1 && role <= 6 ? icons[role] : 0;
}

int32_t CreationSteps::checkStringLength(std::u16string_view text) {
    return StringUtils::checkStringLength(text);
}

std::u16string CreationSteps::nameOf(std::u16string_view text) {
    // A name drawn from a file of CR LF lines, or pasted, may carry line breaks; none belongs to a name.
    std::u16string name;
    for (char16_t c : text)
        if (c != u'\r' && c != u'\n') name += c;
    return edition::registration().trimsName ? StringUtils::trim(name) : name;
}

// The first test that fails decides the message. Blankness comes before length because four spaces
// are 4 bytes and would otherwise meet the length limits.
std::optional<std::u16string> CreationSteps::refusalOf(const std::u16string& name) {
    // A name of blanks alone is no name either.
    if (StringUtils::trim(name).empty()) return lengthMessage(kEmpty);
    // Bytes, not characters: one three-byte character is under the minimum of 4, four of them make
    // exactly 12 and pass, and a fifth makes 15 and fails.
    const int32_t length = checkStringLength(name);
    if (length < MIN_LENGTH) return lengthMessage(kShort);
    if (length > MAX_LENGTH) return lengthMessage(kLong);
    // A filtered text that differs from the name means that something in it was filtered; the name
    // is then refused rather than sent in its altered form.
    if (manager::FilterWordManager::containUnableChar(name) || manager::FilterWordManager::filterWrod(name) != name)
        return LanguageMgr::GetTranslation(kForbidden);
    return std::nullopt;
}

void CreationSteps::loadRegister() {
    // The state test stops a second request while one is out or once the character exists. The
    // control test also covers a confirm that comes from a key instead of the button.
    if (!design_ || state_ != State::Editing || !design_->confirmEnabled()) return;
    const std::u16string name = nameOf(design_->nameText());
    if (const auto refusal = refusalOf(name)) {
        design_->showMessage(*refusal);
        return;
    }
    design_->setConfirmEnabled(false);
    send(name);
}

// A missing record, a missing field and an undefined value all give empty text, so send still
// includes the field, only empty.
std::u16string CreationSteps::recordText(std::u16string_view field) const {
    const Value* value = userInfo_ ? userInfo_->findDynamic(field) : nullptr;
    return value && !value->isUndefined() ? value->toString() : std::u16string();
}

void CreationSteps::send(const std::u16string& name) {
    const auto& profile = edition::registration();
    // Read once, so that sex and icon describe the same choice: role 5 sends sex 1 and icon 2.
    const int32_t role = design_->selectedRole();
    auto fields = flash::create<flash::net::URLVariables>();
    fields->set(u"client", Value(manager::DesktopManager::Instance()->isDesktop() ? u"true" : u"false"));
    fields->set(u"userid", Value(recordText(u"userId")));
    fields->set(u"username", Value(recordText(u"user")));
    if (profile.sendsPlayfb) fields->set(u"playfb", Value(recordText(u"playfb")));
    fields->set(u"nickname", Value(name));
    if (profile.sendsJumpnovice) fields->set(u"jumpnovice", Value(0));
    fields->set(u"camp", Value(1));
    fields->set(u"sex", Value(getSex(role)));
    fields->set(u"icon", Value(getIcon(role)));
    fields->set(u"site", Value(recordText(u"site")));
    fields->set(u"key", Value(recordText(u"key")));
    fields->set(u"ran", Value(flash::numberToString(flash::Math::random())));

    // The request's callbacks must not keep this object alive; a reply that finds it gone does
    // nothing.
    const std::weak_ptr<CreationSteps> weak = weak_from_this();
    const auto handler = [weak](void (CreationSteps::*member)(const Value&, const Value&)) {
        return flash::makeFunction(
            [weak, member](std::span<const Value> args) -> Value {
                if (auto steps = weak.lock())
                    ((*steps).*member)(args.size() > 0 ? args[0] : Value(), args.size() > 1 ? args[1] : Value());
                return {};
            },
            2);
    };
    // Set before the request goes out, because both handlers ignore a reply that arrives in any
    // other state.
    state_ = State::Pending;
    request_ = RegisterRequest::send(fields, handler(&CreationSteps::__onRegisterCompleteHandler),
                                     handler(&CreationSteps::__onRegisterErrorHandler));
}

void CreationSteps::__onRegisterCompleteHandler(const Value&, const Value& content) {
    if (!design_ || state_ != State::Pending) return;
    request_ = nullptr;
    const auto bytes = content.as<flash::utils::ByteArray>();
    if (!bytes) return refused(u"");
    std::shared_ptr<flash::xml::XML> reply;
    try {
        // Reading starts at the array's current position, so it is rewound before the whole length
        // is taken as text.
        bytes->setPosition(0);
        reply = flash::xml::XML::parse(bytes->readUTFBytes(bytes->length()));
    } catch (const std::exception&) {
        return refused(u"");
    }
    const bool value = reply->attribute(u"value") == u"true";
    const int32_t type = Value(reply->attribute(u"type")).toInt32();
    // Success needs both value and a type of 0 or 3. With value true and type 1 the reply is still
    // a refusal and shows its own message.
    if (value && (type == 0 || type == 3)) return created();
    refused(reply->attribute(u"message"));
}

void CreationSteps::__onRegisterErrorHandler(const Value&, const Value&) {
    if (!design_ || state_ != State::Pending) return;
    request_ = nullptr;
    refused(u"");
}

void CreationSteps::refused(const std::u16string& message) {
    // Without a message of its own, a refusal says what a failed request says.
    state_ = State::Editing;
    design_->showMessage(message.empty() ? LanguageMgr::GetTranslation(kNoReply) : message);
    design_->setConfirmEnabled(true);
}

void CreationSteps::firePageEvents(const std::u16string& site, const std::u16string& account) const {
    using manager::ExternalInterfaceManager;
    // Editions that go through the manager make this one call and none of the page calls below.
    if (edition::registration().pageEventsThroughManager) return ExternalInterfaceManager::instance()->setFirstLeave(site, account);
    if (!ExternalInterfaceManager::hasPage()) return;
    ExternalInterfaceManager::pageCall(u"parlune.sendevent", std::array{Value(u"playercreated"), Value(site), Value(account)});
    ExternalInterfaceManager::pageCall(u"setFirstLeave");
    if (edition::registration().callsCompleteRegistration)
        ExternalInterfaceManager::pageCall(u"CompleteRegistration", std::array{Value(site)});
}

int32_t CreationSteps::noviceValue() const {
    // Without the skip-flag rule the helper's value is used whatever the record says; with it, a
    // record whose isSkipNewbie is missing or false gives 0.
    if (!edition::registration().noviceBySkipFlag) return newbie::NewbieSPHelper::NEWBIE_NAMEEND();
    const Value* skip = userInfo_ ? userInfo_->findDynamic(u"isSkipNewbie") : nullptr;
    return skip && skip->toBoolean() ? newbie::NewbieSPHelper::NEWBIE_GOTOCASTLE : 0;
}

// The state leaves Pending first, so a repeated reply is ignored, and the design is told before
// the page, the notification and the save are started.
void CreationSteps::created() {
    state_ = State::Created;
    design_->characterCreated();
    const std::u16string site = recordText(u"site"), account = recordText(u"user");
    firePageEvents(site, account);
    PlayerNotify::send(site, account);
    const std::weak_ptr<CreationSteps> weak = weak_from_this();
    // Kept in a member because taking the listener off again needs this same function object.
    saveListener_ = flash::makeFunction(
        [weak](std::span<const Value> args) -> Value {
            auto steps = weak.lock();
            auto event = args.empty() ? nullptr : args[0].as<flash::events::Event>();
            if (steps && event) steps->onNoviceProcessSaveComplete(*event);
            return {};
        },
        1);
    // A save that fails still completes: the character exists, so the screen hands off either way.
    newbie::NewbieSPHelper::saveNoviceProcess(userInfo_, noviceValue(), saveListener_);
}

void CreationSteps::onNoviceProcessSaveComplete(flash::events::Event& event) {
    // Done before the state test, so that the listener comes off even after dispose, and before
    // saveListener_ is cleared, since the removal needs it.
    if (auto* request = event.target()) request->removeEventListener(flash::events::Event::COMPLETE, saveListener_);
    saveListener_ = nullptr;
    if (!design_ || state_ != State::Created) return;
    state_ = State::HandedOff;
    design_->handedOff();
    // The local copy keeps the function alive during its own call: the callback may dispose these
    // steps, which clears complete_.
    if (auto complete = complete_) complete->call();
}

}  // namespace register_
