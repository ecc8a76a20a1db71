#include "gameserver/TextResources.h"

#include <httplib.h>
#include <zlib.h>

#include <stdexcept>

#include "gameserver/ContentFiles.h"

namespace gameserver {

namespace {

const char* const kLanguages[] = {"pt", "tr", "en"};

std::string zlibCompressed(const std::string& bytes) {
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  bytes.size(), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("gameserver: cannot compress a text file");
    out.resize(size);
    return out;
}

const std::string& content(const std::string& name) {
    const auto& files = contentFiles();
    const auto it = files.find("texts/" + name);
    if (it == files.end()) throw std::logic_error("gameserver: content texts/" + name + " is missing");
    return it->second;
}

}  // namespace

TextResources::TextResources() {
    const std::string ui = std::string(kResourceRoot) + "ui/";
    for (const std::string lang : kLanguages) {
        const std::string language = zlibCompressed(content(lang + "/language.txt"));
        files_[ui + lang + "/language.dat"] = language;  // lineage A
        files_[ui + lang + "/language.txt"] = language;  // lineage B
        files_[ui + lang + "/nameslib.dat"] = zlibCompressed(content(lang + "/nameslib.txt"));
    }
    files_[std::string(kTemplateRoot) + "zip_dirty.txt"] = zlibCompressed(content("zip_dirty.txt"));
    files_[std::string(kTemplateRoot) + "proxy_dirty.txt"] = content("proxy_dirty.txt");
}

void TextResources::addRoutes(RouteTable& routes) const {
    for (const auto& [path, bytes] : files_) {
        routes.add("GET", path, [&bytes = bytes](const httplib::Request&, httplib::Response& res) {
            res.set_content(bytes, "application/octet-stream");
        });
    }
}

}  // namespace gameserver
