/*
 * Draws random character names by joining an entry of one shared list to an entry of a second
 * list, picked by sex. setup has to run first to point the three lists at the analyzer's; until
 * then a draw gives empty text instead of failing. A draw from a list that is set takes its index
 * from random, which handles the bounds. The by-name entry points first check that the running
 * edition has the library, a check that direct C++ calls do not go through.
 */
#include "manager/NamesLibManager.h"

#include <algorithm>
#include <cmath>

#include "com/jostrel/loader/NamesLibAnalyzer.h"
#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/Error.h"
#include "flash/core/Math.h"
#include "flash/core/Registration.h"

namespace manager {

namespace {

const char16_t* const kClassName = u"manager.NamesLibManager";

// None until set-up, which counts as a list of one empty entry.
edition::PreloaderStatic<std::shared_ptr<flash::Array>> familyName;
edition::PreloaderStatic<std::shared_ptr<flash::Array>> givenNameG;
edition::PreloaderStatic<std::shared_ptr<flash::Array>> givenNameB;
edition::PreloaderStatic<bool> setUp(false);

// A list of 5 asks for random(0, 4), so the last entry can be drawn. An empty list asks for
// random(0, -1), which returns 0, so index 0 is still read. The length is capped because random
// takes signed 32-bit bounds.
std::u16string drawFrom(const std::shared_ptr<flash::Array>& list) {
    if (!list) return {};
    const auto count = static_cast<int32_t>(std::min<uint32_t>(list->length(), INT32_MAX));
    return flash::fromValue<std::u16string>(list->get(static_cast<uint32_t>(NamesLibManager::random(0, count - 1))));
}

void requireLibrary(std::u16string_view member) {
    edition::requireMember(edition::texts().hasNamesLibrary, kClassName, member);
}

}  // namespace

bool NamesLibManager::hasSetup() {
    return *setUp;
}

void NamesLibManager::setup(const std::shared_ptr<com::jostrel::loader::NamesLibAnalyzer>& analyzer) {
    // Refused before the first assignment, so a failed call leaves the earlier lists and the flag
    // as they were.
    if (!analyzer) throw flash::errors::nullReference();
    familyName = analyzer->familyName;
    givenNameG = analyzer->givenNameG;
    givenNameB = analyzer->givenNameB;
    setUp = true;
}

std::u16string NamesLibManager::newName(int32_t sexs) {
    std::u16string name = drawFrom(*familyName);
    return name + drawFrom(sexs == 0 ? *givenNameG : *givenNameB);
}

int32_t NamesLibManager::random(int32_t min, int32_t max) {
    if (max < min) return std::max(min, 0);
    // Computed in double because the span can exceed int32_t: random(0, INT32_MAX) has a span of
    // 2147483648.
    const double span = static_cast<double>(max) - min + 1;
    const double drawn = min + std::floor(flash::Math::random() * span);
    // The cap at max comes before the cast, the floor at 0 last. With bounds -3 and 2 and a draw
    // of 0.1, the span is 6, drawn is -3 + 0 = -3, and the result is 0.
    return std::max(static_cast<int32_t>(std::min(drawn, static_cast<double>(max))), 0);
}

namespace {

// By name, a lineage-B edition has no names library.
const auto registration =
    flash::Registration<NamesLibManager>(kClassName, u"Object", "preloader")
        .noConstructor()
        .staticAccessor(u"hasSetup", +[] {
            requireLibrary(u"hasSetup");
            return NamesLibManager::hasSetup();
        })
        .staticMethod(u"setup", +[](const std::shared_ptr<com::jostrel::loader::NamesLibAnalyzer>& analyzer) {
            requireLibrary(u"setup");
            NamesLibManager::setup(analyzer);
        })
        .staticMethod(u"newName", +[](int32_t sexs) {
            requireLibrary(u"newName");
            return NamesLibManager::newName(sexs);
        })
        .staticMethod(u"random", +[](int32_t min, int32_t max) {
            requireLibrary(u"random");
            return NamesLibManager::random(min, max);
        });

}  // namespace

}  // namespace manager
