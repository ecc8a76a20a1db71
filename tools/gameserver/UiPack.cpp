/*
 * Packs the stored UI documents into one file per platform, in the form that the platform's
 * lineage reads. documents() collects the XML texts, records() writes them as a zlib-compressed
 * run of length-prefixed records, and zip() writes them as a ZIP archive in memory. The publish()
 * overloads choose the form and hand the bytes to the resource site.
 */
#include "gameserver/UiPack.h"

#include <zip.h>

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "gameserver/Content.h"
#include "gameserver/ContentFiles.h"
#include "gameserver/VersionTables.h"

namespace gameserver {
namespace {

constexpr std::string_view kFolder = "uipack/";
constexpr std::string_view kExtension = ".xml";

// Sends the highest byte first whatever the machine's own order: 300 becomes 00 00 01 2C.
void bigEndian32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

[[noreturn]] void zipFailed(const char* what) {
    throw std::runtime_error(std::string("gameserver: cannot write the UI pack: ") + what);
}

}  // namespace

std::vector<UiPack::Document> UiPack::documents() {
    std::vector<Document> out;
    for (const auto& [name, bytes] : contentFiles()) {
        if (!name.starts_with(kFolder) || !name.ends_with(kExtension)) continue;
        // Cuts off the 7 characters of the folder and the 4 of the extension: "uipack/a.xml"
        // leaves "a", and zip() puts the extension back.
        out.push_back({name.substr(kFolder.size(), name.size() - kFolder.size() - kExtension.size()), bytes});
    }
    return out;
}

std::string UiPack::records(const std::vector<Document>& documents) {
    std::string body;
    for (const auto& d : documents) {
        // The name's length is stored in one byte, and a value above 127 would turn negative when
        // read as a signed byte.
        if (d.name.size() > 127) throw std::invalid_argument("gameserver: a pack record's name is longer than 127 bytes");
        body.push_back(static_cast<char>(d.name.size()));
        body += d.name;
        // A document "ab" with 300 bytes of XML becomes 02, the two name bytes, 00 00 01 2C and
        // the XML, 307 bytes in all before compression.
        bigEndian32(body, static_cast<uint32_t>(d.xml.size()));
        body += d.xml;
    }
    return zlibCompressed(body);
}

std::string UiPack::zip(const std::vector<Document>& documents) {
    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFree> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) zipFailed("no buffer");
    zip_source_keep(buffer.get());  // the archive's close would free it otherwise
    // The new buffer is empty and thus no valid archive; ZIP_TRUNCATE starts a fresh one instead
    // of trying to read it.
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (!archive) zipFailed("no archive");
    for (const auto& d : documents) {
        // The zero leaves the XML's memory with the caller. libzip reads it only in zip_close(),
        // so the documents must stay unchanged until then.
        zip_source_t* entry = zip_source_buffer(archive, d.xml.data(), d.xml.size(), 0);
        if (!entry || zip_file_add(archive, (d.name + std::string(kExtension)).c_str(), entry, ZIP_FL_ENC_UTF_8) < 0) {
            // The archive takes over an entry's source only when the add succeeds, so a refused
            // one is freed here.
            if (entry) zip_source_free(entry);
            zip_discard(archive);
            zipFailed("an entry");
        }
    }
    if (zip_close(archive) < 0) {
        // A failed zip_close() leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        zipFailed("the close");
    }
    std::string out;
    // The finished archive now lies in the kept buffer, which has to be opened again for reading.
    if (zip_source_open(buffer.get()) < 0) zipFailed("the read");
    char chunk[8192];
    for (zip_int64_t n; (n = zip_source_read(buffer.get(), chunk, sizeof chunk)) > 0;) out.append(chunk, static_cast<size_t>(n));
    zip_source_close(buffer.get());
    return out;
}

std::string UiPack::path(const Platform& platform) {
    // The name is the same for both lineages and ends in .png, though the content is a ZIP archive
    // or a compressed record pack.
    return VersionTables::resourceRoot(platform) + "ui/" + platform.language + "/xml/xml.png";
}

std::string UiPack::publish(ResourceSite& site, const Platform& platform, const std::vector<Document>& documents) {
    if (platform.lineage == Lineage::B) return site.publishChecked(path(platform), zip(documents));
    return site.publish(path(platform), records(documents));
}

void UiPack::publish(ResourceSite& site, const std::vector<Platform>& platforms) {
    // Collected once, so that all platforms are built from the same documents.
    const auto docs = documents();
    for (const Platform& p : platforms) publish(site, p, docs);
}

}  // namespace gameserver
