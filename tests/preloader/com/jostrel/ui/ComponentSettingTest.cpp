/*
 * Checks the static settings of the preloader, both through their C++ accessors and by name
 * through the class object held in the preloader's domain. Settings belong to one run of the
 * preloader: the fixture starts a run for an edition and then writes the roots, and a second start
 * inside a test changes edition and drops what was set before. The MD5 tests fill the shared
 * table, fix the resource root and then look addresses up. The path tests vary the debug flag, the
 * hooks and the edition, since each of these changes what the same builder returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/ui/vo/FileVo.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Trace.h"
#include "flash/core/Utf8.h"
#include "preloader/com/jostrel/PreloaderDomain.h"

using com::jostrel::loader::DisplayLoader;
using com::jostrel::ui::ComponentSetting;
using com::jostrel::ui::vo::FileVo;
using edition::EditionId;
using flash::Value;

namespace {

// The settings are static, so a value left by one test would be seen by the next. A fresh run for
// each test prevents that, and it also clears the debug flag and the hooks, which the tests switch
// on without switching off.
class ComponentSettingTest : public ::testing::Test {
protected:
    void SetUp() override { start(EditionId::PortugueseA); }
    // The trace sink goes first because one test installs a lambda that refers to a local vector,
    // which is gone by now. Starting the base edition then drops this test's settings.
    void TearDown() override {
        flash::setTraceSink(nullptr);
        edition::RunningPreloader::start(edition::Editions::base());
    }

    // The roots must be written after the run has started, because a start puts RESOURCE_PATH back
    // to empty text. A test that calls this again to change edition therefore gets the same three
    // roots, but an empty MD5 table.
    void start(EditionId id) {
        edition::RunningPreloader::start(edition::Editions::get(id));
        ComponentSetting::RESOURCE_PATH = Value(u"http://res.example/r/");
        ComponentSetting::LANGUAGE = Value(u"pt");
        ComponentSetting::TEMPLATE_PATH = Value(u"http://res.example/t/");
    }
    // Stores the key exactly as given, so callers must write it in lower case if a lookup is to
    // find it. The value is a FileVo, which suits the editions used with this helper; the EnglishB
    // test stores plain text instead.
    static void entry(const std::u16string& key, const std::u16string& md5, int32_t size = 0) {
        ComponentSetting::md5Dic()->set(Value(key), Value(flash::create<FileVo>(md5, size)));
    }
    // Gives access by member name, where a member that the running edition lacks raises a
    // ReferenceError. The C++ accessors cannot show that difference.
    static std::shared_ptr<flash::ClassInfo> settingClass() {
        return testing_preloader::preloaderDomain()->getDefinition(u"com.jostrel.ui.ComponentSetting");
    }
    // Takes the length from the string and not from a terminator. The texts passed in are ASCII,
    // so a character's index is also its byte offset.
    static std::shared_ptr<flash::utils::ByteArray> bytes(const std::string& s) {
        return flash::utils::ByteArray::fromBytes(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
    }
};

TEST_F(ComponentSettingTest, UrlMd5IsLookedUpByTheLowerCaseUrlWithoutQuery) {
    ComponentSetting::initWorkedResourcePath();
    entry(u"http://res.example/r/ui/pt/a.png", u"abc");
    entry(u"http://res.example/r/empty.png", u"");
    EXPECT_EQ(ComponentSetting::getUrlMd5(u""), u"");
    // Nothing is left once the query is cut, so this counts as an empty address and gives empty
    // text, not the answer for an unknown file.
    EXPECT_EQ(ComponentSetting::getUrlMd5(u"?x=1"), u"");
    // An address without an entry answers "quillon". That keeps it apart from an entry whose MD5
    // is empty, which answers empty text.
    EXPECT_EQ(ComponentSetting::getUrlMd5(u"http://res.example/r/none.png"), u"quillon");
    EXPECT_EQ(ComponentSetting::getUrlMd5(u"HTTP://Res.Example/r/UI/pt/A.png?rnd=5&X=Y"), u"abc");
    EXPECT_EQ(ComponentSetting::getUrlMd5(u"http://res.example/r/empty.png"), u"");
    // Keys are stored as they come: an upper-case key is never found.
    entry(u"http://res.example/r/Upper.png", u"u1");
    EXPECT_EQ(ComponentSetting::getUrlMd5(u"http://res.example/r/Upper.png"), u"quillon");
}

TEST_F(ComponentSettingTest, DoubledSlashesAfterTheRootFindTheSingleSlashEntry) {
    entry(u"http://res.example/r/ui/pt/a.png", u"abc");
    // Before the root is fixed, the scheme's "//" collapses too and nothing is found.
    EXPECT_EQ(ComponentSetting::getMD5Url(u"http://res.example/r//ui/pt/a.png"), u"http:/res.example/r/ui/pt/a.png");
    EXPECT_EQ(ComponentSetting::getUrlMd5(u"http://res.example/r//ui/pt/a.png"), u"quillon");
    ComponentSetting::initWorkedResourcePath();
    EXPECT_EQ(ComponentSetting::getUrlMd5(u"http://res.example/r//ui/pt/a.png"), u"abc");
    // Three slashes become two, not one: a pair shrinks to a single slash and the third stays, as
    // in one pass over the text. The line break inside the address is dropped.
    EXPECT_EQ(ComponentSetting::getMD5Url(u"http://res.example/r///ui\r\n/pt/a.png"), u"http://res.example/r//ui/pt/a.png");
    // An address without the root and without doubled slashes comes back unchanged.
    EXPECT_EQ(ComponentSetting::getMD5Url(u"plain/path.png"), u"plain/path.png");
    // The first fix stays for the run.
    ComponentSetting::RESOURCE_PATH = Value(u"http://other.example/");
    // The second call must have no effect. If the root moved to other.example, the doubled slash
    // below would no longer be resolved against the old root.
    ComponentSetting::initWorkedResourcePath();
    EXPECT_EQ(ComponentSetting::getUrlMd5(u"http://res.example/r//ui/pt/a.png"), u"abc");
    // An empty address gives null, so callers have to test the result before reading its md5.
    EXPECT_EQ(ComponentSetting::getFileVo(u""), nullptr);
    EXPECT_EQ(ComponentSetting::getFileVo(u"http://res.example/r/ui/pt/a.png")->md5, u"abc");
}

// The query is cut before the last slash is looked for: "ABC.png?x=/y" gives "abc.png" and not
// "y". An address that ends in a slash has an empty last piece.
TEST_F(ComponentSettingTest, FileNameOfAnAddressIsItsLowerCaseLastPieceWithoutQuery) {
    struct Case {
        std::u16string url, name;
    };
    for (const auto& c : std::vector<Case>{{u"http://h/Ui/PT/Mainloading.SWF?v=1", u"mainloading.swf"},
                                           {u"ABC.png?x=/y", u"abc.png"},
                                           {u"folder/", u""},
                                           {u"", u""}})
        EXPECT_EQ(ComponentSetting::getMD5FileNameByFilePath(c.url), c.name) << flash::toUtf8(c.url);
}

// The header is 5 bytes and the MD5 text 32, so a match leaves the position at 5 + 32 = 37, where
// the content begins. Input that is too short, or null, answers false and does not throw.
TEST_F(ComponentSettingTest, CheckHeaderComparesTheMd5FromByteFive) {
    const std::u16string md5 = u"0123456789abcdef0123456789abcdef";
    auto good = bytes("HEAD!" + flash::toUtf8(md5) + "content");
    EXPECT_TRUE(ComponentSetting::compareMD5(good.get(), md5));
    EXPECT_EQ(good->position(), 37u);
    auto shortOne = bytes("HEAD!0123456789abcdef0123456789abcde");  // one byte short
    EXPECT_FALSE(ComponentSetting::compareMD5(shortOne.get(), md5));
    EXPECT_FALSE(ComponentSetting::compareMD5(bytes("abc").get(), md5));
    EXPECT_FALSE(ComponentSetting::compareMD5(nullptr, md5));

    std::vector<std::u16string> traced;
    flash::setTraceSink([&](const std::u16string& line) { traced.push_back(line); });
    // Only the first MD5 character differs, so the length is sufficient and the result rests on
    // the comparison itself.
    auto differing = bytes("HEAD!X123456789abcdef0123456789abcdef");
    EXPECT_FALSE(ComponentSetting::compareMD5(differing.get(), md5));
    // PortugueseA reports a mismatch only through the return value; PortugueseB, started next,
    // also traces one line.
    EXPECT_TRUE(traced.empty());
    start(EditionId::PortugueseB);
    // The earlier comparison may have moved the position, so it is rewound to give the second
    // edition the same starting point.
    differing->setPosition(0);
    EXPECT_FALSE(ComponentSetting::compareMD5(differing.get(), md5));
    EXPECT_EQ(traced, std::vector<std::u16string>{u"文件解码失败"});
}

// An entry matches only as a whole and in the same case; a prefix such as "ab" is not enough.
// Unlike the address lookup, nothing is put in lower case first.
TEST_F(ComponentSettingTest, CheckHeaderListHoldsExactTexts) {
    ComponentSetting::MD5_OBJECT()->push(Value(u"abc"));
    EXPECT_TRUE(ComponentSetting::checkNeedAnalyzeMd5(u"abc"));
    EXPECT_FALSE(ComponentSetting::checkNeedAnalyzeMd5(u"ABC"));
    EXPECT_FALSE(ComponentSetting::checkNeedAnalyzeMd5(u"ab"));
}

// The code must stand at the very start and in lower case: "dov12" passes, while "xdov" and "Dov"
// fail. What follows the code is ignored, and an unset site answers false.
TEST_F(ComponentSettingTest, ZhanQuSitesBeginWithTheirCodes) {
    EXPECT_FALSE(ComponentSetting::isZhanQu());  // unset
    struct Case {
        std::u16string site;
        bool zhanQu;
    };
    for (const auto& c : std::vector<Case>{{u"dov", true}, {u"dov12", true}, {u"hulven_a", true}, {u"devida", true},
                                           {u"xdov", false}, {u"Dov", false}, {u"", false}}) {
        ComponentSetting::SITE = Value(c.site);
        EXPECT_EQ(ComponentSetting::isZhanQu(), c.zhanQu) << flash::toUtf8(c.site);
    }
}

// Map and picture paths hang directly on the resource root, while interface paths add "ui/" and
// the language. The id is written twice in the map paths, sign included, so -3 gives
// "maps/-3/-3.titles".
TEST_F(ComponentSettingTest, PathBuildersJoinTheRootsAndWriteIdsInDecimal) {
    const std::u16string r = u"http://res.example/r/";
    EXPECT_EQ(ComponentSetting::getBattleMapPath(7), r + u"sceneIma/7/map7.swf");
    EXPECT_EQ(ComponentSetting::getOuterCityMapsData(7), r + u"maps/7/7.maps");
    EXPECT_EQ(ComponentSetting::getOuterCityTilesData(-3), r + u"maps/-3/-3.titles");
    EXPECT_EQ(ComponentSetting::mapNameMoviePath(12), r + u"images/mapName/12.png");
    EXPECT_EQ(ComponentSetting::getUISourcePath(u"mainloading"), r + u"ui/pt/swf/mainloading.swf");
    EXPECT_EQ(ComponentSetting::getUIConfigZIPPath(), r + u"ui/pt/xml/xml.png");
    EXPECT_EQ(ComponentSetting::LanguagePath(), r + u"ui/pt/language.dat");
    EXPECT_EQ(ComponentSetting::NamesLibPath(), r + u"ui/pt/nameslib.dat");
    EXPECT_EQ(ComponentSetting::newbieConfigPath(), r + u"ui/pt/newbie.dat");
    EXPECT_EQ(ComponentSetting::getProjectSourcePath(u"2.png"), r + u"2.png");
    // Outside debug this edition returns the bare file name, without root or folder; in debug it
    // returns a fixed zh_cn folder, whatever LANGUAGE says.
    EXPECT_EQ(ComponentSetting::getUISizeXMLPath(), u"size.xml");
    EXPECT_EQ(ComponentSetting::ZhanPath(), u"http://res.example/t/zip_dirty.txt");
    EXPECT_EQ(ComponentSetting::AgentZhanPath(), u"http://res.example/t/proxy_dirty.txt");
    EXPECT_EQ(ComponentSetting::templatePath(), u"http://res.example/t/tempinfos.xml");
    // Without a hook there is no default movie, so the answer is empty text.
    EXPECT_EQ(ComponentSetting::getStoryMoviePath(), u"");

    // Debug makes the interface paths relative by leaving out the root, and the language and names
    // files change from .dat to .txt. Battle map paths keep the root, as the last check shows.
    DisplayLoader::setIsDebug(true);
    EXPECT_EQ(ComponentSetting::getUISourcePath(u"tips"), u"ui/pt/swf/tips.swf");
    EXPECT_EQ(ComponentSetting::LanguagePath(), u"ui/pt/language.txt");
    EXPECT_EQ(ComponentSetting::NamesLibPath(), u"ui/pt/nameslib.txt");
    EXPECT_EQ(ComponentSetting::newGuildHelpPath(), u"ui/pt/newguildhelp.xml");
    EXPECT_EQ(ComponentSetting::getProjectSourcePath(u"16.png"), u"16.png");
    EXPECT_EQ(ComponentSetting::getUISizeXMLPath(), u"ui/zh_cn/size.xml");
    EXPECT_EQ(ComponentSetting::getBattleMapPath(7), r + u"sceneIma/7/map7.swf");
}

TEST_F(ComponentSettingTest, ResolverHooksAnswerForTheirBuildersInDebugToo) {
    // The hook receives the bare name as its first argument, and its result is returned as it is,
    // with no root, folder or extension added.
    ComponentSetting::ResloveConfigUISourcePathCall =
        flash::makeFunction([](std::span<const Value> a) { return Value(u"hook/" + a[0].toString()); });
    ComponentSetting::storyMoviePathCall = flash::makeFunction([](std::span<const Value>) { return Value(u"story.swf"); });
    // Debug is on to show that the hook is asked before the debug path is built: "tips" gives
    // "hook/tips" and not "ui/pt/swf/tips.swf". A builder without a hook still follows the debug
    // rule.
    DisplayLoader::setIsDebug(true);
    EXPECT_EQ(ComponentSetting::getUISourcePath(u"tips"), u"hook/tips");
    EXPECT_EQ(ComponentSetting::getStoryMoviePath(), u"story.swf");
    EXPECT_EQ(ComponentSetting::getUIConfigZIPPath(), u"ui/pt/xml/xml.png");
}

// In this edition the table holds the MD5 as plain text, not in a FileVo. The query is still cut
// and the case lowered, but doubled slashes stay, and the language file is .txt even outside
// debug.
TEST_F(ComponentSettingTest, LineageBKeysItsTableByTheLowerCaseUrlAndBuildsXmlPaths) {
    start(EditionId::EnglishB);
    const std::u16string r = u"http://res.example/r/";
    ComponentSetting::md5Dic()->set(Value(r + u"ui/a.png"), Value(u"m1"));
    EXPECT_EQ(ComponentSetting::getUrlMd5(r + u"UI/A.png?v=2"), u"m1");
    EXPECT_EQ(ComponentSetting::getUrlMd5(r + u"ui//a.png"), u"quillon");  // no slash collapse
    EXPECT_EQ(ComponentSetting::getUIConfigXMLPath(u"core"), r + u"ui/pt/xml/core.xml");
    EXPECT_EQ(ComponentSetting::LanguagePath(), r + u"ui/pt/language.txt");
    EXPECT_EQ(ComponentSetting::newbieConfigPath(), r + u"ui/pt/newbie.xml");
    EXPECT_EQ(ComponentSetting::getUISizeXMLPath(), r + u"ui/zh_cn/size.xml");
    DisplayLoader::setIsDebug(true);
    EXPECT_EQ(ComponentSetting::getUIConfigXMLPath(u"core"), u"ui/pt/xml/core.xml");
}

TEST_F(ComponentSettingTest, EachEditionsCopyHasItsOwnMembers) {
    struct Case {
        EditionId id;
        std::vector<std::u16string> present, absent;
        // Absence needs a mark of its own, because false is a real value here: EnglishA has the
        // member and it is false.
        Value isQuillon;  // undefined: absent
    };
    const std::vector<Case> cases = {
        {EditionId::PortugueseA, {u"NamesLibPath", u"roleNum", u"CODE_MD5_FILE_NAME", u"WITHCHOICE_ALERT_STYLE"},
         {u"KEY", u"LOGIN_TYPE", u"STEAM", u"TICKET_REQUEST_PATH"}, Value(true)},
        {EditionId::TurkishA, {u"isZhanQu", u"SWITCH_LOWER_CASE"}, {u"KEY", u"STEAM"}, Value(true)},
        {EditionId::EnglishA, {u"KEY", u"LOGIN_TYPE", u"TICKET_REQUEST_PATH", u"RES_MD5_FILE_NAME"}, {u"STEAM"},
         Value(false)},
        {EditionId::PortugueseB, {u"MD5_FILE_NAME"},
         {u"NamesLibPath", u"isZhanQu", u"roleNum", u"WITHCHOICE_ALERT_STYLE", u"STEAM", u"KEY",
          u"USEBINDPOINT_WITHCHOICE_AUTOLAYOUT_ALERT_STYLE"},
         Value()},
        {EditionId::EnglishB2, {u"STEAM", u"WITHCHOICE_ALERT_STYLE"}, {u"CODE_MD5_FILE_NAME", u"LOGIN_TYPE"}, Value()},
    };
    // Fetched once and used across all the starts below, so the same class object has to answer
    // for whichever edition is running.
    auto cls = settingClass();
    for (const auto& c : cases) {
        start(c.id);
        for (const auto& name : c.present) EXPECT_NO_THROW(cls->getProperty(name)) << flash::toUtf8(name);
        for (const auto& name : c.absent) EXPECT_THROW(cls->getProperty(name), flash::ReferenceError) << flash::toUtf8(name);
        if (c.isQuillon.isUndefined())
            EXPECT_THROW(cls->getProperty(u"isQuillon"), flash::ReferenceError);
        else
            EXPECT_EQ(cls->getProperty(u"isQuillon"), c.isQuillon);
    }
    // The loop ends on another edition, so PortugueseA is started again. Methods follow the same
    // rule as values: calling one the edition lacks raises a ReferenceError.
    start(EditionId::PortugueseA);
    const Value name(u"core");
    EXPECT_THROW(cls->callProperty(u"getUIConfigXMLPath", std::span(&name, 1)), flash::ReferenceError);
}

// Writing by name converts to the setting's declared type, so the text "650" is read back as the
// number 650, and a write shows at once through the C++ accessor. Text settings accept null and
// keep it.
TEST_F(ComponentSettingTest, SettingsByNameKeepTheirTypesAndStartAgainWithEachPreloader) {
    auto cls = settingClass();
    EXPECT_TRUE(cls->getProperty(u"CLIENT_BASE").isNull());
    EXPECT_TRUE(std::isnan(cls->getProperty(u"LOGIN_RND").toNumber()));
    cls->setProperty(u"CLIENT_BASE", Value(u"http://game.example/s1/"));
    cls->setProperty(u"BUTTON_PRESS_START_TIME", Value(u"650"));
    EXPECT_THROW(cls->setProperty(u"KEY", Value(u"x")), flash::ReferenceError);  // absent in this edition
    EXPECT_EQ((*ComponentSetting::CLIENT_BASE).toString(), u"http://game.example/s1/");
    EXPECT_EQ(*ComponentSetting::BUTTON_PRESS_START_TIME, 650);
    cls->setProperty(u"SITE", flash::null);
    EXPECT_TRUE(cls->getProperty(u"SITE").isNull());
    const Value hideEase = cls->getProperty(u"COMBOBOX_HIDE_EASE_FUNCTION");
    ASSERT_TRUE(hideEase.as<flash::Function>());
    // The default is a callable easing function, and at 1.0 it must return 1.0.
    EXPECT_DOUBLE_EQ(hideEase.as<flash::Function>()->call(std::vector<Value>{Value(1.0)}).toNumber(), 1.0);
    ComponentSetting::md5Dic()->set(Value(u"k"), Value(u"v"));
    ComponentSetting::initWorkedResourcePath();

    // A new start restores the defaults, such as 500 for the press time, and empties the table.
    // The fixed root goes too; otherwise the again.example lookup below would find nothing.
    edition::RunningPreloader::start(edition::Editions::base());
    EXPECT_TRUE((*ComponentSetting::CLIENT_BASE).isNull());
    EXPECT_EQ(*ComponentSetting::BUTTON_PRESS_START_TIME, 500);
    EXPECT_EQ((*ComponentSetting::RESOURCE_PATH).toString(), u"");
    EXPECT_EQ(ComponentSetting::md5Dic()->size(), 0u);
    ComponentSetting::RESOURCE_PATH = Value(u"http://again.example/");
    entry(u"http://again.example/a.png", u"m");
    ComponentSetting::initWorkedResourcePath();  // a new run fixes its own root
    EXPECT_EQ(ComponentSetting::getUrlMd5(u"http://again.example//a.png"), u"m");
}

}  // namespace
