// The names library as the server sends it: parsed, set up and drawn from. Oracle: a drawn name
// is an entry of the family names followed by an entry of the given names of that sex.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "com/jostrel/loader/NamesLibAnalyzer.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Math.h"
#include "flash/core/Utf8.h"
#include "manager/NamesLibManager.h"

namespace {

bool isPair(const std::u16string& name, const flash::Array& first, const flash::Array& second) {
    for (const auto& a : first.items()) {
        const std::u16string head = a.toString();
        if (!name.starts_with(head)) continue;
        for (const auto& b : second.items())
            if (name.size() == head.size() + b.toString().size() && name.ends_with(b.toString())) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    edition::RunningPreloader::start(edition::Editions::base());
    flash::Math::seedRandom(size);
    auto analyzer = flash::create<com::jostrel::loader::NamesLibAnalyzer>();
    analyzer->analyze(flash::Value(flash::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size))));
    manager::NamesLibManager::setup(analyzer);
    for (int32_t sex : {0, 1}) {
        const auto& given = sex == 0 ? analyzer->givenNameG : analyzer->givenNameB;
        for (int i = 0; i < 8; ++i)
            if (!isPair(manager::NamesLibManager::newName(sex), *analyzer->familyName, *given)) std::abort();
    }
    return 0;
}
