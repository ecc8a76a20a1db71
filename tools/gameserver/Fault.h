// A fault switch for one address: what the server does before or instead of its normal answer.
#pragma once
#include <chrono>
#include <cstddef>
#include <optional>

namespace gameserver {

struct Fault {
    int status = 0;                      // answer with this status and a short text, not the content
    std::chrono::milliseconds delay{0};  // wait this long before answering
    bool late = false;                   // wait ServerConfig::lateAnswerDelay before answering
    // Announce the whole body but send only its first bytes, then close the connection.
    std::optional<size_t> truncateAt;
    bool hang = false;  // keep the connection open with no answer until the server stops
    // Send the first half of the body (rounded down), wait this long, then the rest: a client
    // sees the transfer stand at half way.
    std::chrono::milliseconds pauseAtHalf{0};

    static Fault withStatus(int code) { Fault f; f.status = code; return f; }
    static Fault delayed(std::chrono::milliseconds wait) { Fault f; f.delay = wait; return f; }
    static Fault lateAnswer() { Fault f; f.late = true; return f; }
    static Fault truncated(size_t bytesSent) { Fault f; f.truncateAt = bytesSent; return f; }
    static Fault hanging() { Fault f; f.hang = true; return f; }
    static Fault pausedAtHalf(std::chrono::milliseconds wait) { Fault f; f.pauseAtHalf = wait; return f; }
};

}  // namespace gameserver
