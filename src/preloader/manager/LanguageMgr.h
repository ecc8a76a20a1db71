// The language lookup: the texts of the language file by key, with numbered placeholders filled in.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "flash/core/Object.h"

namespace com::jostrel::loader {
class LanguageAnalyzer;
}

namespace manager {

class LanguageMgr final : public flash::Object {
public:
    static bool hasSetup();
    // Takes the analyzer's very table (edits through this class reach it); a later call replaces it.
    static void setup(const std::shared_ptr<com::jostrel::loader::LanguageAnalyzer>& analyzer);

    // The key's text; "" before set-up, for a missing key and for an empty text. With arguments,
    // each "{n}" becomes the text of argument n, or "{}" when there is none; inserted texts are
    // never searched again.
    static std::u16string GetTranslation(std::u16string_view translationId, std::span<const flash::Value> args = {});
    // Every match of targetStr (a pattern, case ignored) in the key's text becomes newStr, with
    // $1, $& and $$ expanded. A pattern that does not compile or runs past its match limit
    // leaves the text as it was.
    static void replaceTranslation(std::u16string_view translationId, std::u16string_view targetStr,
                                   std::u16string_view newStr);
    // Key targetId gets the text of key replaceId (none when replaceId has none).
    static void replaceTansByKey(std::u16string_view targetId, std::u16string_view replaceId);
};

}  // namespace manager
