/*
 * Holds one shared word list, empty until setup() parses a text into it. Each setup replaces the
 * whole list.
 */
#include "manager/AgentFilterManager.h"

#include "edition/ResetRegistry.h"
#include "flash/core/CaseMapping.h"
#include "flash/core/Registration.h"
#include "flash/core/String.h"

namespace manager {

namespace {
edition::PreloaderStatic<std::shared_ptr<AgentFilterManager>> single;
// Kept apart from the instance: asking for Instance() does not set it, so an empty list can be
// told from one never set up.
edition::PreloaderStatic<bool> setUp(false);
}  // namespace

AgentFilterManager::AgentFilterManager(Token) {}

std::shared_ptr<AgentFilterManager> AgentFilterManager::Instance() {
    if (!*single) single = flash::create<AgentFilterManager>(Token{});
    return *single;
}

bool AgentFilterManager::hasSetup() {
    return *setUp;
}

void AgentFilterManager::setup(std::u16string_view content) {
    // The limit of 1 keeps just the first line. "Foo|Bar||Baz" followed by more lines becomes
    // "foo|bar||baz", and then four entries, the third empty.
    const std::u16string firstLine = flash::String::split(flash::toLowerCase(content), u"\n", 1)[0];
    agentFilter_ = flash::Array::ofTexts(flash::String::split(firstLine, u"|"));
    setUp = true;
}

namespace {
const auto registration = flash::Registration<AgentFilterManager>(u"manager.AgentFilterManager", u"Object", "preloader")
                              .noConstructor()
                              .staticAccessor(u"Instance", &AgentFilterManager::Instance)
                              .staticAccessor(u"hasSetup", &AgentFilterManager::hasSetup)
                              .method(u"setup", &AgentFilterManager::setup)
                              .getter(u"agentFilter", &AgentFilterManager::agentFilter);
}

}  // namespace manager
