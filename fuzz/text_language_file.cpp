// The language file as the server sends it (after the loader's inflate and UTF-8 decoding, which
// replaces broken sequences): parsed, set up, looked up with placeholders and edited with a
// pattern taken from the input, which the match limit keeps from running away. Oracles: every
// stored text comes back from the lookup and ends in no white space, and the placeholders are
// filled as a regular expression over the stored text fills them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "com/jostrel/loader/LanguageAnalyzer.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/RegExp.h"
#include "flash/core/Utf8.h"
#include "flash/utils/Dictionary.h"
#include "manager/LanguageMgr.h"

namespace {

constexpr size_t kArguments = 12;

// "{n}" becomes "a<n>" for n below the argument count, "{}" otherwise.
std::u16string filledByPattern(const std::u16string& stored) {
    flash::RegExp placeholder(u"\\{([0-9]+)\\}", u"g");
    return placeholder.replace(stored, [](const flash::RegExp::Match& m) -> std::u16string {
        std::u16string digits = m.group(1);
        digits.erase(0, std::min(digits.find_first_not_of(u'0'), digits.size() - 1));
        if (digits.size() > 2 || std::stoi(flash::toUtf8(digits)) >= static_cast<int>(kArguments)) return u"{}";
        return u"a" + digits;
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    edition::RunningPreloader::start(edition::Editions::base());
    const std::u16string text = flash::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    auto analyzer = flash::create<com::jostrel::loader::LanguageAnalyzer>();
    analyzer->analyze(flash::Value(text));
    manager::LanguageMgr::setup(analyzer);

    std::vector<flash::Value> args;
    for (size_t i = 0; i < kArguments; ++i) args.emplace_back(u"a" + flash::ascii(std::to_string(i)));
    const auto keys = analyzer->languages->keys();
    for (size_t i = 0; i < keys.size() && i < 64; ++i) {
        const std::u16string id = keys[i].toString();
        const std::u16string stored = analyzer->languages->get(keys[i]).toString();
        if (manager::LanguageMgr::GetTranslation(id) != stored) std::abort();
        if (!stored.empty() && std::u16string_view(u" \t\r\n\f").find(stored.back()) != std::u16string_view::npos)
            std::abort();
        if (manager::LanguageMgr::GetTranslation(id, args) != filledByPattern(stored)) std::abort();
    }
    // A pattern from the first line of the input, applied to a few keys.
    const std::u16string pattern = text.substr(0, std::min<size_t>(text.find(u'\n'), 64));
    for (size_t i = 0; i < keys.size() && i < 16; ++i)
        manager::LanguageMgr::replaceTranslation(keys[i].toString(), pattern, u"$&$1$$");
    manager::LanguageMgr::replaceTansByKey(u"a", u"b");
    return 0;
}
