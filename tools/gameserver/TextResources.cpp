#include "gameserver/TextResources.h"

#include <stdexcept>
#include <string>

#include "gameserver/Content.h"
#include "gameserver/ContentFiles.h"
#include "gameserver/LoginSite.h"

namespace gameserver {

namespace {

const char* const kLanguages[] = {"pt", "tr", "en"};

}  // namespace

const std::string& TextResources::file(const std::string& name) {
    const auto& files = contentFiles();
    const auto it = files.find("texts/" + name);
    if (it == files.end()) throw std::logic_error("gameserver: content texts/" + name + " is missing");
    return it->second;
}

void TextResources::publish(ResourceSite& site, const std::vector<Platform>& platforms) {
    std::vector<std::pair<std::string, std::string>> files;  // path below the resource root, bytes
    for (const std::string lang : kLanguages) {
        const std::string language = zlibCompressed(file(lang + "/language.txt"));
        files.emplace_back("ui/" + lang + "/language.dat", language);  // lineage A
        files.emplace_back("ui/" + lang + "/language.txt", language);  // lineage B
        files.emplace_back("ui/" + lang + "/nameslib.dat", zlibCompressed(file(lang + "/nameslib.txt")));
    }
    files.emplace_back(std::string(kTemplateFolder) + "zip_dirty.txt", zlibCompressed(file("zip_dirty.txt")));
    files.emplace_back(std::string(kTemplateFolder) + "proxy_dirty.txt", file("proxy_dirty.txt"));
    for (const Platform& p : platforms)
        for (const auto& [path, bytes] : files) site.publish("/" + p.id + "/" + LoginSite::kServerDir + path, bytes);
}

}  // namespace gameserver
