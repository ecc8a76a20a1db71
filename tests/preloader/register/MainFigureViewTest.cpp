// The one-page creation screen against the stand-in art and texts: its construction on a seeded
// random, the role selection, the name guard, Enter, the field restriction of each edition, the
// net-tips banners, what still works while a request is pending, the hand-off, missing art, the
// centring by its page and its release.
#include "register/MainFigureView.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "com/jostrel/ui/LayerManager.h"
#include "com/jostrel/toplevel/StageReferance.h"
#include "com/jostrel/ui/controls/BaseButton.h"
#include "com/jostrel/ui/image/CustomBitmap.h"
#include "com/jostrel/ui/text/FilterFrameText.h"
#include "com/jostrel/utils/ClassUtils.h"
#include "flash/core/Math.h"
#include "flash/core/NumberText.h"
#include "flash/core/CaseMapping.h"
#include "flash/core/Utf8.h"
#include "gameserver/TextResources.h"
#include "flash/display/MovieClip.h"
#include "flash/events/KeyboardEvent.h"
#include "loading/MaxLoading.h"
#include "manager/NamesLibManager.h"
#include "preloader/register/CreationFixture.h"
#include "register/HeadComp.h"

using creation_test::CreationFixture;
using creation_test::kCreatePath;
using creation_test::text;
using edition::EditionId;
using gameserver::ScriptedAnswer;
using register_::CreationSteps;
using register_::HeadComp;
using register_::MainFigureView;

namespace {

// Keys into the edition's texts, resolved by text(). The hint goes with frame 2 of the description
// field, the empty-name message with frame 1, so the tests check text and frame together.
const char16_t* const kHint = u"noviceII.node.AddUserNameFrame.describt01";
const char16_t* const kEmpty = u"noviceII.node.AddUserNameFrame.describt02";

// One edition's screen with its art and styles ready. Both are loaded in the constructor, so a
// test can call open() at once, and a test that needs other art has to drive the fixture itself.
struct Screen {
    explicit Screen(EditionId id = EditionId::PortugueseA, creation_test::Texts texts = {}) : f(id, "br", std::move(texts)) {
        f.loadArt();
        f.registerStyles();
    }
    // The seed is set before the view is made because the constructor itself draws the role and
    // the first name. A second call only replaces the held pointer, so a test that opens again on
    // the same fixture disposes the earlier view first.
    std::shared_ptr<MainFigureView> open(uint64_t seed = 1) {
        flash::Math::seedRandom(seed);
        view = f.makeView();
        return view;
    }
    std::u16string name() const { return view->nameTxt()->text(); }
    // Focus in the field with the caret at its end.
    void focusName() {
        f.tapOn(view->nameTxt());
        f.input->key(35);
    }
    void clearName() {
        // With everything from 0 to the length selected, a single key press removes the whole text
        // in one edit. The key goes to whatever has the focus, so callers focus the field first.
        view->nameTxt()->setSelection(0, view->nameTxt()->length());
        f.input->key(8);
    }
    // A figure that is null or of another class fails the cast and gives a text no expected link
    // equals, so the comparison fails instead of the test crashing.
    std::u16string figureLink() const {
        auto bitmap = std::dynamic_pointer_cast<com::jostrel::ui::image::CustomBitmap>(view->figure());
        return bitmap ? bitmap->resourceLink() : u"<none>";
    }

    // Declared before the view: members are destroyed in reverse order, so this reference to the
    // view is dropped while the fixture still exists.
    CreationFixture f;
    std::shared_ptr<MainFigureView> view;
};

// Whether a drawn name ends with a given name of that sex, and with none of the other sex, in the
// edition's names file (its third line for sex 0, its fourth for the other).
bool drawnForSex(const std::u16string& name, int32_t sex) {
    std::vector<std::vector<std::u16string>> lists;
    // Only the file is lowercased, not the name under test, so the helper also demands that the
    // drawn ending is already in lower case.
    std::u16string file = flash::toLowerCase(flash::fromUtf8(gameserver::TextResources::file("pt/nameslib.txt")));
    // Reads four lines at most. The line "ana,bia" has its end at 7: the first comma at 3 gives
    // "ana", the next search is capped at 7 and gives "bia", and i becomes 8, which ends the inner
    // loop. The cap by file.size() serves a last line without a newline.
    for (size_t line = 0, at = 0; at < file.size() && line < 4; ++line) {
        const size_t end = std::min(file.find(u'\n', at), file.size());
        std::vector<std::u16string> items;
        for (size_t i = at; i <= end;) {
            const size_t comma = std::min(file.find(u',', i), end);
            items.push_back(file.substr(i, comma - i));
            i = comma + 1;
        }
        lists.push_back(items);
        at = end + 1;
    }
    // The name must be longer than the given name, so a given name standing alone does not count.
    // An empty entry would match every non-empty name, so the two lists compared must hold none.
    const auto endsWithOne = [&](const std::vector<std::u16string>& list) {
        for (const auto& given : list)
            if (name.size() > given.size() && name.compare(name.size() - given.size(), given.size(), given) == 0) return true;
        return false;
    };
    // Needs a file of at least four lines. The second half rejects an ending found in both lists:
    // with "ana" in one and "mariana" in the other, "silvamariana" would match both and return
    // false.
    return endsWithOne(lists[sex == 0 ? 2 : 3]) && !endsWithOne(lists[sex == 0 ? 3 : 2]);
}

}  // namespace

TEST(MainFigureView, ConstructionSelectsARandomRoleShowsItAndDrawsANameOfItsSex) {
    Screen s;
    std::set<int32_t> roles;
    // Forty seeds are enough for each of the six roles to come up at least once, which the set
    // confirms after the loop. The seed is printed on failure so that the case can be repeated.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        auto view = s.open(seed);
        const auto head = view->selectedHead();
        ASSERT_TRUE(head) << seed;
        roles.insert(head->headId);
        EXPECT_EQ(view->selectedRole(), head->headId);
        EXPECT_EQ(s.figureLink(), u"asset.mainloadingii.register.RoleIcon_" + flash::numberToString(head->headId));
        for (const auto& other : view->heads()) {
            EXPECT_EQ(other->innerContainer()->scaleX(), other == head ? 1.0 : HeadComp::NORMAL_SCALE);
            EXPECT_EQ(other->light()->visible(), other == head);
        }
        EXPECT_EQ(head->innerContainer()->x(), HeadComp::SELECTED_X);
        EXPECT_EQ(head->innerContainer()->y(), HeadComp::SELECTED_Y);
        // Two neighbouring roles share a title: 1 and 2 use index 0, 3 and 4 index 1, 5 and 6
        // index 2. For role 5, (5 - 1) / 2 is 2, so title 2 stands at 110 and the other two at
        // 150.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(view->title(c)->y(), (c == (head->headId - 1) / 2) ? 110 : 150) << seed;
        // The first name comes from the given names of the role's sex.
        const auto name = s.name();
        EXPECT_TRUE(drawnForSex(name, CreationSteps::getSex(head->headId))) << flash::toUtf8(name);
        EXPECT_TRUE(view->shaiziBtn()->visible());
        EXPECT_EQ(view->describeTxt()->text(), text(kHint));
        EXPECT_EQ(view->describeTxt()->currentFrameIndex(), 2);
        view->dispose();
    }
    EXPECT_EQ(roles, (std::set<int32_t>{1, 2, 3, 4, 5, 6}));
    // The same seed picks the same portrait.
    const int32_t first = s.open(9)->selectedRole();
    s.view->dispose();
    EXPECT_EQ(s.open(9)->selectedRole(), first);
    // The portraits stand in a row 50 px right of their styles' places, by role 2, 1, 4, 3, 6, 5.
    EXPECT_EQ(s.view->headRow()->x(), 50);
    // The list runs by position on the screen, not by role, so heads()[0] is role 2 and heads()[4]
    // is role 6. Tests that pick a portrait by index rely on this.
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(s.view->heads()[i]->headId, MainFigureView::ROLE_BY_POSITION[i]);
}

TEST(MainFigureView, SelectingAnotherPortraitSwapsTheLookTheFigureAndTheTitleButNotTheName) {
    Screen s;
    auto view = s.open(3);
    const auto first = view->selectedHead();
    const auto name = s.name();
    // Takes position 4 unless that one is already selected, so the tap is sure to be a change.
    // Role 6 there leads to title 2, and role 2 at position 0 to title 0.
    const auto other = view->heads()[first == view->heads()[4] ? 0 : 4];
    // The bounds are asked for in stage coordinates because the pointer moves in them. Its centre
    // is hovered first to light the ring, which the selection must then put out.
    const auto box = other->innerContainer()->getBounds(s.f.stage);
    s.f.input->moveTo(box->x + box->width / 2, box->y + box->height / 2);
    EXPECT_TRUE(other->ring()->visible());
    s.f.tapOn(other->innerContainer());
    EXPECT_EQ(view->selectedHead(), other);
    EXPECT_FALSE(other->ring()->visible());
    EXPECT_TRUE(other->light()->visible());
    EXPECT_FALSE(first->light()->visible());
    EXPECT_EQ(first->innerContainer()->scaleX(), HeadComp::NORMAL_SCALE);
    EXPECT_EQ(view->headRow()->getChildIndex(other), view->headRow()->numChildren() - 1);  // on top within the row
    EXPECT_EQ(s.figureLink(), u"asset.mainloadingii.register.RoleIcon_" + flash::numberToString(other->headId));
    EXPECT_EQ(view->title((other->headId - 1) / 2)->y(), 110);
    EXPECT_EQ(s.name(), name);
    // The selected portrait takes no pointer input: a tap on it changes nothing.
    s.f.tapOn(other->innerContainer());
    EXPECT_EQ(view->selectedHead(), other);
    s.f.input->moveTo(5, 5);
    EXPECT_FALSE(other->ring()->visible());
}

TEST(MainFigureView, TheGuardKeepsANameWithinTwelveBytesButLetsAnOverLongDrawnNameShorten) {
    Screen s;
    auto view = s.open();
    s.focusName();
    s.clearName();
    // Twelve ASCII letters are twelve bytes, exactly the limit, so the "m" that follows is the
    // first edit to be refused.
    s.f.input->type(u"abcdefghijkl");
    s.f.input->type(u"m");
    EXPECT_EQ(s.name(), u"abcdefghijkl");
    s.f.input->key(8);
    s.f.input->key(8);
    s.f.input->paste(u"xyz");  // one paste, one edit: 13 bytes go back to the 10 before it
    EXPECT_EQ(s.name(), u"abcdefghij");
    // Typing makes one edit per character, so the first ç stays although the second is refused.
    // Pasted as a pair they would go from 10 bytes to 14 and both be lost.
    s.f.input->type(u"çç");
    EXPECT_EQ(s.name(), u"abcdefghijç");  // 12 bytes; the second ç would make 14
    // After the dice, an edit past the limit returns the drawn name.
    s.f.tapOn(view->shaiziBtn());
    // The guard has to remember the drawn name as its last good text. If the dice did not refresh
    // that, the refused paste would bring back "abcdefghijç" from before.
    const auto drawn = s.name();
    s.focusName();
    s.f.input->paste(u"wxyzwxyzwxyz");
    EXPECT_EQ(s.name(), drawn);

    Screen longNames(EditionId::PortugueseA, {"variants/nameslib-long.txt", "", "zip_dirty.txt"});
    auto over = longNames.open();
    const auto tooLong = longNames.name();
    // The rest depends on a name already past the limit. The guard then compares with the previous
    // length: an edit that grows the name is undone, one that shortens it is kept even while the
    // result is still too long.
    ASSERT_GT(CreationSteps::checkStringLength(tooLong), 12);
    longNames.focusName();
    longNames.f.input->type(u"a");
    EXPECT_EQ(longNames.name(), tooLong);  // longer still: refused
    longNames.f.input->key(8);
    EXPECT_EQ(longNames.name(), tooLong.substr(0, tooLong.size() - 1));  // shorter: taken
    // A shortened name being allowed in the field does not make it valid: the confirm checks the
    // length again and answers with its own message.
    longNames.f.tapOn(over->confirmBtn());
    EXPECT_EQ(over->describeTxt()->text(), text(u"noviceII.node.AddUserNameFrame.describt04"));
    longNames.focusName();
    longNames.f.input->key(8);
    EXPECT_EQ(over->describeTxt()->text(), text(kHint));  // every edit brings the hint back
    EXPECT_EQ(over->describeTxt()->currentFrameIndex(), 2);
}

TEST(MainFigureView, EnterConfirmsOnlyWhileTheConfirmIsOnAndKeysStayInTheField) {
    Screen s;
    auto view = s.open();
    int stageKeys = 0;
    // Counts the key presses that get as far as the stage. Those handled by the focused field must
    // not, or other listeners there would react to typing.
    s.f.stage->addEventListener(flash::events::KeyboardEvent::KEY_DOWN, [&](flash::events::Event&) { ++stageKeys; });
    s.focusName();
    s.clearName();
    s.f.input->key(13);
    EXPECT_EQ(view->describeTxt()->text(), text(kEmpty));
    EXPECT_EQ(view->describeTxt()->currentFrameIndex(), 1);
    s.f.input->type(u"Koramar");
    // The 400 ms delay keeps the view in Pending long enough for the second Enter and the tap on
    // the button to arrive before the answer.
    s.f.server->scriptRoute(kCreatePath, {ScriptedAnswer::withFault(gameserver::Fault::delayed(std::chrono::milliseconds(400)))});
    s.f.input->key(13);
    EXPECT_EQ(view->state(), CreationSteps::State::Pending);
    EXPECT_FALSE(view->confirmBtn()->enable());
    s.f.input->key(13);
    s.f.tapOn(view->confirmBtn());
    // Read before the hand-off, because that takes the focus from the field and later keys no
    // longer belong to it.
    EXPECT_EQ(stageKeys, 0);
    ASSERT_TRUE(s.f.runUntil([&] { return s.f.completions == 1; }));
    s.f.input->key(13);
    // One request in spite of the repeated Enter, the tap while pending and the Enter after
    // completion. The first Enter, on an empty name, sent nothing either.
    EXPECT_EQ(s.f.server->requests().countOf(kCreatePath), 1u);
    EXPECT_EQ(s.f.server->requests().of(kCreatePath)[0].field("nickname"), "Koramar");
}

TEST(MainFigureView, WhileARequestIsPendingThePortraitsTheDiceAndTheNameStillWork) {
    // The role table: each role's sex and portrait number as they are sent.
    const std::map<int32_t, std::pair<std::string, std::string>> sent = {
        {1, {"1", "1"}}, {2, {"0", "4"}}, {3, {"1", "3"}}, {4, {"0", "6"}}, {5, {"1", "2"}}, {6, {"0", "5"}}};
    // Head and name are stored before the confirm, since both are changed on the screen while the
    // request is under way and the request is later compared with these first values.
    Screen s;
    auto view = s.open(2);
    const auto head = view->selectedHead();
    const auto name = s.name();
    s.f.server->scriptRoute(kCreatePath, {ScriptedAnswer::withFault(gameserver::Fault::delayed(std::chrono::milliseconds(400)))});
    s.f.tapOn(view->confirmBtn());
    ASSERT_EQ(view->state(), CreationSteps::State::Pending);
    const auto other = view->heads()[head == view->heads()[0] ? 1 : 0];
    s.f.tapOn(other->innerContainer());
    EXPECT_EQ(view->selectedHead(), other);
    s.f.tapOn(view->shaiziBtn());
    const auto drawn = s.name();
    s.focusName();
    s.f.input->type(u"q");
    // Holds only if the name drawn under this seed has at most 11 bytes. With 12, the guard would
    // refuse the "q".
    EXPECT_EQ(s.name(), drawn + u"q");
    EXPECT_NE(s.name(), name);
    // The answer creates the character that was sent, whatever the screen shows now.
    ASSERT_TRUE(s.f.runUntil([&] { return view->state() == CreationSteps::State::HandedOff; }));
    const auto request = s.f.server->requests().of(kCreatePath)[0];
    EXPECT_EQ(request.field("nickname"), flash::toUtf8(name));
    EXPECT_EQ(request.field("sex"), sent.at(head->headId).first);
    EXPECT_EQ(request.field("icon"), sent.at(head->headId).second);
    EXPECT_EQ(s.f.server->accounts().find("ana")->nickname, flash::toUtf8(name));
    // After the hand-off the view takes no more input: pointer events are off for it and its
    // children, the button is hidden and the focus is cleared.
    EXPECT_FALSE(view->mouseEnabled());
    EXPECT_FALSE(view->mouseChildren());
    EXPECT_FALSE(view->confirmBtn()->visible());
    EXPECT_EQ(s.f.stage->focus(), nullptr);
    EXPECT_EQ(s.f.completions, 1);
}

TEST(MainFigureView, ARefusalShowsTheServicesMessageAndGivesTheScreenBack) {
    Screen s;
    auto view = s.open();
    s.f.server->scriptRoute(kCreatePath, {ScriptedAnswer::reply(R"(<r value="false" type="1" message="Nome recusado"/>)")});
    s.f.tapOn(view->confirmBtn());
    // The tap has already moved the state to Pending, so Editing here means that the refusal has
    // been handled and not that the wait ended early.
    ASSERT_TRUE(s.f.runUntil([&] { return view->state() == CreationSteps::State::Editing; }));
    EXPECT_EQ(view->describeTxt()->text(), u"Nome recusado");
    EXPECT_EQ(view->describeTxt()->currentFrameIndex(), 1);
    EXPECT_TRUE(view->confirmBtn()->enable());
    const auto before = view->selectedHead();
    s.f.tapOn(view->heads()[before == view->heads()[2] ? 3 : 2]->innerContainer());
    EXPECT_NE(view->selectedHead(), before);
}

TEST(MainFigureView, TheNameFieldsRestrictionPerEdition) {
    struct Case {
        EditionId id;
        std::u16string typed;
        std::u16string kept;
    };
    // The Portuguese and Turkish fields drop the space, and the Portuguese one keeps 中. The
    // English field keeps the space but drops 中 and U+9FA5, while U+9FA6, one past it, gets
    // through and marks the end of the excluded range. Each result is under 12 bytes, so the
    // length guard plays no part.
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, u"a b中", u"ab中"},
                                           {EditionId::TurkishA, u"a b", u"ab"},
                                           {EditionId::EnglishA, u"a b中\u9FA5\u9FA6", u"a b\u9FA6"}}) {
        Screen s(c.id);
        s.open();
        s.focusName();
        s.clearName();
        s.f.input->type(c.typed);
        EXPECT_EQ(s.name(), c.kept) << flash::toUtf8(c.typed);
    }
}

TEST(MainFigureView, TheNetTipsBannersFollowTheSwitchWhereTheEditionHasThem) {
    struct Case {
        EditionId id;
        bool flag;
        bool made;
    };
    for (const auto& c : std::vector<Case>{{EditionId::PortugueseA, true, true},
                                           {EditionId::PortugueseA, false, true},
                                           {EditionId::TurkishA, false, true},
                                           {EditionId::EnglishA, true, false}}) {
        Screen s(c.id);
        // A static shared by all screens, so each case sets it anew, and before the view is made.
        // It decides only whether banners are visible; whether they exist at all depends on the
        // edition, as the English case with the switch on shows.
        loading::MaxLoading::showNetTips = c.flag;
        auto view = s.open();
        ASSERT_EQ(bool(view->banner(1)), c.made);
        ASSERT_EQ(bool(view->banner(2)), c.made);
        if (!c.made) continue;
        for (int i : {1, 2}) {
            const auto banner = view->banner(i);
            EXPECT_EQ(banner->visible(), c.flag);
            EXPECT_EQ(banner->x(), (view->back()->width() - banner->width()) / 2);
        }
        EXPECT_EQ(view->banner(1)->y(), 30);
        // Mirrors the upper banner: 30 px are left between its lower edge and the bottom of the
        // backdrop.
        EXPECT_EQ(view->banner(2)->y(), view->back()->height() - 30 - view->banner(2)->height());
        // Stacked over the backdrop and under the figure clip.
        EXPECT_EQ(view->getChildIndex(view->banner(1)), view->getChildIndex(view->back()) + 1);
        EXPECT_LT(view->getChildIndex(view->banner(2)), view->getChildIndex(view->figureBg()));
    }
}

TEST(MainFigureView, AnEmptyNamesLibraryLeavesTheFieldEmptyAndTheDiceAway) {
    Screen s(EditionId::PortugueseA, {"variants/nameslib-empty.txt", "", "zip_dirty.txt"});
    auto view = s.open();
    EXPECT_EQ(s.name(), u"");
    EXPECT_FALSE(view->shaiziBtn()->visible());
    s.focusName();
    s.f.input->type(u"Kora");
    // Typing a name must not bring the dice back, since there is still nothing to draw from.
    EXPECT_FALSE(view->shaiziBtn()->visible());
}

TEST(MainFigureView, ANameFromAFileOfCrLfLinesGoesOutWithoutItsLineBreak) {
    Screen s(EditionId::PortugueseA, {"variants/nameslib-crlf.txt", "variants/language-crlf.txt", "zip_dirty.txt"});
    auto view = s.open(5);
    EXPECT_EQ(view->describeTxt()->text(), u"Escolha um nome de 4 a 12 caracteres");
    const auto drawn = s.name();
    s.f.tapOn(view->confirmBtn());
    ASSERT_TRUE(s.f.runUntil([&] { return s.f.completions == 1; }));
    // The expected name is the drawn one without its line break characters, so the check holds
    // whichever entry the seed picks, with or without a carriage return at its end.
    std::u16string clean;
    for (char16_t ch : drawn)
        if (ch != u'\r' && ch != u'\n') clean += ch;
    EXPECT_EQ(s.f.server->requests().of(kCreatePath)[0].field("nickname"), flash::toUtf8(clean));
}

TEST(MainFigureView, MissingArtLeavesItsPartOutWithOneLogLineAndTheRestWorks) {
    // Uses the fixture directly because Screen always loads the full art.
    CreationFixture f;
    f.loadArt("creation-partial.swf");
    f.registerStyles();
    flash::Math::seedRandom(1);
    auto view = f.makeView();
    // Counts log lines that contain the part's name. Exactly one is expected for each, so a part
    // that is reported twice fails as well as one left out in silence.
    const auto count = [&](const std::u16string& part) {
        int n = 0;
        for (const auto& line : f.traces()) n += line.find(part) != std::u16string::npos;
        return n;
    };
    EXPECT_EQ(count(u"title3"), 1);
    EXPECT_EQ(count(u"bodyContainer"), 1);
    EXPECT_EQ(count(u"figureNameBg"), 1);
    EXPECT_EQ(count(u"ConfirmBtn"), 1);
    EXPECT_TRUE(view->back());
    EXPECT_TRUE(view->title(0));
    EXPECT_FALSE(view->title(1));
    EXPECT_FALSE(view->confirmBtn());
    ASSERT_TRUE(view->nameTxt());
    EXPECT_EQ(view->describeTxt()->text(), text(kHint));
    // The portraits stand without pictures, still a role is chosen, and Enter still confirms.
    for (const auto& head : view->heads()) EXPECT_TRUE(head);
    f.tapOn(view->nameTxt());
    view->nameTxt()->setSelection(0, view->nameTxt()->length());
    f.input->key(8);
    // There is no confirm button in this art, so the message for an empty name can only come from
    // Enter's own path to the confirm.
    f.input->key(13);
    EXPECT_EQ(view->describeTxt()->text(), text(kEmpty));
    EXPECT_TRUE(f.uncaught.empty());
    view->dispose();
}

TEST(MainFigureView, TheLayerCentresItAsA1400By800PageWhateverItsDrawnBounds) {
    Screen s;
    auto view = s.open();
    // The view has to leave the stage first, so that the layer alone places it.
    s.f.stage->removeChild(view);
    s.f.stage->setSurfaceSize(1800, 1000);
    s.f.advance(100);
    com::jostrel::ui::LayerManager::Instance()->addToLayer(view, com::jostrel::ui::LayerManager::STAGE_TOP_LAYER, true, true, 0, 0, true);
    EXPECT_EQ(view->viewRectangle()->width, 1400);
    EXPECT_EQ(view->viewRectangle()->height, 800);
    // Worked out from the game stage's size and not from the surface's 1800 by 1000. If the two
    // were equal, the view would stand at x 200 and y 100.
    EXPECT_EQ(view->x(), (com::jostrel::toplevel::StageReferance::gameStageWidth() - 1400) / 2);
    EXPECT_EQ(view->y(), (com::jostrel::toplevel::StageReferance::gameStageHeight() - 800) / 2);
}

TEST(MainFigureView, DisposeReleasesEveryPartDeeplyWhereTheEditionDoes) {
    for (EditionId id : {EditionId::PortugueseA, EditionId::EnglishA}) {
        Screen s(id);
        auto view = s.open();
        // The parts are fetched before dispose(), which empties the view, so that their own state
        // can be examined afterwards.
        const auto figureBg = view->figureBg();
        const auto head = view->heads()[0];
        const bool deep = id == EditionId::PortugueseA;
        view->dispose();
        EXPECT_EQ(view->parent(), nullptr);
        EXPECT_EQ(view->numChildren(), 0);
        EXPECT_EQ(figureBg->parent(), nullptr);
        // Compares two booleans: the Portuguese edition also empties the figure clip, while the
        // English one detaches it with its children still inside. The portraits are emptied in
        // both.
        EXPECT_EQ(figureBg->numChildren() == 0, deep);
        EXPECT_EQ(head->numChildren(), 0);
        EXPECT_TRUE(head->isDie);
        s.f.input->type(u"x");  // nothing listens any more
    }
}

TEST(MainFigureView, TheCreationClassesAreMadeByNameWithTheirArguments) {
    Screen s;
    // The arguments are passed by position as the constructor takes them: the role number, then a
    // callback, here one that does nothing.
    const flash::Value args[] = {flash::Value(3), flash::Value(flash::makeFunction([](std::span<const flash::Value>) { return flash::Value(); }))};
    auto head = std::dynamic_pointer_cast<HeadComp>(com::jostrel::utils::ClassUtils::CreatInstance(u"register.HeadComp", args));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->getProperty(u"headId").toInt32(), 3);
    head->setProperty(u"selected", flash::Value(true));
    EXPECT_TRUE(head->isSelected());
    const flash::Value viewArgs[] = {flash::Value(s.f.record)};
    auto view = com::jostrel::utils::ClassUtils::CreatInstance(u"register.MainFigureView", viewArgs);
    ASSERT_TRUE(std::dynamic_pointer_cast<MainFigureView>(view));
    // The length is counted in UTF-8 bytes: ç and ã take 2 each, 中 takes 3 and a takes 1, which
    // makes 8.
    EXPECT_EQ(view->callProperty(u"checkStringLength", std::array{flash::Value(u"çã中a")}).toInt32(), 8);
    auto cls = s.f.domain->findDefinition(u"register.MainFigureView");
    EXPECT_EQ(cls->getProperty(u"MAX_LENGTH").toInt32(), 12);
    EXPECT_EQ(cls->getProperty(u"MIN_LENGTH").toInt32(), 4);
}
