// A development aid: records the language keys that lookups found missing, next to their text in a
// reference language file, while the framework's debug switch is on.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flash/core/TextMap.h"
#include "flash/events/EventDispatcher.h"

namespace com::jostrel::loader {
class LanguageAnalyzer;
}
namespace flash::net {
class URLLoader;
}

namespace manager {

class DeficiencyLanguage : public flash::events::EventDispatcher {
    struct Token {};

public:
    inline static const std::u16string CHANGE_EVENT = u"change_event";
    // Where the reference language file lies, relative to the movie.
    inline static const std::u16string REFERENCE_FILE = u"../../debug/src/Script/language_main.txt";

    explicit DeficiencyLanguage(Token);
    ~DeficiencyLanguage() override;

    static std::shared_ptr<DeficiencyLanguage> instance();

    // Loads and parses the reference file; nothing is recorded before it has arrived, nor when
    // it cannot be loaded.
    void init();
    // Records "key:reference text" once per key, then sends CHANGE_EVENT.
    void saveDeficiencyKey(std::u16string_view key);
    int32_t deficiencyLanguageKeysLen() const { return static_cast<int32_t>(entries_.size()); }
    // The recorded entries, one per line.
    std::u16string deficiencyLanguageKeys() const;

private:
    std::shared_ptr<flash::net::URLLoader> loader_;
    std::shared_ptr<com::jostrel::loader::LanguageAnalyzer> reference_;
    std::vector<std::u16string> entries_;
    flash::TextMap<bool> recorded_;
};

}  // namespace manager
