// The version tables of each platform's game directory, written at every request from the files
// it really serves below its resource root: "code_md5.dat" (the code modules, ".swf") and
// "res_md5.dat" (every other file), with the md5 and exact size of the bytes served, each XML in
// two zlib layers as lineage A reads them; and "resouececheck.sq", the version list and the check
// list of the files behind a check header, in one zlib layer as lineage B reads it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "gameserver/ResourceSite.h"
#include "gameserver/RouteTable.h"
#include "gameserver/ServerConfig.h"

namespace gameserver {

class VersionTables {
public:
    static constexpr const char* kCodeTable = "code_md5.dat";
    static constexpr const char* kResourceTable = "res_md5.dat";
    static constexpr const char* kCheckTable = "resouececheck.sq";

    enum class Table { Code, Resource, Check };

    VersionTables(std::vector<Platform> platforms, const ResourceSite& resources);
    void addRoutes(RouteTable& routes);

    // The table's XML document, before its zlib layers.
    std::string document(const Platform& p, Table table) const;
    // The table as it is served.
    std::string body(const Platform& p, Table table) const;
    // Request path of the platform's resource root, "/<id>/s1/res/".
    static std::string resourceRoot(const Platform& p);

private:
    std::vector<Platform> platforms_;
    const ResourceSite& resources_;
};

}  // namespace gameserver
