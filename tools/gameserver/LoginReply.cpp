/*
 * Builds the scripted answers of the login service and turns them into response bodies. Each
 * factory sets its kind and the fields that kind uses, leaving the rest at their defaults;
 * render() then picks the format by kind, and takes the user id from the account only for a
 * success.
 */
#include "gameserver/LoginReply.h"

#include "gameserver/AccountStore.h"
#include "gameserver/Content.h"

namespace gameserver {

LoginReply LoginReply::queue(int32_t position, int32_t waitMs, int32_t total) {
    LoginReply r;
    r.kind = Kind::Queue;
    r.position = position;
    r.waitMs = waitMs;
    r.total = total;
    return r;
}

LoginReply LoginReply::success(std::string address) {
    // The kind stays at its default, which is Success.
    LoginReply r;
    r.address = std::move(address);
    return r;
}

LoginReply LoginReply::refusal(std::string code) {
    LoginReply r;
    r.kind = Kind::Refusal;
    r.message = std::move(code);
    return r;
}

LoginReply LoginReply::raw(std::string body) {
    LoginReply r;
    r.kind = Kind::Body;
    r.body = std::move(body);
    return r;
}

std::string LoginReply::render(const GameAccount& account) const {
    // Only the message is escaped here; the other values go in as they are, so a caller must pass
    // digits, fixed words or, as for the address, text it has escaped itself.
    const auto element = [](const std::string& message, const std::string& userId, const std::string& value,
                            const std::string& more) {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<login message=\"" + xmlAttribute(message) +
               "\" userId=\"" + userId + "\" value=\"" + value + "\"" + more + "/>\n";
    };
    switch (kind) {
        case Kind::Queue:
            // Position 3, a wait of 5000 ms and 12 players give message="3|5000|12". The value is
            // "true" as in a success, but the user id is "0" and there is no address.
            return element(std::to_string(position) + "|" + std::to_string(waitMs) + "|" + std::to_string(total), "0",
                           "true", "");
        case Kind::Success:
            return element("Login Succeed", std::to_string(account.userId), "true",
                           " Address=\"" + xmlAttribute(address) + "\" Port=\"" + std::to_string(kGamePort) +
                               "\" CurrentServerName=\"" + xmlAttribute(kServerName) + "\"");
        case Kind::Refusal:
            return element(message, "0", "false", "");
        case Kind::Body:
            break;
    }
    return body;
}

}  // namespace gameserver
