/*
 * Publishes the game's texts to the resource site for each platform. publish() first loads and
 * compresses everything through file(), then hands the same bytes out under each platform's
 * resource root and template folder. A missing text therefore throws before anything has been
 * published.
 */
#include "gameserver/TextResources.h"

#include <stdexcept>
#include <string>

#include "gameserver/Content.h"
#include "gameserver/ContentFiles.h"
#include "gameserver/LoginSite.h"
#include "gameserver/VersionTables.h"

namespace gameserver {

namespace {

// Each language here needs its own language.txt and nameslib.txt below "texts/", or publish()
// throws.
const char* const kLanguages[] = {"pt", "tr", "en"};

}  // namespace

std::string TextResources::templateFolder(const Platform& p) {
    return "/" + p.id + "/" + LoginSite::kServerDir + kTemplateFolder;
}

const std::string& TextResources::file(const std::string& name) {
    const auto& files = contentFiles();
    const auto it = files.find("texts/" + name);
    // The names asked for are fixed in the program, so a missing one counts as a programming
    // error, not a runtime failure.
    if (it == files.end()) throw std::logic_error("gameserver: content texts/" + name + " is missing");
    return it->second;
}

void TextResources::publish(ResourceSite& site, const std::vector<Platform>& platforms) {
    std::vector<std::pair<std::string, std::string>> uiFiles;  // path below the resource root, bytes
    // The element type turns each C string into a std::string, which the concatenations below
    // need.
    for (const std::string lang : kLanguages) {
        const std::string language = zlibCompressed(file(lang + "/language.txt"));
        uiFiles.emplace_back("ui/" + lang + "/language.dat", language);  // lineage A
        uiFiles.emplace_back("ui/" + lang + "/language.txt", language);  // lineage B
        uiFiles.emplace_back("ui/" + lang + "/nameslib.dat", zlibCompressed(file(lang + "/nameslib.txt")));
    }
    // Only the first list is compressed; the second goes out as it is stored.
    const std::pair<std::string, std::string> wordLists[] = {{"zip_dirty.txt", zlibCompressed(file("zip_dirty.txt"))},
                                                             {"proxy_dirty.txt", file("proxy_dirty.txt")}};
    for (const Platform& p : platforms) {
        // The prefix differs by platform but the bytes do not, so the compression above runs once
        // per text, however many platforms there are.
        for (const auto& [path, bytes] : uiFiles) site.publish(VersionTables::resourceRoot(p) + path, bytes);
        for (const auto& [name, bytes] : wordLists) site.publish(templateFolder(p) + name, bytes);
    }
}

}  // namespace gameserver
