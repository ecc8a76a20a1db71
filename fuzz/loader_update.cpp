// The config's update elements, which the server writes: versions and file patterns that prune the
// local file store's index. Oracle: parseUpdate never throws, never adds an entry, and a failed
// update leaves an empty index at level -1.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "com/jostrel/loader/LoaderSavingManager.h"
#include "edition/Editions.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/filesystem/File.h"
#include "flash/net/SharedObject.h"
#include "flash/xml/XML.h"

namespace {

using com::jostrel::loader::LoaderSavingManager;
using flash::net::SharedObject;

const char16_t* const kAddresses[] = {u"ui/pt/swf/mainloading.swf", u"ui/pt/xml/xml.png", u"2.png", u"maps/7/7.maps",
                                      u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab", u"https://h/a.png"};

std::shared_ptr<flash::Object> storedIndex() {
    return SharedObject::getLocal(LoaderSavingManager::INDEX_STORE, flash::Value(u"/"))->data()->getProperty(u"data").toObject();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path storage = [] {
        const auto dir = std::filesystem::temp_directory_path() / "vandrel-fuzz-loader-update";
        std::filesystem::create_directories(dir);
        return dir;
    }();
    const std::u16string text = flash::fromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    std::shared_ptr<flash::xml::XML> doc;
    try {
        doc = flash::xml::XML::parse(text);
    } catch (const flash::Error&) {
        return 0;
    }

    flash::Player player;
    // The file roots belong to the player: each run's player is given the folder.
    flash::filesystem::File::setStorageRoot(storage);
    SharedObject::forgetAll();
    edition::RunningPreloader::start(edition::Editions::get(edition::EditionId::PortugueseB));
    auto index = flash::newObject();
    std::set<std::u16string> allowed;
    for (const char16_t* address : kAddresses) allowed.insert(LoaderSavingManager::keyOf(address));
    for (const auto& key : allowed) index->setDynamic(key, flash::Value(u"m"));
    index->setDynamic(u"version", flash::Value(3));
    SharedObject::getLocal(LoaderSavingManager::INDEX_STORE, flash::Value(u"/"))->data()->setProperty(u"data", flash::Value(index));
    LoaderSavingManager::setup();

    LoaderSavingManager::parseUpdate(doc);  // must not throw

    const auto after = storedIndex();
    if (!after) std::abort();
    allowed.insert(u"version");
    for (const auto& [key, value] : after->dynamicProperties())
        if (!allowed.count(key)) std::abort();
    if (LoaderSavingManager::updateLevel() == -1 && !after->dynamicProperties().empty()) std::abort();
    SharedObject::forgetAll();
    edition::RunningPreloader::start(edition::Editions::base());
    return 0;
}
