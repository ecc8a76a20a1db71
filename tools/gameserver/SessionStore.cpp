/*
 * Keeps signed-in sessions in a map by random token, with a queue of the same tokens in opening
 * order that decides which go first when the store is full. The mutex guards both containers, and
 * each must hold the same tokens.
 */
#include "gameserver/SessionStore.h"

#include <random>

namespace gameserver {

std::string SessionStore::randomHex(size_t count) {
    static constexpr char hex[] = "0123456789abcdef";
    std::random_device device;
    std::string out;
    out.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // One byte per draw, high half first: 0xA7 becomes "a7", so 16 bytes give 32 characters.
        const auto byte = static_cast<unsigned>(device()) & 0xFFu;
        out += hex[byte >> 4];
        out += hex[byte & 15];
    }
    return out;
}

std::string SessionStore::open(const std::string& platformId, const std::string& user) {
    // The token and the login key are separate random values, both made before the lock is taken
    // to keep the locked part short.
    std::string token = randomHex(16);
    Session session{platformId, randomHex(16), user};
    std::lock_guard lock(mutex_);
    while (sessions_.size() >= kMaxSessions) {
        // The map entry goes first, since the token is read from the front of the queue. With 256
        // sessions open, one leaves and the new one brings the count back to 256.
        sessions_.erase(order_.front());
        order_.pop_front();
    }
    sessions_.emplace(token, std::move(session));
    order_.push_back(token);
    return token;
}

std::optional<SessionStore::Session> SessionStore::find(std::string_view token, std::string_view platformId) const {
    std::lock_guard lock(mutex_);
    const auto it = sessions_.find(std::string(token));
    if (it == sessions_.end() || it->second.platformId != platformId) return std::nullopt;
    // Returns a copy, so the caller's session stays valid when another thread's open() drops the
    // entry. A token from another platform looks the same as an unknown one.
    return it->second;
}

// The result is a view into header, so it lives no longer than that text. The first cookie of the
// name wins, and names must match exactly, including case.
std::optional<std::string_view> SessionStore::cookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const size_t semi = header.find(';');
        std::string_view pair = header.substr(0, semi);
        header = semi == std::string_view::npos ? std::string_view() : header.substr(semi + 1);
        while (!pair.empty() && (pair.front() == ' ' || pair.front() == '\t')) pair.remove_prefix(1);
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos || pair.substr(0, eq) != name) continue;
        std::string_view value = pair.substr(eq + 1);
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
        return value;
    }
    return std::nullopt;
}

}  // namespace gameserver
