// Keeps the game's downloaded files in the runtime's local object store: an index store
// "quillon/files" of each file's key and version, one store per file, written one per frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flash/events/EventDispatcher.h"
#include "flash/utils/ByteArray.h"

namespace flash::xml {
class XML;
}

namespace com::jostrel::loader {

class LoaderSavingManager final : public flash::events::EventDispatcher {
    struct Token {};

public:
    using Bytes = std::shared_ptr<flash::utils::ByteArray>;

    inline static const std::u16string SO_OPEN = u"SharedObject.Flush.Open";
    inline static const std::u16string SO_FAILED = u"SharedObject.Flush.Failed";
    inline static const std::u16string SO_SUCCESS = u"SharedObject.Flush.Success";
    inline static const std::u16string INDEX_STORE = u"quillon/files";
    inline static const std::u16string STORE_PATH = u"/";
    inline static const std::u16string SLOT = u"data";
    inline static const std::u16string VERSION_ENTRY = u"version";
    // Every flush that may need room asks for this much at once.
    static constexpr int32_t FLUSH_SIZE = 20971520;
    // More waiting saves than this start the per-frame writing.
    static constexpr size_t SAVE_THRESHOLD = 200;

    explicit LoaderSavingManager(Token);
    ~LoaderSavingManager() override;

    // Once per run: caching off, no saves waiting, then the index read.
    static void setup();
    static void loadFilesInLocal(bool isOpen = false);
    // 1: the flush waits for consent; 2: it did not (caching on); 0: it failed.
    static int32_t checkCloseShardObject();
    static bool cacheAble();
    // False drops every waiting save but the oldest.
    static void setCacheAble(bool value);
    static std::shared_ptr<LoaderSavingManager> eventDispatcher();

    // A copy of the stored or queued bytes of the address saved under that md5, or none.
    static Bytes loadCachedFile(std::u16string_view path, std::u16string_view md5 = u"");
    // Queues a copy of the bytes unless the index already has the address.
    static void cacheFile(std::u16string_view path, const Bytes& data, std::u16string_view md5 = u"");
    static void saveFilesToLocal();
    static bool hasFileToSave();
    static bool checkIsCached(std::u16string_view path);
    // Forgets the address's index entry; its store stays.
    static void clearFiles(std::u16string_view filter);
    static void cleanTempSaveFile();

    // Index updates that the config brings.
    static bool parseUpdate(const std::shared_ptr<flash::xml::XML>& config);
    static void applyUpdate(int32_t fromv, int32_t tov, const std::vector<std::u16string>& updatelist);
    // Entries saved without a version (the marker or true) take the table's md5.
    static void updateVersionToMD5(const std::shared_ptr<flash::Object>& updatelist);

    // False switches reading and writing of files off (lineage A; always on in lineage B).
    static bool OPEN_SHARED();
    static void setOPEN_SHARED(bool value);
    // Off for the runtime's major version 21.
    static void checkOpen_shared(std::u16string_view verion);
    static bool isEnglish(const flash::Value& text);

    // The store key of an address: query cut, a plain "http://host/" removed, ":", ".", "/", "|" as
    // "-", then "." and a letter per dash for what it stood for ("ui/a.png" gives "ui-a-png.sd"), so
    // that different addresses of one host never share a key.
    static std::u16string keyOf(std::u16string_view path);
    // The update level the index has reached (-1 after a failed update).
    static int32_t updateLevel();
    static size_t waitingSaves();

private:
    struct State;
    static State& state();
    static bool switchedOff();
    // The key before its marks, as the index's update patterns read it.
    static std::u16string_view dashedPart(std::u16string_view key);
    static bool openIndexStore();
    static void flushWithConsent();
    static void putIndex(std::shared_ptr<flash::Object> index);
    static void removeEntry(const std::u16string& key);
    static void saveStep();
    static void stopSaving();
    static void onIndexStatus(const std::u16string& code);
    void dispatchType(const std::u16string& type);
};

}  // namespace com::jostrel::loader
