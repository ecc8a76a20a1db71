/*
 * Turns a login result code into the text shown to the player, using the code and text pairs of
 * the running edition's launcher, and hands a code it does not find back unchanged. The
 * registration at the end makes the codes and the lookup reachable by name in the package
 * "preloader".
 */
#include "LoginResultValue.h"

#include "edition/RunningPreloader.h"
#include "flash/core/Registration.h"

// Walks the pairs in their order, so the first text wins if a code stands there twice. The match
// is exact: "Ip Is Forbid" without its trailing blank does not equal P_FILTER and comes back as it
// is.
std::u16string LoginResultValue::getTipMessageByType(std::u16string_view type) {
    for (const auto& [code, text] : edition::launcher().loginResultTexts)
        if (code == type) return text;
    return std::u16string(type);
}

namespace {

using R = LoginResultValue;

// Kept only for the effect of its construction during static initialization. A new code needs a
// line here as well as its constant.
const auto registration = flash::Registration<R>(u"LoginResultValue", u"Object", "preloader")
                              .staticField(u"LOGIN_FAILED", &R::LOGIN_FAILED)
                              .staticField(u"USER_IS_FORBID", &R::USER_IS_FORBID)
                              .staticField(u"LOGIN_SUCCEED", &R::LOGIN_SUCCEED)
                              .staticField(u"DATA_UPDATE_ERROR", &R::DATA_UPDATE_ERROR)
                              .staticField(u"LOGIN_INVALIDATION", &R::LOGIN_INVALIDATION)
                              .staticField(u"PARAMETER_P_DATA_ERROR", &R::PARAMETER_P_DATA_ERROR)
                              .staticField(u"PARAMETER_SITE_DATA_ERROR", &R::PARAMETER_SITE_DATA_ERROR)
                              .staticField(u"LOGIN_SUCCEED_NO_VISUALIZE", &R::LOGIN_SUCCEED_NO_VISUALIZE)
                              .staticField(u"LOGIN_CLOSE", &R::LOGIN_CLOSE)
                              .staticField(u"LOGINWAITE_MAX", &R::LOGINWAITE_MAX)
                              .staticField(u"CLIENT_EXCEPTION", &R::CLIENT_EXCEPTION)
                              .staticField(u"CLIENT_EXCEPTION2", &R::CLIENT_EXCEPTION2)
                              .staticField(u"P_FILTER", &R::P_FILTER)
                              .staticField(u"CHECK_CODE_FAIL_1", &R::CHECK_CODE_FAIL_1)
                              .staticField(u"CHECK_CODE_FAIL_2", &R::CHECK_CODE_FAIL_2)
                              .staticField(u"CHECK_CODE_FAIL_3", &R::CHECK_CODE_FAIL_3)
                              .staticField(u"CHECK_CODE_FAIL_4", &R::CHECK_CODE_FAIL_4)
                              .staticMethod(u"getTipMessageByType", &R::getTipMessageByType);

}  // namespace
