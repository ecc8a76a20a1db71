// The loading screens' art on every platform's resource server: the UI modules "mainloading" and
// "mainloadingii" in each language's UI folder ("ui/<lang>/swf/<name>.swf") and the frames module
// "18.png", below the resource root, as swfkit wrote them from src/standin/loading.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "gameserver/ResourceSite.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

// File name ("mainloading.swf", "18.png") to the movie's bytes, compiled in at build time.
const std::map<std::string, std::string>& loadingArtFiles();

class LoadingArt {
public:
    // A test may publish other content over them.
    static void publish(ResourceSite& site, const std::vector<Platform>& platforms);
    // The bytes of one module by file name; throws for one that the build did not write.
    static const std::string& module(const std::string& file);
};

}  // namespace gameserver
