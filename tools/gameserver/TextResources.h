// The game's text files: per language (pt, tr, en) the language file under both names the
// editions ask for and the names library, below the resource root; the two word lists below the
// template root. The language file, the names library and the word-filter file go out
// zlib-compressed, as the loader unpacks them; the agent words go out as plain UTF-8.
#pragma once
#include <map>
#include <string>

#include "gameserver/RouteTable.h"

namespace gameserver {

class TextResources {
public:
    // What a config names as its resource root and template root (below the server's origin).
    static constexpr const char* kResourceRoot = "/resource/";
    static constexpr const char* kTemplateRoot = "/template/";

    TextResources();
    void addRoutes(RouteTable& routes) const;

private:
    std::map<std::string, std::string> files_;  // request path to bytes as sent
};

}  // namespace gameserver
