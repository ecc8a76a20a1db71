// Result codes to texts in each edition's language: exact lookup, codes without a text, and
// every other text returned as it came.
#include "LoginResultValue.h"

#include <gtest/gtest.h>

#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/ClassInfo.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Utf8.h"

using edition::EditionId;

namespace {

class LoginResultValueTest : public ::testing::Test {
protected:
    ~LoginResultValueTest() override { edition::RunningPreloader::start(edition::Editions::base()); }
    void as(EditionId id) { edition::RunningPreloader::start(edition::Editions::get(id)); }
};

}  // namespace

TEST_F(LoginResultValueTest, EachLanguageHasItsTextsAndTheLookupIsExact) {
    struct Case {
        EditionId edition;
        std::u16string code;
        std::u16string text;
    };
    const std::vector<Case> cases = {
        {EditionId::PortugueseA, u"Login Failed", u"Servidor está ocupado"},
        {EditionId::PortugueseB, u"Login Succeed", u"Login"},
        {EditionId::PortugueseA, u"Check Code Failed 4",
         u"A sua conta está no estado de deteção de anti-plugin, por favor, logia após 30 Min. "},
        {EditionId::TurkishA, u"Check Code Failed 2",
         u"Hesabınız şuan kontrol edilmektedir,  5 dk sonra tekrar giriş yapın, tekrar hata olşursa 15 dk bekleyiniz"},
        {EditionId::TurkishA, u"Parameter Site Data Error", u"Site veri hatası!"},
        {EditionId::EnglishA, u"Login Invalidation", u"Login Failed"},
        {EditionId::EnglishB, u"Login Max", u"Server Full"},
        {EditionId::EnglishB2, u"Ip Is Forbid ", u"This IP address is banned."},
        // No text of its own, not exactly a code, and anything else: unchanged.
        {EditionId::PortugueseA, u"Check Code Failed 1", u"Check Code Failed 1"},
        {EditionId::EnglishA, u"Ip Is Forbid", u"Ip Is Forbid"},
        {EditionId::TurkishA, u"login failed", u"login failed"},
        {EditionId::PortugueseB, u"", u""},
        {EditionId::EnglishB, u"anything else", u"anything else"},
    };
    for (const auto& c : cases) {
        as(c.edition);
        EXPECT_EQ(LoginResultValue::getTipMessageByType(c.code), c.text) << flash::toUtf8(c.code);
    }
}

TEST_F(LoginResultValueTest, EveryCodeHasATextInEveryLanguageButCheckCodeFailedOne) {
    const std::vector<std::u16string> codes = {
        LoginResultValue::LOGIN_FAILED,   LoginResultValue::USER_IS_FORBID,      LoginResultValue::LOGIN_SUCCEED,
        LoginResultValue::DATA_UPDATE_ERROR, LoginResultValue::LOGIN_INVALIDATION, LoginResultValue::PARAMETER_P_DATA_ERROR,
        LoginResultValue::PARAMETER_SITE_DATA_ERROR, LoginResultValue::LOGIN_SUCCEED_NO_VISUALIZE, LoginResultValue::LOGIN_CLOSE,
        LoginResultValue::LOGINWAITE_MAX, LoginResultValue::CLIENT_EXCEPTION, LoginResultValue::CLIENT_EXCEPTION2,
        LoginResultValue::P_FILTER,       LoginResultValue::CHECK_CODE_FAIL_2,   LoginResultValue::CHECK_CODE_FAIL_3,
        LoginResultValue::CHECK_CODE_FAIL_4};
    for (const auto* e : edition::Editions::all()) {
        as(e->id);
        for (const auto& code : codes)
            EXPECT_NE(LoginResultValue::getTipMessageByType(code), code) << flash::toUtf8(e->code) << " " << flash::toUtf8(code);
    }
    // By name, as the game client reads them.
    as(EditionId::PortugueseA);
    const auto cls = flash::NativeLibrary::named("preloader").find(u"LoginResultValue");
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->getProperty(u"P_FILTER").toString(), u"Ip Is Forbid ");
    EXPECT_EQ(cls->callProperty(u"getTipMessageByType", std::array{flash::Value(u"Login Max")}).toString(),
              u"Os usuários estão online já atingiu o máximo");
}
