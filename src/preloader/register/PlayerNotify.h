// The publisher notification "playerNotify": after a character is created on a site of the
// publisher that asks for it ("tesmir_12"), a plain GET to that publisher's notification server for
// the number after the "_", sent past the download queue; nothing waits for it or reads it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "edition/ResetRegistry.h"

namespace register_ {

class PlayerNotify {
public:
    PlayerNotify() = delete;

    inline static const std::u16string SERVICE = u"playerNotify";
    // The notification server's address; "{0}" stands for the site's number. The running
    // edition's address at the start of a preloader.
    static std::u16string serverPath();
    static void setServerPath(std::u16string value);

    // The number of the notification server for a site code that asks for a notification; none
    // for any other. The number is decimal digits alone, 0 when there are none or others.
    static std::optional<int32_t> serverFor(std::u16string_view site);
    // The address the notification goes to for the site and account; none when the site asks for none.
    static std::optional<std::u16string> addressFor(std::u16string_view site, std::u16string_view account);
    // Sends it when the site asks for it; every failure is swallowed.
    static void send(std::u16string_view site, std::u16string_view account);
};

}  // namespace register_
