// The launcher's https rewrite of a server's config.xml, held against an oracle: each rewritten
// address differs from its original only by "http://" turned into "https://" at its first place
// and a port 8080 dropped from its authority; nothing else of the document changes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Loading.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Utf8.h"
#include "flash/xml/XML.h"
#include "flash/xml/XMLList.h"

namespace {

// The oracle's own reading of the rule: every way the two may differ, tried in turn.
bool allowedChange(const std::u16string& before, const std::u16string& after) {
    if (after == before) return true;
    std::u16string https = before;
    if (const size_t at = https.find(u"http://"); at != std::u16string::npos) https.insert(at + 4, u"s");
    if (after == https) return true;
    // Then the port: exactly ":8080" gone, right before the authority's end.
    if (after.size() + 5 != https.size()) return false;
    for (size_t at = 0; at + 5 <= https.size(); ++at)
        if (https.compare(at, 5, u":8080") == 0 && https.substr(0, at) + https.substr(at + 5) == after) {
            const size_t end = at + 5;
            return end == https.size() || https[end] == u'/' || https[end] == u'?' || https[end] == u'#';
        }
    return false;
}

void check(const flash::xml::XML& before, const flash::xml::XML& after) {
    const auto a = before.attributes(), b = after.attributes();
    if (a.size() != b.size() || before.name() != after.name()) __builtin_trap();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first || !allowedChange(a[i].second, b[i].second)) __builtin_trap();
    const auto ca = before.elements(), cb = after.elements();
    if (ca->length() != cb->length()) __builtin_trap();
    for (int32_t i = 0; i < ca->length(); ++i) check(*ca->at(i), *cb->at(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const auto& editions = edition::Editions::all();
    edition::RunningPreloader::start(*editions[data[0] % editions.size()]);
    const std::u16string text = flash::fromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    std::shared_ptr<flash::xml::XML> original;
    try {
        original = flash::xml::XML::parse(text);
    } catch (const flash::TypeError&) {
        return 0;
    }
    const auto rewritten = original->copy();
    Loading::configConvertToHTTPS(*rewritten);
    // The root's own attributes never change.
    if (rewritten->attributes() != original->attributes()) __builtin_trap();
    check(*original, *rewritten);
    return 0;
}
