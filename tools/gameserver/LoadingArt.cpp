/*
 * Puts the loading screens' compiled-in art on a resource site. For each platform, the UI modules
 * go into one folder per language and the root modules go once beside them, with the bytes looked
 * up by file name in one shared map.
 */
#include "gameserver/LoadingArt.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "gameserver/VersionTables.h"

namespace gameserver {

namespace {

const char* const kLanguages[] = {"pt", "tr", "en"};
const char* const kUiModules[] = {"mainloading.swf", "mainloadingii.swf"};
const char* const kRootModules[] = {"18.png"};

}  // namespace

const std::string& LoadingArt::module(const std::string& file) {
    const auto& files = loadingArtFiles();
    const auto it = files.find(file);
    // Thrown in the middle of publish(), this leaves the files published before it in place.
    if (it == files.end()) throw std::logic_error("gameserver: loading art " + file + " is missing");
    return it->second;
}

void LoadingArt::publish(ResourceSite& site, const std::vector<Platform>& platforms) {
    for (const Platform& p : platforms) {
        // Below the resource root that the platform's config names, for every language and the platform's own.
        const std::string root = VersionTables::resourceRoot(p);
        std::vector<std::string> languages(std::begin(kLanguages), std::end(kLanguages));
        // A platform in "pt" gets three language folders, so 3 * 2 + 1 = 7 files; one in "de" gets
        // a fourth folder and 9 files.
        if (std::find(languages.begin(), languages.end(), p.language) == languages.end()) languages.push_back(p.language);
        for (const std::string& lang : languages)
            for (const std::string file : kUiModules) site.publish(root + "ui/" + lang + "/swf/" + file, module(file));
        for (const std::string file : kRootModules) site.publish(root + file, module(file));
    }
}

}  // namespace gameserver
