// Result codes to texts in each edition's language: the whole table of codes and languages, exact
// lookup, and every other text returned as it came.
#include "LoginResultValue.h"

#include <gtest/gtest.h>

#include <array>

#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Utf8.h"

using edition::EditionId;

namespace {

// Both tests work through the edition that is currently running, which is process-wide state.
// gtest builds a new fixture object for each test, so the cleanup in the destructor runs after
// every one of them.
class LoginResultValueTest : public ::testing::Test {
protected:
    // Puts the base edition back so that the last edition a test started does not leak into later
    // tests in the same program. Being in the destructor, it also runs when an ASSERT ends a test
    // early.
    ~LoginResultValueTest() override { edition::RunningPreloader::start(edition::Editions::base()); }
    // The lookup takes only a text and no edition, so this has to be called before
    // getTipMessageByType for the expected language to apply.
    void as(EditionId id) { edition::RunningPreloader::start(edition::Editions::get(id)); }
};

// The values are indexes into Row::texts, so their order must match the order of the texts in each
// row: 0 Portuguese, 1 Turkish, 2 English.
enum Language { kPortuguese, kTurkish, kEnglish };

struct Row {
    // A reference, not a copy: the constant is read when the test compares it, and it must outlive
    // the static table.
    const std::u16string& constant;
    // The same code spelled out by hand, so that a changed constant is noticed instead of being
    // compared with itself.
    std::u16string code;
    std::array<const char16_t*, 3> texts;  // by language; none: the code comes back unchanged
};

// The codes and their texts in the three languages, as the service and the editions have them.
const std::vector<Row>& resultTable() {
    // Codes and texts overlap: "Login Failed" is a code and also the English text for "Login
    // Invalidation". Looking up a result a second time would therefore turn it into "Server Busy",
    // so a text should be translated only once.
    static const std::vector<Row> rows = {
        {LoginResultValue::LOGIN_FAILED, u"Login Failed",
         {u"Servidor está ocupado", u"Server meşgul", u"Server Busy"}},
        {LoginResultValue::USER_IS_FORBID, u"User IS Forbid",
         {u"O usuário actual foi bloqueado", u"Mevcut kullanıcı yasaklandı", u"This account is banned."}},
        {LoginResultValue::LOGIN_SUCCEED, u"Login Succeed", {u"Login", u"Giriş başarılı", u"Login Successful"}},
        {LoginResultValue::DATA_UPDATE_ERROR, u"Data Update Error",
         {u"Servidor está ocupado", u"Server meşgul", u"Server Busy"}},
        {LoginResultValue::LOGIN_INVALIDATION, u"Login Invalidation",
         {u"Falha do Login", u"Giriş başarısız", u"Login Failed"}},
        {LoginResultValue::PARAMETER_P_DATA_ERROR, u"Parameter P Data Error",
         {u"Servidor está ocupado", u"Server meşgul", u"Server Busy"}},
        {LoginResultValue::PARAMETER_SITE_DATA_ERROR, u"Parameter Site Data Error",
         {u"Erro de Parametro de Site", u"Site veri hatası!", u"Site Parameter Error"}},
        {LoginResultValue::LOGIN_SUCCEED_NO_VISUALIZE, u"Login Succeed No Visualize",
         {u"Servidor está ocupado", u"Server meşgul", u"Server Busy"}},
        {LoginResultValue::LOGIN_CLOSE, u"Login Enter Is Close",
         {u"Entrada de Log está fechada", u"Giriş kapatıldı", u"Login Port Closed"}},
        {LoginResultValue::LOGINWAITE_MAX, u"Login Max",
         {u"Os usuários estão online já atingiu o máximo", u"Server Max oyuncu sayısına ulaştı", u"Server Full"}},
        {LoginResultValue::CLIENT_EXCEPTION, u"Client Exception",
         {u"Detectou anormalidades de Cliente, por favor login após 2 Min.",
          u"İstemci algılanamadı, 2 dk sonra tekrar giriş yapın",
          u"A client error has occurred. Please wait 2 minutes and log in again."}},
        {LoginResultValue::CLIENT_EXCEPTION2, u"Client Plug Exception",
         {u"A sua conta está no estado de deteção de anti-plugin, por favor, logia após 30 Min.",
          u"Hesabınız şuan kontrol edilmektedir, 30 dk sonra tekrar giriş yapın",
          u"Your account is under anti-plugin suspension, please wait 30 minutes and log in again."}},
        {LoginResultValue::P_FILTER, u"Ip Is Forbid ",
         {u"O IP atual foi proibido", u"Mevcut IP yasaklanmıştır", u"This IP address is banned."}},
        {LoginResultValue::CHECK_CODE_FAIL_1, u"Check Code Failed 1", {nullptr, nullptr, nullptr}},
        {LoginResultValue::CHECK_CODE_FAIL_2, u"Check Code Failed 2",
         {u"A sua conta está no estado de deteção de anti-plugin, por favor, logia após 5 Min. Caso falhe,começará 15 Min de deteção.",
          u"Hesabınız şuan kontrol edilmektedir,  5 dk sonra tekrar giriş yapın, tekrar hata olşursa 15 dk bekleyiniz",
          u"Your account is under anti-bot suspension, please login again in 5 minutes. If you are caught using a bot again, you will be banned for 15 minutes."}},
        {LoginResultValue::CHECK_CODE_FAIL_3, u"Check Code Failed 3",
         {u"A sua conta está no estado de deteção de anti-plugin, por favor, logia após 15 Min. Caso falhe,começará 30 Min de deteção.",
          u"Hesabınız şuan kontrol edilmektedir,  15 dk sonra tekrar giriş yapın, tekrar hata olşursa 30 dk bekleyiniz",
          u"Your account is under anti-bot suspension, please login again in 15 minutes. If you are caught using a bot again, you will be banned for 30 minutes."}},
        {LoginResultValue::CHECK_CODE_FAIL_4, u"Check Code Failed 4",
         {u"A sua conta está no estado de deteção de anti-plugin, por favor, logia após 30 Min. ",
          u"Hesabınız şuan kontrol edilmektedir, 30 dk sonra tekrar giriş yapın",
          u"Your account is under anti-bot suspension, please login again in 30 minutes."}},
    };
    return rows;
}

}  // namespace

TEST_F(LoginResultValueTest, EveryCodeGivesItsTextInTheLanguageOfEachEdition) {
    struct Run {
        EditionId edition;
        Language language;
    };
    // Editions that share a language are listed separately, because each must select its language
    // by itself. Six editions with 17 rows give 102 lookups.
    for (const auto& run : std::vector<Run>{{EditionId::PortugueseA, kPortuguese},
                                            {EditionId::PortugueseB, kPortuguese},
                                            {EditionId::TurkishA, kTurkish},
                                            {EditionId::EnglishA, kEnglish},
                                            {EditionId::EnglishB, kEnglish},
                                            {EditionId::EnglishB2, kEnglish}}) {
        as(run.edition);
        for (const auto& row : resultTable()) {
            // Edition and code together identify the failing pair, since the EXPECT checks carry
            // on through the loops after a failure.
            const std::string label = flash::toUtf8(edition::Editions::get(run.edition).code) + " " + flash::toUtf8(row.code);
            // The lookup below is given row.code, so without this check a constant with a
            // different spelling would go unnoticed.
            EXPECT_EQ(row.constant, row.code) << label;
            const char16_t* text = row.texts[run.language];
            // A null text means the code itself is expected. "Check Code Failed 1" has none in any
            // language, so it must come back as it is in all six editions.
            EXPECT_EQ(LoginResultValue::getTipMessageByType(row.code), text ? std::u16string(text) : row.code) << label;
        }
    }
}

TEST_F(LoginResultValueTest, TheLookupIsExactAndAnyOtherTextComesBackUnchanged) {
    struct Case {
        EditionId edition;
        std::u16string text;
    };
    // The first three are near misses of real codes: a missing trailing blank, lower case and an
    // added leading blank. A lookup that trimmed or ignored case would return a translation for
    // them. The last two cover empty and unrelated text.
    for (const auto& c : std::vector<Case>{{EditionId::EnglishA, u"Ip Is Forbid"},  // without its trailing blank
                                           {EditionId::TurkishA, u"login failed"},
                                           {EditionId::PortugueseB, u" Login Max"},
                                           {EditionId::PortugueseB, u""},
                                           {EditionId::EnglishB, u"anything else"}}) {
        as(c.edition);
        EXPECT_EQ(LoginResultValue::getTipMessageByType(c.text), c.text) << flash::toUtf8(c.text);
    }
    // By name, as the game client reads them.
    as(EditionId::PortugueseA);
    // The loop above ended in an English edition, so PortugueseA was started first to make the
    // Portuguese text below the right answer.
    const auto cls = flash::NativeLibrary::named("preloader").find(u"LoginResultValue");
    // ASSERT rather than EXPECT, because the lines below dereference cls and must not run if the
    // class was not found.
    ASSERT_TRUE(cls);
    // The trailing blank belongs to the code and has to survive the read by name; without it the
    // lookup would not match.
    EXPECT_EQ(cls->getProperty(u"P_FILTER").toString(), u"Ip Is Forbid ");
    EXPECT_EQ(cls->callProperty(u"getTipMessageByType", std::array{flash::Value(u"Login Max")}).toString(),
              u"Os usuários estão online já atingiu o máximo");
}
