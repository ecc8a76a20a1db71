/*
 * Masks listed words in a text and tells whether a text contains one. For masking, a text is
 * trimmed and then passes three stages, channel names, chat and agent words, name words, each
 * working on the latest result. The state sits in one FilterState, whose word lists come from
 * setup; before that they are null and count as empty, while agent words and channel names may
 * still apply. The lists are compiled on demand and again when a source list has changed, so later
 * edits take effect at the next call.
 */
#include "manager/FilterWordManager.h"

#include <chrono>

#include "com/jostrel/loader/FilterWordAnalyzer.h"
#include "com/jostrel/utils/StringUtils.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/CaseMapping.h"
#include "flash/core/Error.h"
#include "flash/core/Math.h"
#include "flash/core/Registration.h"
#include "flash/core/Trace.h"
#include "flash/core/Utf8.h"
#include "manager/AgentFilterManager.h"
#include "manager/LanguageMgr.h"
#include "manager/MaskedWordList.h"

namespace manager {

using com::jostrel::utils::StringUtils;

const std::vector<std::u16string> FilterWordManager::CHANNEL_KEYS = {
    u"kavor.manager.FilterWordManager.Current",
    u"chatII.datas.getChatChannelName.consortiaChannel",
    u"chat.datas.getChatChannelName.TEAM",
    u"chat.view.PrivateChatFrame.title",
    u"chat.datas.getChatChannelName.SMALLBUGLE",
    u"chat.datas.getChatChannelName.BIGBUGLE",
    u"kavor.manager.FilterWordManager.OutAreaBigBugle",
};

namespace {

struct FilterState {
    bool filterTrim = false;
    bool setUp = false;
    // Used as a set of single characters, not as a word.
    std::u16string unableWord;
    std::shared_ptr<flash::Array> nickWords;  // the analyzer's own lists
    std::shared_ptr<flash::Array> words;
    bool channelsRead = false;
    std::vector<std::u16string> channelWords;
    // Each compiled list with the change counts of the lists it was built from: the lists are the
    // analyzer's and the agent manager's own, and the game may change them after set-up.
    MaskedWordList names;
    bool namesBuilt = false;
    uint64_t namesAt = 0;
    MaskedWordList chatAndAgent;  // the chat words, then the agent words
    bool chatBuilt = false;
    uint64_t wordsAt = 0;
    // Held as a shared pointer, so the old list stays alive and a new one cannot turn up at the
    // same address and pass for it.
    std::shared_ptr<flash::Array> chatAgentList;  // the agent list that chatAndAgent holds
    uint64_t agentAt = 0;
};

edition::PreloaderStatic<FilterState> state;

// Every operation is a use: the first one reads the channel names, from a language table that
// may not be set up yet (then they stay empty for the run).
FilterState& used() {
    FilterState& s = *state;
    if (!s.channelsRead) {
        s.channelsRead = true;
        for (const auto& key : FilterWordManager::CHANNEL_KEYS) s.channelWords.push_back(LanguageMgr::GetTranslation(key));
    }
    return s;
}

std::vector<std::u16string> textsOf(const std::shared_ptr<flash::Array>& list) {
    return list ? list->texts() : std::vector<std::u16string>();
}

void removeEmptyEntries(const std::shared_ptr<flash::Array>& list) {
    if (!list) return;
    std::erase_if(list->items(), [](const flash::Value& v) { return flash::fromValue<std::u16string>(v).empty(); });
}

uint64_t changesOf(const std::shared_ptr<flash::Array>& list) {
    return list ? list->changeCount() : 0;
}

const MaskedWordList& nameWords(FilterState& s) {
    // Comparing change counts avoids compiling the list again on each call.
    if (!s.namesBuilt || changesOf(s.nickWords) != s.namesAt) {
        s.names = MaskedWordList(textsOf(s.nickWords), FilterWordManager::REPLACEWORD);
        s.namesAt = changesOf(s.nickWords);
        s.namesBuilt = true;
    }
    return s.names;
}

const MaskedWordList& chatAndAgentWords(FilterState& s) {
    const auto& agent = AgentFilterManager::Instance()->agentFilter();
    // The agent list is compared by identity as well as by count, because a different list could
    // have the same count. The chat list needs no identity test, since only setup replaces it, and
    // setup clears chatBuilt.
    if (!s.chatBuilt || agent != s.chatAgentList || changesOf(agent) != s.agentAt || changesOf(s.words) != s.wordsAt) {
        std::vector<std::u16string> entries = textsOf(s.words);
        for (auto& word : textsOf(agent)) entries.push_back(std::move(word));
        s.chatAndAgent = MaskedWordList(std::move(entries), FilterWordManager::REPLACEWORD);
        s.chatAgentList = agent;
        s.agentAt = changesOf(agent);
        s.wordsAt = changesOf(s.words);
        s.chatBuilt = true;
    }
    return s.chatAndAgent;
}

std::u16string checkFilterTrim(const FilterState& s, std::u16string_view text) {
    return s.filterTrim ? StringUtils::trimAll(text) : StringUtils::trim(text);
}

// Units of REPLACEWORD from a random k in 0..13 (the ends half as likely), at most `length` of them.
std::u16string getXXX(size_t length) {
    // The rounding lets k reach both 0 and 13. Of the 52 units at least 39 follow k, so a mask of
    // up to 39 units has its full length; with k = 13 a longer one ends after 39.
    const auto k = static_cast<size_t>(flash::Math::round(flash::Math::random() * 13));
    return FilterWordManager::REPLACEWORD.substr(k, length);
}

// The first occurrence of each channel name, case as it stands, when it sits between "[" and "]".
std::optional<std::u16string> formatChannelWords(const FilterState& s, const std::u16string& text) {
    if (text.empty()) return std::nullopt;
    std::u16string out = text;
    bool changed = false;
    for (const auto& word : s.channelWords) {
        if (word.empty()) continue;
        const size_t at = out.find(word);
        // In "[Team]hi" the name "Team" is at 1 and end is 5, where "]" stands, so only the four
        // letters between the brackets change. For a name that is not found, end is a wrapped
        // number, but the npos test comes first and keeps it from being used as an index.
        const size_t end = at + word.size();
        if (at == std::u16string::npos || at == 0 || out[at - 1] != u'[' || end >= out.size() || out[end] != u']')
            continue;
        out.replace(at, word.size(), getXXX(word.size()));
        changed = true;
    }
    if (!changed) return std::nullopt;
    return out;
}

}  // namespace

bool FilterWordManager::filterTrim() {
    return used().filterTrim;
}

void FilterWordManager::setFilterTrim(bool value) {
    used().filterTrim = value;
}

bool FilterWordManager::hasSetup() {
    return used().setUp;
}

void FilterWordManager::setup(const std::shared_ptr<com::jostrel::loader::FilterWordAnalyzer>& analyzer) {
    FilterState& s = used();
    // A null analyzer leaves the lists of an earlier set-up in place, since nothing has been
    // assigned yet.
    if (!analyzer) throw flash::errors::nullReference();
    removeEmptyEntries(analyzer->nickNames);
    removeEmptyEntries(analyzer->words);
    s.nickWords = analyzer->nickNames;
    s.words = analyzer->words;
    s.unableWord = flash::fromValue<std::u16string>(analyzer->unableChar);
    // A newly taken list may have the same change count as the old one, so the counts alone would
    // not force a rebuild.
    s.namesBuilt = false;
    s.chatBuilt = false;
    s.setUp = true;
}

bool FilterWordManager::containUnableChar(std::u16string_view s) {
    return containSpecificChar(s, used().unableWord);
}

bool FilterWordManager::containSpecificChar(std::u16string_view checkStr, std::u16string_view specificStr) {
    used();
    // specificStr is a set of characters: "ab" finds the b in "xby". An empty set finds nothing,
    // so before setup containUnableChar answers false.
    return checkStr.find_first_of(specificStr) != std::u16string_view::npos;
}

bool FilterWordManager::isGotForbiddenWords(std::u16string_view str, std::u16string_view level) {
    FilterState& s = used();
    // The text is lowered after the trim and before the search. The level is compared exactly, so
    // "Chat" matches neither test below and gives false.
    const std::u16string lower = flash::toLowerCase(checkFilterTrim(s, str));
    if (level == u"chat") return chatAndAgentWords(s).foundIn(lower);
    if (level == u"name") return nameWords(s).foundIn(lower);
    return false;
}

std::u16string FilterWordManager::filterWrod(std::u16string_view s, const std::vector<std::u16string>* ignoreKeyList) {
    FilterState& st = used();
    const auto began = std::chrono::steady_clock::now();
    const auto& profile = edition::texts();
    const MaskedWordList::DrawMask draw = getXXX;
    const MaskedWordList::Rules plain{profile.filterSparesMeranus, nullptr};

    const std::u16string t = checkFilterTrim(st, s);
    const std::optional<std::u16string> c = formatChannelWords(st, t);
    // Each stage gives no value when it masks nothing, so the next takes the latest text that
    // exists. For "[Team]hi", with "Team" a channel name and no chat or agent word found, c is
    // set, a is not, and the name words run over *c.
    const std::optional<std::u16string> a = chatAndAgentWords(st).mask(c ? *c : t, plain, draw);
    const MaskedWordList& names = nameWords(st);
    std::optional<std::u16string> b;
    if (a)
        b = names.mask(*a, plain, draw);
    else if (c)
        b = names.mask(*c, plain, draw);
    else
        b = names.mask(t, {profile.filterSparesMeranus, profile.filterHasIgnoreList ? ignoreKeyList : nullptr}, draw);

    if (profile.filterLogsCostTime) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        flash::trace(u"filterWrod cost time:" + flash::ascii(std::to_string(ms.count())));
    }
    // The latest masked text wins, as it already includes the earlier masks. With none, the caller
    // gets s back with its outer blanks, whereas a masked text comes back trimmed: an unmasked "
    // hi " stays " hi ".
    if (b) return *b;
    if (a) return *a;
    if (c) return *c;
    return std::u16string(s);
}

bool FilterWordManager::IsNullorEmpty(std::u16string_view str) {
    used();
    // Blanks alone count as empty, whatever filterTrim says.
    return StringUtils::trim(str).empty();
}

namespace {

const char16_t* const kClassName = u"manager.FilterWordManager";

const auto registration =
    flash::Registration<FilterWordManager>(kClassName, u"Object", "preloader")
        .noConstructor()
        .staticAccessor(u"filterTrim", &FilterWordManager::filterTrim, &FilterWordManager::setFilterTrim)
        .staticAccessor(u"hasSetup", &FilterWordManager::hasSetup)
        .staticMethod(u"setup", &FilterWordManager::setup)
        .staticMethod(u"containUnableChar", &FilterWordManager::containUnableChar)
        .staticMethod(u"containSpecificChar", &FilterWordManager::containSpecificChar)
        .staticMethod(u"isGotForbiddenWords", &FilterWordManager::isGotForbiddenWords, std::u16string(u"chat"))
        .rawStaticMethod(u"filterWrod",
                         [](std::span<const flash::Value> args) {
                             // An edition without the ignore list refuses a second argument
                             // instead of dropping it.
                             const size_t most = edition::texts().filterHasIgnoreList ? 2 : 1;
                             if (args.empty() || args.size() > most)
                                 throw flash::errors::argumentCount(u"filterWrod", most, args.size());
                             std::vector<std::u16string> keys;
                             const auto list = args.size() > 1 ? args[1].as<flash::Array>() : nullptr;
                             if (list)
                                 for (const auto& key : list->items()) keys.push_back(flash::fromValue<std::u16string>(key));
                             // When the second argument yields no array, null is passed on, the
                             // same as leaving it out.
                             return flash::Value(FilterWordManager::filterWrod(flash::fromValue<std::u16string>(args[0]),
                                                                               list ? &keys : nullptr));
                         })
        .staticMethod(u"IsNullorEmpty", &FilterWordManager::IsNullorEmpty);

}  // namespace

}  // namespace manager
