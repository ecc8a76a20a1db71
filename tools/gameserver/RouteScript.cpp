/*
 * Keeps one queue of answers per path behind a mutex: set replaces a queue, next takes from its
 * front and left counts the remainder.
 */
#include "gameserver/RouteScript.h"

namespace gameserver {

void RouteScript::set(const std::string& path, std::vector<ScriptedAnswer> answers) {
    std::lock_guard lock(mutex_);
    scripts_[path] = std::deque<ScriptedAnswer>(answers.begin(), answers.end());
}

std::optional<ScriptedAnswer> RouteScript::next(const std::string& path) {
    std::lock_guard lock(mutex_);
    const auto it = scripts_.find(path);
    // A used-up queue stays in the map, so an empty one must count like a path without a script.
    if (it == scripts_.end() || it->second.empty()) return std::nullopt;
    ScriptedAnswer answer = std::move(it->second.front());
    it->second.pop_front();
    return answer;
}

size_t RouteScript::left(const std::string& path) const {
    std::lock_guard lock(mutex_);
    const auto it = scripts_.find(path);
    return it == scripts_.end() ? 0 : it->second.size();
}

}  // namespace gameserver
