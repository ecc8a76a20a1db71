// The web service's login result codes and the text the launcher shows for each, in the edition's
// language.
#pragma once
#include <string>
#include <string_view>

#include "flash/core/Object.h"

class LoginResultValue final : public flash::Object {
public:
    inline static const std::u16string LOGIN_FAILED = u"Login Failed";
    inline static const std::u16string USER_IS_FORBID = u"User IS Forbid";
    inline static const std::u16string LOGIN_SUCCEED = u"Login Succeed";
    inline static const std::u16string DATA_UPDATE_ERROR = u"Data Update Error";
    inline static const std::u16string LOGIN_INVALIDATION = u"Login Invalidation";
    inline static const std::u16string PARAMETER_P_DATA_ERROR = u"Parameter P Data Error";
    inline static const std::u16string PARAMETER_SITE_DATA_ERROR = u"Parameter Site Data Error";
    inline static const std::u16string LOGIN_SUCCEED_NO_VISUALIZE = u"Login Succeed No Visualize";
    inline static const std::u16string LOGIN_CLOSE = u"Login Enter Is Close";
    inline static const std::u16string LOGINWAITE_MAX = u"Login Max";
    inline static const std::u16string CLIENT_EXCEPTION = u"Client Exception";
    inline static const std::u16string CLIENT_EXCEPTION2 = u"Client Plug Exception";
    inline static const std::u16string P_FILTER = u"Ip Is Forbid ";  // the trailing blank is the service's
    inline static const std::u16string CHECK_CODE_FAIL_1 = u"Check Code Failed 1";
    inline static const std::u16string CHECK_CODE_FAIL_2 = u"Check Code Failed 2";
    inline static const std::u16string CHECK_CODE_FAIL_3 = u"Check Code Failed 3";
    inline static const std::u16string CHECK_CODE_FAIL_4 = u"Check Code Failed 4";

    // The edition's text for a code, compared whole and with case; any other text as it came.
    static std::u16string getTipMessageByType(std::u16string_view type);
};
