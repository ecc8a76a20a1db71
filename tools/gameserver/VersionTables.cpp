/*
 * Builds XML lists of the files below a platform's resource root and serves them compressed.
 * addRoutes registers one GET path per platform and table. A request to one runs body, which
 * compresses what document reads from the ResourceSite at that moment, so no list is kept between
 * requests.
 */
#include "gameserver/VersionTables.h"

#include <httplib.h>

#include "gameserver/ConfigTemplate.h"
#include "gameserver/Content.h"
#include "gameserver/LoginSite.h"

namespace gameserver {
namespace {

bool isCode(std::string_view path) {
    return path.ends_with(".swf");
}

std::string item(std::string_view name, std::string_view md5, const std::string& more) {
    return "    <Item name=\"" + xmlAttribute(name) + "\" md5=\"" + std::string(md5) + "\"" + more + "/>\n";
}

}  // namespace

// The site is held by reference and must outlive this object.
VersionTables::VersionTables(std::vector<Platform> platforms, const ResourceSite& resources)
    : platforms_(std::move(platforms)), resources_(resources) {}

std::string VersionTables::resourceRoot(const Platform& p) {
    return "/" + p.id + "/" + LoginSite::kServerDir + ConfigTemplate::kResourceFolder;
}

std::string VersionTables::document(const Platform& p, Table table) const {
    const std::string root = resourceRoot(p);
    std::string versions;
    std::string checks;
    for (const auto& file : resources_.filesUnder(root)) {
        // The root is cut off, so "/<id>/s1/res/ui/a.swf" is listed as "ui/a.swf".
        const std::string name = file.path.substr(root.size());
        if (table == Table::Check) {
            versions += item(name, file.md5, "");
            // A file without a check md5 appears in the version list alone.
            if (!file.checkMd5.empty()) checks += item(name, file.checkMd5, "");
        } else if (isCode(file.path) == (table == Table::Code)) {
            versions += item(name, file.md5, " size=\"" + std::to_string(file.size) + "\"");
        }
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<files>\n  <version>\n" + versions + "  </version>\n";
    if (table == Table::Check) out += "  <check>\n" + checks + "  </check>\n";
    return out + "</files>\n";
}

std::string VersionTables::body(const Platform& p, Table table) const {
    const std::string once = zlibCompressed(document(p, table));
    // The check table gets one zlib layer, the other two get a second around it.
    return table == Table::Check ? once : zlibCompressed(once);
}

void VersionTables::addRoutes(RouteTable& routes) {
    const std::pair<const char*, Table> tables[] = {
        {kCodeTable, Table::Code}, {kResourceTable, Table::Resource}, {kCheckTable, Table::Check}};
    for (const Platform& p : platforms_)
        for (const auto& entry : tables) {
            const Table table = entry.second;
            // The handler keeps this and a reference into platforms_, so the object must stay in
            // place while the routes are in use.
            routes.add("GET", "/" + p.id + "/" + LoginSite::kServerDir + entry.first,
                       [this, &p, table](const auto&, auto& res) {
                           res.set_content(body(p, table), "application/octet-stream");
                       });
        }
}

}  // namespace gameserver
