#include "gameserver/LoadingArt.h"

#include <stdexcept>

#include "gameserver/LoginSite.h"

namespace gameserver {

namespace {

const char* const kLanguages[] = {"pt", "tr", "en"};
const char* const kUiModules[] = {"mainloading.swf", "mainloadingii.swf"};
const char* const kRootModules[] = {"18.png"};

}  // namespace

const std::string& LoadingArt::module(const std::string& file) {
    const auto& files = loadingArtFiles();
    const auto it = files.find(file);
    if (it == files.end()) throw std::logic_error("gameserver: loading art " + file + " is missing");
    return it->second;
}

void LoadingArt::publish(ResourceSite& site, const std::vector<Platform>& platforms) {
    for (const Platform& p : platforms) {
        const std::string root = "/" + p.id + "/" + LoginSite::kServerDir;
        for (const std::string lang : kLanguages)
            for (const std::string file : kUiModules) site.publish(root + "ui/" + lang + "/swf/" + file, module(file));
        for (const std::string file : kRootModules) site.publish(root + file, module(file));
    }
}

}  // namespace gameserver
