/*
 * Looks up texts by key in one dictionary, which setup takes from the language analyzer, and fills
 * numbered placeholders in them. Missing things are not errors: without set-up, table or entry the
 * answer is an empty text. The two editing methods write into that same dictionary, so a change
 * shows in later lookups. Script calls come through the registration, which checks the edition for
 * the editing methods; C++ callers skip that check.
 */
#include "manager/LanguageMgr.h"

#include <vector>

#include "com/jostrel/loader/DisplayLoader.h"
#include "com/jostrel/loader/LanguageAnalyzer.h"
#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/RegExp.h"
#include "flash/core/Registration.h"
#include "flash/utils/Dictionary.h"
#include "manager/DeficiencyLanguage.h"

namespace manager {

namespace {

const char16_t* const kClassName = u"manager.LanguageMgr";

edition::PreloaderStatic<std::shared_ptr<flash::utils::Dictionary>> table;
edition::PreloaderStatic<bool> setUp(false);

std::u16string storedText(std::u16string_view key) {
    if (!*table) return {};
    const flash::Value v = (*table)->get(flash::Value(key));
    return v.isNullish() ? std::u16string() : v.toString();
}

// The argument index that the digits name; none past the last argument (or too long to count).
size_t placeholderIndex(std::u16string_view digits, size_t count) {
    size_t n = 0;
    for (char16_t d : digits) {
        n = n * 10 + static_cast<size_t>(d - u'0');
        // Leaving at once keeps n from overflowing on a long run of digits. For "12" and 3
        // arguments n goes 1, then 12, and the answer is 3, which the caller reads as no such
        // argument.
        if (n >= count) return count;
    }
    return n;
}

std::u16string fillPlaceholders(std::u16string_view text, std::span<const flash::Value> args) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t end = i + 1;
        if (text[i] == u'{')
            while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
        // "{}", "{x}" and an unclosed "{0" are plain text. Just one unit is copied before looking
        // again, so "{{0}" yields "{" and then the argument.
        if (end == i + 1 || end >= text.size() || text[end] != u'}') {
            out.push_back(text[i++]);
            continue;
        }
        const size_t n = placeholderIndex(text.substr(i + 1, end - i - 1), args.size());
        // With 2 arguments "{1}" gives the second and "{7}" becomes "{}". Inserted text goes to
        // out and is not scanned again, so braces inside an argument stay.
        out += n < args.size() ? args[n].toString() : std::u16string(u"{}");
        i = end + 1;
    }
    return out;
}

void requireEditing(std::u16string_view member) {
    edition::requireMember(edition::texts().languageHasEditing, kClassName, member);
}

}  // namespace

bool LanguageMgr::hasSetup() {
    return *setUp;
}

void LanguageMgr::setup(const std::shared_ptr<com::jostrel::loader::LanguageAnalyzer>& analyzer) {
    if (!analyzer) throw flash::errors::nullReference();
    table = analyzer->languages;
    setUp = true;
}

std::u16string LanguageMgr::GetTranslation(std::u16string_view translationId, std::span<const flash::Value> args) {
    // Returning here also means that no key is reported as missing before set-up.
    if (!*setUp) return {};
    std::u16string text = storedText(translationId);
    // Without arguments a text keeps its placeholders as they stand.
    if (!text.empty() && !args.empty()) text = fillPlaceholders(text, args);
    if (text.empty() && edition::texts().languageReportsMissingKeys &&
        com::jostrel::loader::DisplayLoader::isDebug())
        DeficiencyLanguage::instance()->saveDeficiencyKey(translationId);
    return text;
}

void LanguageMgr::replaceTranslation(std::u16string_view translationId, std::u16string_view targetStr,
                                     std::u16string_view newStr) {
    const std::u16string text = storedText(translationId);
    // This also covers a null table, so the write below can rely on having one.
    if (text.empty()) return;
    try {
        // "gi" replaces every match and ignores case: target "cat" and new text "dog" turn "Cat,
        // cat" into "dog, dog". targetStr is a pattern, so "." matches more than a full stop.
        flash::RegExp pattern{std::u16string(targetStr), u"gi"};
        (*table)->set(flash::Value(translationId), flash::Value(pattern.replace(text, newStr)));
    } catch (const flash::Error&) {
        // a pattern that does not compile, or one that would run away on this text
    }
}

void LanguageMgr::replaceTansByKey(std::u16string_view targetId, std::u16string_view replaceId) {
    // One entry is written over the other; a later replacement of the replaceId entry does not
    // carry over to targetId.
    if (!*table) return;
    (*table)->set(flash::Value(targetId), (*table)->get(flash::Value(replaceId)));
}

namespace {

std::u16string textArg(std::span<const flash::Value> args, size_t i) {
    return i < args.size() ? flash::fromValue<std::u16string>(args[i]) : std::u16string();
}

const auto registration =
    flash::Registration<LanguageMgr>(kClassName, u"Object", "preloader")
        .noConstructor()
        .staticAccessor(u"hasSetup", &LanguageMgr::hasSetup)
        .staticMethod(u"setup", &LanguageMgr::setup)
        .rawStaticMethod(u"GetTranslation",
                         [](std::span<const flash::Value> args) {
                             if (args.empty()) throw flash::errors::argumentCount(u"GetTranslation", 1, 0);
                             // The key is cut off first, so "{0}" means the second script
                             // argument.
                             return flash::Value(LanguageMgr::GetTranslation(textArg(args, 0), args.subspan(1)));
                         })
        .rawStaticMethod(u"replaceTranslation",
                         [](std::span<const flash::Value> args) {
                             requireEditing(u"replaceTranslation");
                             if (args.size() != 3) throw flash::errors::argumentCount(u"replaceTranslation", 3, args.size());
                             LanguageMgr::replaceTranslation(textArg(args, 0), textArg(args, 1), textArg(args, 2));
                             return flash::Value();
                         })
        .rawStaticMethod(u"replaceTansByKey", [](std::span<const flash::Value> args) {
            requireEditing(u"replaceTansByKey");
            if (args.size() != 2) throw flash::errors::argumentCount(u"replaceTansByKey", 2, args.size());
            LanguageMgr::replaceTansByKey(textArg(args, 0), textArg(args, 1));
            return flash::Value();
        });

}  // namespace

}  // namespace manager
