// Credential blocks as the stand-in's login opens them, held against an oracle: the four parts
// split out join back to the block, and the user escape writes only the kept characters and
// whole "%XX" escapes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gameserver/LoginService.h"

using gameserver::LoginService;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view block(reinterpret_cast<const char*>(data), size);
    if (const auto parts = LoginService::splitBlock(block)) {
        if (parts->escapedUser + "|" + parts->key + "|" + parts->tempPassword + "|" + parts->userId != block)
            __builtin_trap();
        if (parts->escapedUser.find('|') != std::string::npos || parts->userId.find('|') != std::string::npos)
            __builtin_trap();
    }
    const std::string escaped = LoginService::escapeUser(block);
    for (size_t i = 0; i < escaped.size(); ++i) {
        const char c = escaped[i];
        if (c == '%') {
            if (i + 2 >= escaped.size()) __builtin_trap();
            for (size_t k = i + 1; k <= i + 2; ++k)
                if (!((escaped[k] >= '0' && escaped[k] <= '9') || (escaped[k] >= 'A' && escaped[k] <= 'F'))) __builtin_trap();
            i += 2;
            continue;
        }
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '@' ||
                          c == '*' || c == '_' || c == '+' || c == '-' || c == '.' || c == '/';
        if (!kept) __builtin_trap();
    }
    return 0;
}
