// Lineage A's version tables: the code table and then the resource table, each an XML document in
// two zlib layers, entered into the md5 table as md5 and size per resource; the large resource
// table is entered in batches over several frames so that the loading view keeps moving.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "edition/ResetRegistry.h"
#include "flash/core/Function.h"
#include "flash/core/Value.h"
#include "flash/display/Shape.h"
#include "flash/xml/XML.h"

namespace flash::events {
class Event;
}

class Md5Versions : public flash::Object {
public:
    static constexpr int32_t BATCH_SIZE = 100;         // entries per batch
    static constexpr int32_t MAX_BATCHES = 100;        // batches per frame
    static constexpr double MAX_TIME_MS = 40;          // a frame's work ends at the first batch past this

    // complete: no arguments, once both tables are entered; progress: each progress report of both
    // downloads (the request record).
    explicit Md5Versions(std::shared_ptr<flash::Function> complete, std::shared_ptr<flash::Function> progress = nullptr);
    ~Md5Versions() override;

    // The Items of a table's version lists, in document order: none for no content, a body that
    // is not two zlib layers or not XML.
    static std::vector<std::shared_ptr<flash::xml::XML>> versionItems(const flash::Value& content);
    // The md5 table key of an Item: the resource root, then its name with "/" between folders.
    static std::u16string keyOf(const flash::xml::XML& item);

    // The millisecond clock of the time budget; tests give their own (none: the runtime's).
    static void setClock(std::function<double()> clock);

protected:
    void initialize() override;

private:
    void request(const std::u16string& file, void (Md5Versions::*done)(const flash::Value&));
    void onCodeTable(const flash::Value& content);
    void onResourceTable(const flash::Value& content);
    void onFrame(flash::events::Event& event);
    void finish();
    void stop();

    std::shared_ptr<flash::Function> _md5Complete;
    std::shared_ptr<flash::Function> _md5Progress;
    std::vector<std::shared_ptr<flash::xml::XML>> _versionXml;
    size_t _versionLen = 0;
    size_t _currCount = 0;
    std::shared_ptr<flash::display::Shape> frames_;  // drives the slicing
    std::shared_ptr<Md5Versions> self_;              // alive until complete
    edition::ResetRegistry::Entry reset_;
};
