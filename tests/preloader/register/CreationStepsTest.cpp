// The steps both creation screens share, driven through a recording design against the stand-in:
// the name tests of both lineages, the create request's fields per edition, the reply table, the
// failures and retries, and the success chain with and without a hosting page.
#include "register/CreationSteps.h"

#include <gtest/gtest.h>

#include <cctype>

#include "com/jostrel/loader/LoaderManagerII.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/Editions.h"
#include "flash/core/Utf8.h"
#include "gameserver/RegisterService.h"
#include "gameserver/ResourceSite.h"
#include "preloader/register/CreationFixture.h"
#include "register/RegisterRequest.h"

using creation_test::CreationFixture;
using creation_test::FakeDesign;
using creation_test::kCreatePath;
using creation_test::kNovicePath;
using edition::EditionId;
using gameserver::ScriptedAnswer;
using register_::CreationSteps;

namespace {

// These are keys, not texts: the words differ by edition, so each test looks them up with text()
// while its fixture is running.
const char16_t* const kEmpty = u"noviceII.node.AddUserNameFrame.describt02";
const char16_t* const kShort = u"noviceII.node.AddUserNameFrame.describt03";
const char16_t* const kLong = u"noviceII.node.AddUserNameFrame.describt04";
const char16_t* const kForbidden = u"noviceII.node.AddUserNameFrame.describt05";
// Lineage B appends this to the empty, short and long messages.
const char16_t* const kHint = u"noviceII.node.AddUserNameFrame.describt09";
// Shown whenever the create request brings no message of its own: a failed or timed-out request,
// an unreadable reply, or a refusal without a text.
const char16_t* const kNoReply = u"noviceII.view.AddUserNameFrame.checkNickErrorEvent2";

using creation_test::text;

// One run of the steps with a recording design and a completion counter of its own, apart from the
// fixture's. The steps work on this object's design and the callback on its counter, so it has to
// stay where it was built while they run.
struct Steps {
    explicit Steps(CreationFixture& f, bool withCallback = true) {
        auto complete = withCallback ? flash::makeFunction([this](std::span<const flash::Value>) {
            ++completions;
            return flash::Value();
        })
                                     : nullptr;
        steps = std::make_shared<CreationSteps>(design, f.record, complete);
    }
    // Declared before steps so that it is built first and destroyed after the struct's own hold on
    // them.
    FakeDesign design;
    std::shared_ptr<CreationSteps> steps;
    int completions = 0;
};

// True at either end of a create request: Editing after a refusal or failure, HandedOff after a
// success. A name that passes makes the state Pending inside loadRegister(), so ask this after
// that call.
bool settled(const Steps& s) {
    return s.steps->state() == CreationSteps::State::Editing || s.steps->state() == CreationSteps::State::HandedOff;
}

// The index counts the create requests since the server started or clearRequests() was last
// called. The two bracketed texts let a failed comparison tell an absent request from an absent
// field.
std::string sent(const CreationFixture& f, size_t index, const char* field) {
    const auto requests = f.server->requests().of(kCreatePath);
    if (index >= requests.size()) return "<no request>";
    return requests[index].field(field).value_or("<none>");
}

}  // namespace

TEST(CreationSteps, TheNameTestsOfBothLineages) {
    struct Case {
        std::u16string name;
        const char16_t* refusal;  // none: the name passes
        std::u16string sentA;     // as lineage A sends it; lineage B trims
    };
    // The length is counted in UTF-8 bytes, and 4 to 12 pass. Six "ç" of 2 bytes make 12 and pass,
    // seven make 14 and are too long. One Chinese character has 3 bytes and is too short, four
    // make 12 and pass, five make 15.
    const std::vector<Case> cases = {
        {u"abc", kShort, u""},
        {u"abcd", nullptr, u"abcd"},
        {u"abcdefghijkl", nullptr, u"abcdefghijkl"},
        {u"abcdefghijklm", kLong, u""},
        {u"çççççç", nullptr, u"çççççç"},  // 12 bytes
        {u"ççççççç", kLong, u""},
        {u"中", kShort, u""},
        {u"中文名字", nullptr, u"中文名字"},
        {u"中文名字好", kLong, u""},
        {u"", kEmpty, u""},
        {u"    ", kEmpty, u""},  // blanks alone are no name, in both lineages
        {u"\r\n\r", kEmpty, u""},
        {u"ab\r\ncd", nullptr, u"abcd"},  // line breaks never belong to a name
        {u"ab<cd", kForbidden, u""},
        {u"xxadminxx", kForbidden, u""},
    };
    for (EditionId id : {EditionId::PortugueseA, EditionId::PortugueseB}) {
        // The rules and the messages follow the running edition, so each lineage gets a fixture of
        // its own.
        CreationFixture f(id);
        const bool b = id == EditionId::PortugueseB;
        for (const auto& c : cases) {
            // nameOf() cleans the typed text and refusalOf() judges the result. A text of line
            // breaks alone is therefore empty by the time it is tested.
            const std::u16string name = CreationSteps::nameOf(c.name);
            const auto refusal = CreationSteps::refusalOf(name);
            const std::string label = flash::toUtf8(c.name) + (b ? " (B)" : " (A)");
            if (!c.refusal) {
                EXPECT_FALSE(refusal) << label;
                EXPECT_EQ(name, c.sentA) << label;
                continue;
            }
            ASSERT_TRUE(refusal) << label;
            // Lineage B follows the empty, short and long messages with its hint, never the forbidden one.
            const bool hinted = b && c.refusal != kForbidden;
            EXPECT_EQ(*refusal, text(c.refusal) + (hinted ? text(kHint) : u"")) << label;
        }
        // Blanks around a name: lineage A keeps them (its field takes none but A-en's), lineage B
        // trims them, so two letters within blanks are short there.
        EXPECT_EQ(CreationSteps::nameOf(u"  abcd  "), b ? u"abcd" : u"  abcd  ");
        // Lineage A counts "  ab  " as 6 bytes and lets it pass; lineage B is left with 2 and
        // refuses it, so a refusal is expected exactly when b is true.
        EXPECT_EQ(CreationSteps::refusalOf(CreationSteps::nameOf(u"  ab  ")).has_value(), b);
    }
}

TEST(CreationSteps, ANameThatFailsSendsNothingAndOneThatPassesGoesAsTested) {
    CreationFixture f(EditionId::PortugueseB);
    Steps s(f);
    s.design.name = u"ab";
    s.steps->loadRegister();
    // A refused name leaves the confirm on, so the player can correct it and try again.
    EXPECT_TRUE(s.design.enabled);
    ASSERT_EQ(s.design.messages.size(), 1u);
    EXPECT_EQ(s.design.messages[0], text(kShort) + text(kHint));
    // Taking out the line break and trimming the blanks leaves "Kora", the name the service must
    // receive.
    s.design.name = u"  Kora\r  ";
    s.steps->loadRegister();
    // Both checks come before the clock moves: the confirm goes off and the state changes within
    // loadRegister() itself.
    EXPECT_FALSE(s.design.enabled);
    EXPECT_EQ(s.steps->state(), CreationSteps::State::Pending);
    s.steps->loadRegister();  // pending: the confirm is off, and nothing more goes out
    ASSERT_TRUE(f.runUntil([&] { return s.completions == 1; }));
    EXPECT_EQ(f.server->requests().countOf(kCreatePath), 1u);
    EXPECT_EQ(sent(f, 0, "nickname"), "Kora");
}

TEST(CreationSteps, TheFieldSetOfEachEditionAsTheStandInReceivedIt) {
    for (const auto& edition : edition::Editions::all()) {
        // The name below carries &, = and +, so this test brings a filter list of its own that
        // must let them through.
        CreationFixture f(edition->id, "br", creation_test::Texts{"", "", "variants/zip_dirty-empty.txt"});
        const std::string label = flash::toUtf8(edition->code);
        // The blank and the & have to be escaped to arrive whole. The other editions that send
        // playfb have none in their record and must send it empty.
        if (edition->id == EditionId::EnglishB2) f.record->setDynamic(u"playfb", flash::Value(u"fb 7&x"));
        Steps s(f);
        // 7 bytes in UTF-8, 2 for the first letter and 5 for the rest, so the length test passes.
        s.design.name = u"Ç&=+ab";  // every one of them must arrive as it was typed
        s.design.role = 3;
        s.steps->loadRegister();
        ASSERT_TRUE(f.runUntil([&] { return s.completions == 1; })) << label;
        const auto requests = f.server->requests().of(kCreatePath);
        ASSERT_EQ(requests.size(), 1u) << label;
        const auto& r = requests[0];
        EXPECT_EQ(r.method, "GET");
        std::vector<std::string> names;
        for (const auto& field : r.fields) names.push_back(field.first);
        // An edition that sends jumpnovice has the field set of lineage A; among the others,
        // sendsPlayfb decides between the two sets of lineage B.
        const auto set = !edition->registration.sendsJumpnovice
                             ? (edition->registration.sendsPlayfb ? gameserver::RegisterFields::LineageBWithPlayfb
                                                                  : gameserver::RegisterFields::LineageB)
                             : gameserver::RegisterFields::LineageA;
        // Compared as lists, so the order of the fields counts as well as their names.
        EXPECT_EQ(names, gameserver::RegisterService::fieldsOf(set)) << label;
        EXPECT_EQ(r.field("nickname"), "Ç&=+ab") << label;
        EXPECT_EQ(r.field("client"), "false");
        EXPECT_EQ(r.field("userid"), "10001");
        EXPECT_EQ(r.field("username"), "ana");
        EXPECT_EQ(r.field("camp"), "1");
        EXPECT_EQ(r.field("sex"), "1");
        EXPECT_EQ(r.field("icon"), "3");
        EXPECT_EQ(r.field("site"), "br");
        EXPECT_EQ(r.field("key"), gameserver::ResourceSite::md5Of("4711"));
        // An absent field reads as -1, which fails the range check below instead of making stod
        // throw.
        const double ran = std::stod(r.field("ran").value_or("-1"));
        EXPECT_TRUE(ran >= 0 && ran < 1) << label;
        if (edition->registration.sendsPlayfb) {
            EXPECT_EQ(r.field("playfb"), edition->id == EditionId::EnglishB2 ? "fb 7&x" : "") << label;
        }
        // The name as the service stored it, which shows that it survived escaping and reading
        // back.
        EXPECT_EQ(f.server->accounts().find("ana")->nickname, "Ç&=+ab") << label;
    }
}

TEST(CreationSteps, EachRoleSendsTheSexAndPortraitNumberOfTheRoleTable) {
    struct Role {
        int32_t id, sex, icon;
    };
    // Odd roles send sex 1 with portraits 1, 3 and 2, even ones sex 0 with 4, 6 and 5. The
    // portrait is not the role number: role 2 sends 4 and role 5 sends 2.
    const std::vector<Role> table = {{1, 1, 1}, {2, 0, 4}, {3, 1, 3}, {4, 0, 6}, {5, 1, 2}, {6, 0, 5}};
    CreationFixture f(EditionId::PortugueseA);
    for (const auto& role : table) {
        EXPECT_EQ(CreationSteps::getSex(role.id), role.sex) << role.id;
        EXPECT_EQ(CreationSteps::getIcon(role.id), role.icon) << role.id;
        // All rounds use the one account, and the round before gave it a character, so it is made
        // new again before each create.
        f.server->accounts().update("ana", [](gameserver::GameAccount& a) { a.hasCharacter = false, a.nickname.clear(); });
        Steps s(f);
        s.design.role = role.id;
        s.steps->loadRegister();
        ASSERT_TRUE(f.runUntil([&] { return s.completions == 1; })) << role.id;
        // The requests of all rounds pile up in the log, so this round's is the last one.
        const size_t last = f.server->requests().of(kCreatePath).size() - 1;
        EXPECT_EQ(sent(f, last, "sex"), std::to_string(role.sex)) << role.id;
        EXPECT_EQ(sent(f, last, "icon"), std::to_string(role.icon)) << role.id;
        EXPECT_EQ(sent(f, last, "camp"), "1") << role.id;
    }
    // An id outside the table gives portrait 0 and no error.
    for (const int32_t none : {0, 7, -1}) EXPECT_EQ(CreationSteps::getIcon(none), 0) << none;
}

TEST(CreationSteps, TheCreateRequestIsAddressedAsTheQueueAddressesItsRequests) {
    using com::jostrel::ui::ComponentSetting;
    CreationFixture f;
    const std::string directory = f.server->gameDirectoryAddress("br");  // ".../br/s1/"
    // Only the part from "/br/" on is raised to capitals, and "SERVICE/" already is, so the
    // request is counted under the lower-case kCreatePath only if the steps lower the address
    // before sending it.
    const std::string upper = [&] {
        std::string out = directory + "SERVICE/";
        for (size_t i = directory.find("/br/"); i < directory.size(); ++i) out[i] = static_cast<char>(std::toupper(out[i]));
        return out;
    }();
    struct Case {
        const char* what;
        std::string requestPath;  // REQUEST_PATH
        std::string clientBase;   // CLIENT_BASE; "" for none
    };
    // In the second case REQUEST_PATH is only "service/", which leads to the server only once it
    // is joined to CLIENT_BASE.
    for (const auto& c : std::vector<Case>{{"lower-cased", upper, ""}, {"made absolute with the game directory", "service/", directory}}) {
        // Clears the log so that the count of 1 below stands for this case alone.
        f.server->clearRequests();
        f.server->accounts().update("ana", [](gameserver::GameAccount& a) { a.hasCharacter = false, a.nickname.clear(); });
        ComponentSetting::REQUEST_PATH = flash::Value(flash::fromUtf8(c.requestPath));
        ComponentSetting::CLIENT_BASE = c.clientBase.empty() ? flash::Value(flash::null) : flash::Value(flash::fromUtf8(c.clientBase));
        Steps s(f);
        s.steps->loadRegister();
        ASSERT_TRUE(f.runUntil([&] { return settled(s); })) << c.what;
        EXPECT_EQ(f.server->requests().countOf(kCreatePath), 1u) << c.what;
        EXPECT_EQ(s.completions, 1) << c.what;
    }
}

TEST(CreationSteps, TheReplyTable) {
    CreationFixture f;
    struct Case {
        std::string reply;
        bool created;
        std::u16string message;  // shown on a refusal
    };
    // The value "true" is not enough by itself: with type 1 it is a refusal, with type 3 or no
    // type the character counts as created. A refusal shows the reply's own message, or the
    // general text when there is none.
    const std::vector<Case> cases = {
        {R"(<r value="true"/>)", true, u""},
        {R"(<r value="true" type="3"/>)", true, u""},
        {R"(<Result value="TRUE" type="0" message="maiúsculas"/>)", false, u"maiúsculas"},
        {R"(<r value="true" type="1" message="Este nome já está em uso."/>)", false, u"Este nome já está em uso."},
        {R"(<r value="false" type="1"/>)", false, text(kNoReply)},  // no message of its own
        {"Service Unavailable", false, text(kNoReply)},              // plain text
        {"", false, text(kNoReply)},                                 // no content
        {"<r value=\"true\"", false, text(kNoReply)},                // no XML
    };
    for (const auto& c : cases) {
        f.server->scriptRoute(kCreatePath, {ScriptedAnswer::reply(c.reply)});
        Steps s(f);
        s.steps->loadRegister();
        ASSERT_TRUE(f.runUntil([&] { return settled(s); })) << c.reply;
        EXPECT_EQ(s.steps->state() == CreationSteps::State::HandedOff, c.created) << c.reply;
        EXPECT_EQ(s.completions, c.created ? 1 : 0) << c.reply;
        // The confirm comes back on only after a refusal; once the character is created it stays
        // off.
        EXPECT_EQ(s.design.enabled, !c.created) << c.reply;
        if (c.created) {
            EXPECT_TRUE(s.design.messages.empty());
            continue;
        }
        ASSERT_EQ(s.design.messages.size(), 1u) << c.reply;
        EXPECT_EQ(s.design.messages[0], c.message) << c.reply;
    }
}

TEST(CreationSteps, ARetryAfterAFailureA404OrATimeOutReachesTheService) {
    CreationFixture f;
    *register_::RegisterRequest::TIME_OUT = 3000;
    struct Case {
        const char* what;
        gameserver::Fault fault;
    };
    // The hanging answer ends only by the time-out, set to 3000 ms above so that it falls well
    // within the 10000 ms that runUntil() allows.
    for (const auto& c : std::vector<Case>{{"500", gameserver::Fault::withStatus(500)},
                                           {"404", gameserver::Fault::withStatus(404)},
                                           {"hang", gameserver::Fault::hanging()}}) {
        f.server->clearRequests();
        f.server->accounts().update("ana", [](gameserver::GameAccount& a) { a.hasCharacter = false, a.nickname.clear(); });
        // One answer is scripted and the first request uses it up, so the retry reaches the
        // service itself.
        f.server->scriptRoute(kCreatePath, {ScriptedAnswer::withFault(c.fault)});
        Steps s(f);
        s.steps->loadRegister();
        ASSERT_TRUE(f.runUntil([&] { return !s.design.messages.empty(); })) << c.what;
        // The player sees the same single message for all three failures.
        EXPECT_EQ(s.design.messages, std::vector<std::u16string>{text(kNoReply)}) << c.what;
        EXPECT_TRUE(s.design.enabled) << c.what;
        // Nothing the download queue remembers of failed addresses stands in the way.
        com::jostrel::loader::LoaderManagerII::instance()->markFailed(
            flash::fromUtf8(f.server->gameDirectoryAddress("br") + "service/visualizeregister"));
        // The address was just marked as failed in the loader manager, and the request must still
        // go out.
        s.steps->loadRegister();
        ASSERT_TRUE(f.runUntil([&] { return s.completions == 1; })) << c.what;
        // The failed request and its retry; the log was cleared at the start of the round.
        EXPECT_EQ(f.server->requests().countOf(kCreatePath), 2u) << c.what;
        EXPECT_EQ(sent(f, 1, "nickname"), "Kora") << c.what;  // the retry carries every field
    }
    // The steps deal with each of these failures themselves, so none surfaces as an uncaught
    // error.
    EXPECT_TRUE(f.uncaught.empty());
}

TEST(CreationSteps, TheSuccessChainOfEachLineageWithAPageAndWithout) {
    struct Case {
        EditionId id;
        bool page;
        bool skip;
        std::vector<std::u16string> calls;
        const char* saved;
    };
    const std::vector<std::u16string> created = {u"parlune.sendevent", u"setFirstLeave"};
    const std::vector<std::u16string> completed = {u"parlune.sendevent", u"setFirstLeave", u"CompleteRegistration"};
    // Lineage A saves 10000. Lineage B saves 0, or 19000 when the record has isSkipNewbie set. The
    // rows without a page expect the same save and completion, since neither waits for a page to
    // answer.
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, true, false, created, "10000"},
                                           {EditionId::TurkishA, false, false, {}, "10000"},
                                           {EditionId::PortugueseB, true, false, created, "0"},
                                           {EditionId::PortugueseB, false, true, {}, "19000"},
                                           {EditionId::EnglishB, true, true, completed, "19000"},
                                           {EditionId::EnglishB2, false, false, {}, "0"}}) {
        CreationFixture f(c.id);
        const std::string label = flash::toUtf8(edition::Editions::get(c.id).code) + (c.page ? " with a page" : "");
        // Attached before the steps start, so that the first call of the chain is recorded too.
        auto page = c.page ? f.attachPage() : nullptr;
        if (c.skip) f.record->setDynamic(u"isSkipNewbie", flash::Value(true));
        Steps s(f);
        s.steps->loadRegister();
        ASSERT_TRUE(f.runUntil([&] { return s.completions > 0; })) << label;
        // Runs on past the first completion, so that a second one would be seen by the count
        // below.
        f.advance(500);
        EXPECT_EQ(s.completions, 1) << label;
        EXPECT_EQ(s.design.created, 1);
        EXPECT_EQ(s.design.handed, 1);
        EXPECT_FALSE(s.design.enabled);
        EXPECT_EQ(s.steps->state(), CreationSteps::State::HandedOff);
        EXPECT_EQ(f.server->accounts().find("ana")->noviceProcess, c.saved) << label;
        // The saved value is also written into the user record, which has to agree with the
        // account.
        EXPECT_EQ(f.record->findDynamic(u"noviceProcess")->toString(), flash::fromUtf8(c.saved)) << label;
        if (!page) continue;
        // Compares the names in the order of the calls.
        EXPECT_EQ(page->functions(), c.calls) << label;
        EXPECT_EQ(page->calls()[0].args, (std::vector<std::u16string>{u"playercreated", u"br", u"ana"})) << label;
        // Only the EnglishB row lists a third call, and that one carries nothing but the site.
        if (c.calls.size() == 3) {
            EXPECT_EQ(page->calls()[2].args, std::vector<std::u16string>{u"br"});
        }
    }
}

TEST(CreationSteps, AFailedSaveStillHandsOffAndAScreenWithoutCallbackStopsHandedOff) {
    CreationFixture f;
    // Only the save is made to fail; the create request still goes to the service and succeeds.
    f.server->scriptRoute(kNovicePath, {ScriptedAnswer::withFault(gameserver::Fault::withStatus(500))});
    Steps s(f);
    s.steps->loadRegister();
    ASSERT_TRUE(f.runUntil([&] { return s.completions == 1; }));
    EXPECT_EQ(s.design.handed, 1);
    EXPECT_EQ(f.server->accounts().find("ana")->noviceProcess, "0");  // the service never stored it
    EXPECT_EQ(f.uncaught.size(), 1u);                                  // the failed save went to the host's log

    // The first run gave the account its character, so it is made new again for the second create.
    f.server->accounts().update("ana", [](gameserver::GameAccount& a) { a.hasCharacter = false, a.nickname.clear(); });
    // Without a callback no completion can be counted, so the wait below looks at the state
    // instead.
    Steps quiet(f, false);
    quiet.steps->loadRegister();
    ASSERT_TRUE(f.runUntil([&] { return quiet.steps->state() == CreationSteps::State::HandedOff; }));
    EXPECT_EQ(quiet.design.handed, 1);
}

TEST(CreationSteps, NothingReachesADisposedScreen) {
    CreationFixture f;
    f.server->scriptRoute(kCreatePath, {ScriptedAnswer::withFault(gameserver::Fault::delayed(std::chrono::milliseconds(100)))});
    Steps s(f);
    s.steps->loadRegister();
    // Disposing waits until the request has reached the server, so that an answer is really under
    // way when the screen goes.
    ASSERT_TRUE(f.runUntil([&] { return f.server->requests().countOf(kCreatePath) == 1; }));
    s.steps->dispose();
    // The condition is never true, so this simply runs for 3000 ms, thirty times the delay of the
    // answer.
    f.runUntil([] { return false; }, 3000);  // the answer comes and goes unheard
    EXPECT_TRUE(s.design.messages.empty());
    EXPECT_EQ(s.completions, 0);
    // The save follows a successful create, so no request here means that the chain ended with the
    // disposal.
    EXPECT_EQ(f.server->requests().countOf(kNovicePath), 0u);
}
