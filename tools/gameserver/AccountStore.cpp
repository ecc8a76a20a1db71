/*
 * Keeps the accounts in a vector, searched from the front under one mutex. Lookups return copies,
 * so changes have to go through put or update.
 */
#include "gameserver/AccountStore.h"

namespace gameserver {

// Takes no lock itself: the caller holds mutex_ for as long as it uses the pointer, since a later
// put may move the accounts.
GameAccount* AccountStore::locate(std::string_view user) {
    for (GameAccount& a : accounts_)
        if (a.user == user) return &a;
    return nullptr;
}

void AccountStore::put(GameAccount account) {
    std::lock_guard lock(mutex_);
    if (GameAccount* existing = locate(account.user))
        *existing = std::move(account);
    else
        accounts_.push_back(std::move(account));
}

std::optional<GameAccount> AccountStore::find(std::string_view user) const {
    std::lock_guard lock(mutex_);
    for (const GameAccount& a : accounts_)
        if (a.user == user) return a;
    return std::nullopt;
}

std::optional<GameAccount> AccountStore::byUserId(int32_t userId) const {
    std::lock_guard lock(mutex_);
    for (const GameAccount& a : accounts_)
        if (a.userId == userId) return a;
    return std::nullopt;
}

std::optional<GameAccount> AccountStore::byNickname(std::string_view nickname) const {
    std::lock_guard lock(mutex_);
    // An empty name matches nobody.
    for (const GameAccount& a : accounts_)
        if (a.hasCharacter && !a.nickname.empty() && a.nickname == nickname) return a;
    return std::nullopt;
}

bool AccountStore::update(std::string_view user, const std::function<void(GameAccount&)>& change) {
    std::lock_guard lock(mutex_);
    GameAccount* account = locate(user);
    if (!account) return false;
    // Runs with the mutex held, so change must not call the store again: the mutex is not
    // recursive.
    change(*account);
    return true;
}

void AccountStore::issuePageKey(std::string_view user, std::string key) {
    // For an unknown user update returns false and the key is dropped.
    update(user, [&](GameAccount& a) { a.pageKeys.insert(std::move(key)); });
}

void AccountStore::setLoginScript(std::string_view user, std::vector<LoginReply> script) {
    update(user, [&](GameAccount& a) { a.loginScript = std::move(script); });
}

}  // namespace gameserver
