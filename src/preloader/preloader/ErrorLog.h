// The launcher's error report to the web service ("logReuest"), sent when the game client cannot
// be started.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/core/Object.h"
#include "flash/xml/XML.h"

namespace preloader {

class ErrorLog : public flash::Object {
public:
    inline static const std::u16string SERVICE = u"logReuest";
    static constexpr int32_t LEVEL = 5000;

    // A GET to the config's REQUEST_PATH followed by the service, with level, the text
    // "UserId:<user>  <msg>" and a fresh ran; the reply and a failure are ignored.
    static void sendLog(int32_t user, const std::u16string& msg, const std::shared_ptr<flash::xml::XML>& xml);
};

}  // namespace preloader
