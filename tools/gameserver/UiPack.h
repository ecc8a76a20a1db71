// The UI configuration pack "xml.png" of each language's UI folder: the client's style documents
// (content/uipack), in lineage A as one zlib stream of records (a signed name length, the name, a
// big-endian document length, the document), in lineage B as a ZIP archive of one entry per
// document behind the check header that the version list names.
#pragma once
#include <string>
#include <vector>

#include "gameserver/ResourceSite.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

class UiPack {
public:
    struct Document {
        std::string name;  // the record's or entry's name
        std::string xml;   // UTF-8
    };

    // The documents of content/uipack, by file name; each root's "name" is the file's name.
    static std::vector<Document> documents();
    // A record holds at most 127 name bytes: std::invalid_argument for a longer name.
    static std::string records(const std::vector<Document>& documents);
    static std::string zip(const std::vector<Document>& documents);

    // Request path of the platform's pack.
    static std::string path(const Platform& platform);
    // The pack in the platform's lineage form at its path; gives the md5 that the version list
    // names for it.
    static std::string publish(ResourceSite& site, const Platform& platform, const std::vector<Document>& documents);
    static void publish(ResourceSite& site, const std::vector<Platform>& platforms);
};

}  // namespace gameserver
