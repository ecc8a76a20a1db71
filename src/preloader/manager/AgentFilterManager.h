// The holder of the agent word list, the second file of the word filter, which the chat tests consult after the chat words.
#pragma once
#include <memory>
#include <string_view>

#include "flash/core/Array.h"

namespace manager {

class AgentFilterManager : public flash::Object {
    struct Token {};

public:
    explicit AgentFilterManager(Token);

    static std::shared_ptr<AgentFilterManager> Instance();
    static bool hasSetup();

    // Lower-cased, the first line split at "|" becomes the list, empty entries kept; further
    // lines are ignored.
    void setup(std::u16string_view content);
    const std::shared_ptr<flash::Array>& agentFilter() const { return agentFilter_; }

private:
    std::shared_ptr<flash::Array> agentFilter_ = std::make_shared<flash::Array>();
};

}  // namespace manager
