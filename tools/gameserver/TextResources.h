// The game's text files, published on every platform's resource server: per language (pt, tr,
// en) the language file under both names the editions ask for and the names library in the
// language's UI folder below the resource root that config.xml names, and the two word lists in
// the template folder that it names. The language file, the
// names library and the word-filter file go out zlib-compressed, as the loader unpacks them; the
// agent words go out as plain UTF-8.
#pragma once
#include <string>
#include <vector>

#include "gameserver/ResourceSite.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

class TextResources {
public:
    // Below a platform's game directory ("/<id>/s1/"), as its config's TEMPLATE_PATH names it.
    static constexpr const char* kTemplateFolder = "template/";
    // The platform's template folder, "/<id>/s1/template/".
    static std::string templateFolder(const Platform& p);

    // From the texts in the content folder; a test may publish other content over them.
    static void publish(ResourceSite& site, const std::vector<Platform>& platforms);
    // A text of the content folder by its name below "texts/" ("pt/nameslib.txt"); the variants
    // that tests publish over the usual ones are "variants/..." (names over 12 bytes, CR LF line
    // ends, empty files). Throws for a name the build does not hold.
    static const std::string& file(const std::string& name);
};

}  // namespace gameserver
