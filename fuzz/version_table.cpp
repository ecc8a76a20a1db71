// Version table bodies as lineage A reads them (two zlib layers around XML), held against an
// oracle: every entry taken is an Item inside a version list, and its key is the resource root
// followed by its name with no backslash left. The first byte picks raw bytes or the bytes
// wrapped in two zlib layers here, so that the XML behind them is reached.
#include <cstddef>
#include <cstdint>
#include <span>

#include "Md5Versions.h"
#include "com/jostrel/ui/ComponentSetting.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/utils/ByteArray.h"
#include "flash/utils/Compression.h"

using com::jostrel::ui::ComponentSetting;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const bool started = (edition::RunningPreloader::start(edition::Editions::base()), true);
    (void)started;
    ComponentSetting::RESOURCE_PATH = flash::Value(u"https://res.example/r/");
    std::span<const uint8_t> rest(data + 1, size - 1);
    flash::utils::Bytes body(rest.begin(), rest.end());
    if (data[0] & 1) {
        body = flash::utils::deflate(body, flash::utils::Wrapper::Zlib);
        body = flash::utils::deflate(body, flash::utils::Wrapper::Zlib);
    }
    const auto items = Md5Versions::versionItems(flash::Value(flash::utils::ByteArray::fromBytes(std::move(body))));
    for (const auto& item : items) {
        if (item->name() != u"Item") __builtin_trap();
        bool inVersion = false;
        for (auto up = item->parent(); up && !inVersion; up = up->parent()) inVersion = up->name() == u"version";
        if (!inVersion) __builtin_trap();
        const std::u16string key = Md5Versions::keyOf(*item);
        if (key.rfind(u"https://res.example/r/", 0) != 0 || key.find(u'\\') != std::u16string::npos) __builtin_trap();
    }
    return 0;
}
