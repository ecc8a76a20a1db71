// The two word lists as the server sends them, and chat lines to filter: the first byte picks the
// edition's rules and the trim switch; the rest is split at NUL bytes into the word-filter file,
// the agent-word file and the lines. Oracle: the one-scan filter gives what the word-by-word
// search gives with the same random draws, and the chat and name tests agree with a plain search.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "../tests/preloader/manager/NaiveWordFilter.h"
#include "com/jostrel/loader/FilterWordAnalyzer.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Math.h"
#include "flash/core/String.h"
#include "flash/core/Utf8.h"
#include "manager/AgentFilterManager.h"
#include "manager/FilterWordManager.h"

namespace {

bool holdsAny(const std::u16string& text, const std::vector<std::u16string>& words) {
    for (const auto& w : words)
        if (!w.empty() && text.find(w) != std::u16string::npos) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    const edition::EditionId editions[] = {edition::EditionId::PortugueseA, edition::EditionId::TurkishA,
                                           edition::EditionId::PortugueseB};
    edition::RunningPreloader::start(edition::Editions::get(editions[mode % 3]));
    const std::u16string input = flash::fromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const std::vector<std::u16string> parts = flash::String::split(input, std::u16string(1, u'\0'));

    auto analyzer = flash::create<com::jostrel::loader::FilterWordAnalyzer>();
    analyzer->analyze(flash::Value(parts[0]));
    manager::FilterWordManager::setup(analyzer);
    auto agents = manager::AgentFilterManager::Instance();
    agents->setup(parts.size() > 1 ? parts[1] : u"");
    const bool trim = mode & 0x10;
    manager::FilterWordManager::setFilterTrim(trim);

    naive_filter::Lists lists;
    lists.channelWords.assign(7, u"");
    lists.chatAndAgent = analyzer->words->texts();
    for (auto& w : agents->agentFilter()->texts()) lists.chatAndAgent.push_back(w);
    lists.names = analyzer->nickNames->texts();
    lists.filterTrim = trim;
    lists.sparesMeranus = edition::texts().filterSparesMeranus;
    lists.hasIgnoreList = edition::texts().filterHasIgnoreList;

    const std::vector<std::u16string> ignore = {lists.names.empty() ? u"" : lists.names[0].substr(0, 1)};
    for (size_t i = 2; i < parts.size() && i < 10; ++i) {
        const std::u16string& line = parts[i];
        const auto* keys = (mode & 0x20) ? &ignore : nullptr;
        flash::Math::seedRandom(i);
        const std::u16string expected = naive_filter::filterWrod(line, lists, keys);
        flash::Math::seedRandom(i);
        if (manager::FilterWordManager::filterWrod(line, keys) != expected) std::abort();

        using com::jostrel::utils::StringUtils;
        const std::u16string lower = flash::toLowerCase(trim ? StringUtils::trimAll(line) : StringUtils::trim(line));
        if (manager::FilterWordManager::isGotForbiddenWords(line, u"chat") != holdsAny(lower, lists.chatAndAgent))
            std::abort();
        if (manager::FilterWordManager::isGotForbiddenWords(line, u"name") != holdsAny(lower, lists.names)) std::abort();
        manager::FilterWordManager::containUnableChar(line);
    }
    return 0;
}
