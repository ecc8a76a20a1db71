// One answer of the login service as a test scripts it: a queue report, the success, a refusal
// with its result code, or a body of any bytes (broken XML, plain text, nothing).
#pragma once
#include <cstdint>
#include <string>

namespace gameserver {

struct GameAccount;

struct LoginReply {
    enum class Kind { Queue, Success, Refusal, Body };

    // The game server that a successful login names, and its socket port.
    static constexpr const char* kGameAddress = "127.0.0.1";
    static constexpr int32_t kGamePort = 9527;
    static constexpr const char* kServerName = "Servidor 1";

    Kind kind = Kind::Success;
    int32_t position = 0;  // Queue: place, expected wait, players waiting
    int32_t waitMs = 0;
    int32_t total = 0;
    std::string message;                   // Refusal: the result code
    std::string body;                      // Body: sent as it is
    std::string address = kGameAddress;    // Success: the game server's address

    static LoginReply queue(int32_t position, int32_t waitMs, int32_t total);
    static LoginReply success(std::string address = kGameAddress);
    static LoginReply refusal(std::string code);
    static LoginReply raw(std::string body);

    // The answer's body for the account that logged in.
    std::string render(const GameAccount& account) const;
};

}  // namespace gameserver
