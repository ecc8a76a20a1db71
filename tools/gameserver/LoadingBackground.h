// The big loading screen's downloaded background "background.jpg" at every platform's resource
// root: a dusk landscape painted at 1000 x 600, the size the screen takes a downloaded picture at.
#pragma once
#include <string>
#include <vector>

#include "gameserver/ResourceSite.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

class LoadingBackground {
public:
    static constexpr int kWidth = 1000;
    static constexpr int kHeight = 600;
    static constexpr const char* kFile = "background.jpg";

    // A JPEG of the picture at any size (the screen refuses sizes outside 900..1000 x 500..600).
    static std::string jpeg(int width = kWidth, int height = kHeight);
    static std::string path(const Platform& platform);
    static void publish(ResourceSite& site, const std::vector<Platform>& platforms);
};

}  // namespace gameserver
