// Answers scripted per route for a test: the requests of a path take the scripted answers in turn,
// and once they are used up the path answers as it always does. Thread-safe.
#pragma once
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gameserver/ScriptedAnswer.h"

namespace gameserver {

class RouteScript {
public:
    // Replaces what was left of the path's script.
    void set(const std::string& path, std::vector<ScriptedAnswer> answers);
    // The next scripted answer of the path, taken out of the script; none when it has run out.
    std::optional<ScriptedAnswer> next(const std::string& path);
    // How many of the path's scripted answers are still to come.
    size_t left(const std::string& path) const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, std::deque<ScriptedAnswer>> scripts_;
};

}  // namespace gameserver
