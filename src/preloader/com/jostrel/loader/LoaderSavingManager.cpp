/*
 * Keeps downloaded files in local shared objects between runs. One index store maps a key made
 * from the path to the md5 the file was saved under, and the bytes lie in a separate store named
 * by that key. A lookup is answered from the queue of waiting saves or from the file's store,
 * while a new download joins the queue and a frame listener writes one file a frame. The static
 * methods share one State per preloader. The index has to be loaded by setup or loadFilesInLocal
 * before stored files can be found, and queueing and saving wait for cacheAble. Update steps drop
 * matching entries or empty the whole index.
 */
#include "com/jostrel/loader/LoaderSavingManager.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <typeinfo>

#include "com/jostrel/ui/ComponentSetting.h"
#include "com/jostrel/utils/StringUtils.h"
#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Array.h"
#include "flash/core/CaseMapping.h"
#include "flash/core/Error.h"
#include "flash/core/RegExp.h"
#include "flash/core/Registration.h"
#include "flash/core/Trace.h"
#include "flash/events/NetStatusEvent.h"
#include "flash/net/SharedObject.h"
#include "flash/net/SharedObjectFlushStatus.h"
#include "flash/utils/Dictionary.h"
#include "flash/xml/XML.h"
#include "flash/xml/XMLList.h"

namespace com::jostrel::loader {

using flash::Value;
using flash::net::SharedObject;

namespace {

const char16_t* const kClassName = u"com.jostrel.loader.LoaderSavingManager";
// Stands for the first "*" of an update pattern: a run of letters, digits and "_".
const char16_t* const kWildcard = u"\\w+";

// One file waiting to be written. The key names both its index entry and its own store, and the
// md5 becomes the entry's value once the bytes are flushed.
struct Save {
    std::u16string key;
    std::u16string md5;
    LoaderSavingManager::Bytes bytes;  // the store's own copy
};

// Compares the exact dynamic type, so a subclass instance such as a ByteArray or Dictionary found
// in the index slot is refused as well as a primitive. The dereference matters: typeid of the
// pointer would give the pointer's type.
bool isPlainObject(const Value& v) {
    const auto o = v.isObject() ? v.toObject() : nullptr;
    if (!o) return false;
    const flash::Object& object = *o;
    return typeid(object) == typeid(flash::Object);
}

// A saved file's version: a non-empty md5 or the marker, or true. Anything else (the empty text,
// a damaged value) counts as no entry.
bool isEntry(const Value* v) {
    if (!v) return false;
    if (v->isString()) return !v->asString().empty();
    return v->isBoolean() && v->asBoolean();
}

void traceChange(const std::u16string& line) {
    if (edition::loader().storeTracesChanges) flash::trace(line);
}

// Used both when a file is queued and when one is handed out, so a caller that edits its array
// changes neither the queued bytes nor the stored ones.
LoaderSavingManager::Bytes copyOf(const flash::utils::ByteArray& bytes) {
    return flash::utils::ByteArray::fromBytes(bytes.view());
}

}  // namespace

// Everything that must start afresh with a new preloader. It is reached through state(), which
// makes it on first use.
struct LoaderSavingManager::State {
    // The index store can outlive a run (the runtime hands it to whoever still holds it): leave no
    // listener on it.
    ~State() {
        // The destructor body runs before the members are destroyed, so indexStore is still valid
        // here. A handle of 0 means that no listener was added.
        if (indexStore && statusListener)
            indexStore->removeEventListener(flash::events::NetStatusEvent::NET_STATUS, statusListener);
    }

    // This is the same map that lies in the index store's slot once that store is open, so an edit
    // here needs only a flush to be kept.
    std::shared_ptr<flash::Object> index;  // none in lineage B until setup
    std::shared_ptr<SharedObject> indexStore;
    flash::events::EventDispatcher::ListenerHandle statusListener = 0;
    // Written from the front, one a frame. The front entry may already have lost its index entry
    // while it waits for a pending flush.
    std::deque<Save> saves;
    // Whether files may be queued and saved. Lookups do not ask for it.
    bool cacheAble = false;
    // Set by index changes as well as by queued files, so it can be true while saves is empty; the
    // save loop then just flushes the index.
    bool changed = false;
    // True while the frame listener is attached, which keeps saveFilesToLocal from adding a second
    // one.
    bool saving = false;
    bool setUp = false;
    // The version step the index has reached: 0 when the store names none, -1 after an update that
    // failed.
    int32_t updateLevel = 0;
    // Becomes 1 after the first refusal, which is answered by asking again; a further refusal
    // while it is 1 is reported to listeners.
    int32_t refusals = 0;
    bool openShared = true;
    std::shared_ptr<LoaderSavingManager> dispatcher;
    flash::events::EventDispatcher::ListenerHandle frameListener = 0;
};

namespace {
// A new preloader starts from a fresh state; listeners of an earlier one find theirs gone.
edition::PreloaderStatic<std::shared_ptr<void>> holder;
}  // namespace

LoaderSavingManager::LoaderSavingManager(Token) {}

LoaderSavingManager::~LoaderSavingManager() = default;

LoaderSavingManager::State& LoaderSavingManager::state() {
    // The holder is typed void, yet dropping it still runs ~State, because the shared pointer
    // keeps the deleter it got from make_shared<State>. The cast back is valid since nothing but a
    // State is stored in it.
    if (!*holder) {
        auto s = std::make_shared<State>();
        if (edition::loader().storeIndexBeforeSetup) s->index = flash::newObject();
        holder = std::static_pointer_cast<void>(s);
    }
    return *static_cast<State*>(holder->get());
}

std::shared_ptr<LoaderSavingManager> LoaderSavingManager::eventDispatcher() {
    State& s = state();
    if (!s.dispatcher) s.dispatcher = flash::create<LoaderSavingManager>(Token{});
    return s.dispatcher;
}

void LoaderSavingManager::dispatchType(const std::u16string& type) {
    flash::events::Event event(type);
    dispatchEvent(event);
}

bool LoaderSavingManager::switchedOff() {
    // In an edition without the switch openShared is ignored, so the store is never switched off
    // there.
    return edition::loader().storeHasOpenShared && !state().openShared;
}

bool LoaderSavingManager::OPEN_SHARED() {
    return state().openShared;
}

void LoaderSavingManager::setOPEN_SHARED(bool value) {
    state().openShared = value;
}

// ---- keys

std::u16string LoaderSavingManager::keyOf(std::u16string_view path) {
    // Drops the query first, so the same file asked for with another version value gets the same
    // key: "res/a-b.png?v=3" becomes "res-a-b-png.shd", while "res/a/b.png" becomes
    // "res-a-b-png.ssd".
    std::u16string key(path.substr(0, path.find(u'?')));
    // The first "http://" with a host (and port) of letters, digits, "_", ".", ":" and "|", and its "/".
    const auto hostChar = [](char16_t c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
               c == u'.' || c == u':' || c == u'|';
    };
    for (size_t i = 0; i + 7 <= key.size(); ++i) {
        if (!flash::equalsIgnoringAsciiCase(std::u16string_view(key).substr(i, 7), u"http://")) continue;
        size_t end = i + 7;
        while (end < key.size() && hostChar(key[end])) ++end;
        if (end > i + 7 && end < key.size() && key[end] == u'/') {
            key.erase(i, end + 1 - i);
            break;
        }
    }
    // Every ":", ".", "/" and "|" becomes "-". Dashes alone would give "res/a-b.png" and
    // "res/a/b.png" one key, so after a "." each dash names what it stands for; a key without
    // that "." (an older one) is never made, so its entry reads as a miss.
    std::u16string marks;
    for (char16_t& c : key) {
        switch (c) {
            case u'-': marks += u'h'; break;
            case u':': marks += u'c'; break;
            case u'.': marks += u'd'; break;
            case u'/': marks += u's'; break;
            case u'|': marks += u'p'; break;
            // This continue belongs to the for loop: it skips the assignment below, so other
            // characters stay as they are and add no mark.
            default: continue;
        }
        c = u'-';
    }
    return key + u'.' + marks;
}

std::u16string_view LoaderSavingManager::dashedPart(std::u16string_view key) {
    // keyOf has turned every "." of the path into a dash, so the first "." is the separator before
    // the marks. A key without one is returned whole.
    return key.substr(0, key.find(u'.'));
}

// ---- the index store

bool LoaderSavingManager::openIndexStore() {
    State& s = state();
    if (s.indexStore) return true;
    s.indexStore = SharedObject::getLocal(INDEX_STORE, Value(STORE_PATH));
    // The listener holds a weak pointer, so it does not keep the State alive. Without the check a
    // late status event would reach onIndexStatus, whose call to state() would act on a newer
    // preloader's State or create one.
    std::weak_ptr<void> alive = *holder;
    s.statusListener =
        s.indexStore->addEventListener(flash::events::NetStatusEvent::NET_STATUS, [alive](flash::events::Event& e) {
            if (alive.expired()) return;
            if (auto* status = dynamic_cast<flash::events::NetStatusEvent*>(&e)) onIndexStatus(status->code());
        });
    return true;
}

void LoaderSavingManager::putIndex(std::shared_ptr<flash::Object> index) {
    State& s = state();
    s.index = std::move(index);
    // While the store is not open the map lives in the State alone, and loadFilesInLocal later
    // replaces it with the stored map or a new one.
    if (s.indexStore) s.indexStore->data()->setProperty(SLOT, Value(s.index));
}

void LoaderSavingManager::setup() {
    State& s = state();
    if (s.setUp) return;
    // Set before loading, so setup does not try again when the runtime refuses the store.
    // loadFilesInLocal can still be called directly for another attempt.
    s.setUp = true;
    s.cacheAble = false;
    s.saves.clear();
    loadFilesInLocal(false);
}

void LoaderSavingManager::loadFilesInLocal(bool isOpen) {
    State& s = state();
    try {
        openIndexStore();
    } catch (const flash::Error&) {
        return;  // the runtime refuses the store: nothing is found or queued
    }
    const Value stored = s.indexStore->data()->getProperty(SLOT);
    if (isPlainObject(stored)) {
        s.index = stored.toObject();
        // The level sits in the same map as the file entries, so replacing the map also drops the
        // stored level.
        const Value* level = s.index->findDynamic(VERSION_ENTRY);
        s.updateLevel = level ? level->toInt32() : 0;
        s.cacheAble = true;
    } else {
        // No index, or one that is not a map (a damaged store): a new empty one. The runtime keeps
        // only what is flushed, so it is written at once for the next run to find; not while the
        // switch keeps the store shut.
        putIndex(flash::newObject());
        // With a new index nothing is queued until the runtime grants the space, through
        // flushWithConsent, checkCloseShardObject or a success status, or until setCacheAble turns
        // it on.
        s.cacheAble = false;
        if (!switchedOff()) {
            try {
                s.indexStore->flush();
            } catch (const flash::Error&) {
            }
        }
    }
    if (isOpen) flushWithConsent();
}

void LoaderSavingManager::flushWithConsent() {
    if (switchedOff()) return;
    State& s = state();
    try {
        // Passing FLUSH_SIZE asks the runtime for that much space, which may need the user's
        // consent. PENDING means the answer comes later as a status event, handled by
        // onIndexStatus; any other result counts as granted at once.
        if (s.indexStore->flush(FLUSH_SIZE) == flash::net::SharedObjectFlushStatus::PENDING)
            eventDispatcher()->dispatchType(SO_OPEN);
        else
            s.cacheAble = true;
    } catch (const flash::Error&) {
    }
}

int32_t LoaderSavingManager::checkCloseShardObject() {
    State& s = state();
    // Returns 1 when the user still has to answer, 2 when the space is granted and 0 when the
    // runtime throws. Unlike flushWithConsent it does not look at the switch, and it tells
    // listeners of a failure.
    try {
        openIndexStore();
        if (s.indexStore->flush(FLUSH_SIZE) == flash::net::SharedObjectFlushStatus::PENDING) {
            eventDispatcher()->dispatchType(SO_OPEN);
            return 1;
        }
        s.cacheAble = true;
        return 2;
    } catch (const flash::Error&) {
        eventDispatcher()->dispatchType(SO_FAILED);
        return 0;
    }
}

void LoaderSavingManager::onIndexStatus(const std::u16string& code) {
    State& s = state();
    if (code == SO_FAILED) {
        // The first refusal only repeats the request and sends no event. A second one in a row
        // turns saving off and dispatches SO_FAILED.
        if (s.refusals == 0) {
            try {
                if (s.indexStore) s.indexStore->flush(FLUSH_SIZE);
            } catch (const flash::Error&) {
            }
            s.refusals = 1;
            return;
        }
        s.cacheAble = false;
        eventDispatcher()->dispatchType(SO_FAILED);
        return;
    }
    if (code == SO_SUCCESS) {
        s.cacheAble = true;
        eventDispatcher()->dispatchType(SO_SUCCESS);
    }
    // Reached for every code except a refusal, so only refusals that follow each other directly
    // count together.
    s.refusals = 0;
}

bool LoaderSavingManager::cacheAble() {
    return state().cacheAble;
}

void LoaderSavingManager::setCacheAble(bool value) {
    State& s = state();
    s.cacheAble = value;
    if (value) return;
    // The front save is kept, since a running loop may already have removed its index entry and be
    // waiting to write it. Later ones are dropped: with A, B and C queued, only A remains.
    if (s.saves.size() > 1) s.saves.erase(s.saves.begin() + 1, s.saves.end());
    s.changed = false;
}

// ---- files

void LoaderSavingManager::removeEntry(const std::u16string& key) {
    State& s = state();
    if (s.index) s.index->deleteProperty(key);
}

LoaderSavingManager::Bytes LoaderSavingManager::loadCachedFile(std::u16string_view path, std::u16string_view md5) {
    State& s = state();
    if (switchedOff() || !s.index) return nullptr;
    const std::u16string key = keyOf(path);
    // The queue is searched before the index because a file that is still waiting usually has no
    // entry yet. A queued copy is returned without comparing its md5.
    for (const Save& save : s.saves)
        if (save.key == key) return copyOf(*save.bytes);
    Bytes found;
    const Value* entry = s.index->findDynamic(key);
    // Only a text entry equal to the wanted md5 leads to the file's store. An entry of true is a
    // miss here until updateVersionToMD5 has given it an md5.
    if (entry && entry->isString() && !entry->asString().empty() && entry->asString() == md5) {
        // A store that cannot be opened or holds no bytes (a damaged file) counts as no file.
        try {
            if (auto bytes = SharedObject::getLocal(key, Value(STORE_PATH))->data()->getProperty(SLOT).as<flash::utils::ByteArray>())
                found = copyOf(*bytes);
        } catch (const flash::Error&) {
        }
    }
    if (found && found->length() > 0) return found;
    if (entry) traceChange(u"remove cached file: " + key);
    // Removing the entry after a miss lets cacheFile take the fresh download, as it skips files
    // that have an entry. The old bytes stay in their store until that key is saved again.
    removeEntry(key);
    return nullptr;
}

void LoaderSavingManager::cacheFile(std::u16string_view path, const Bytes& data, std::u16string_view md5) {
    State& s = state();
    if (switchedOff() || !s.cacheAble || !data || data->length() == 0) return;
    const std::u16string key = keyOf(path);
    // A file with an entry is not queued again, even when the md5 differs. loadCachedFile drops
    // the outdated entry first, so a changed file gets through after its lookup has missed.
    if (s.index && isEntry(s.index->findDynamic(key))) return;
    s.saves.push_back({key, std::u16string(md5), copyOf(*data)});
    s.changed = true;
    traceChange(u"queue file to save: " + key);
    // The loop starts by itself once more than SAVE_THRESHOLD files wait; a smaller queue waits
    // for someone to call saveFilesToLocal.
    if (s.saves.size() > SAVE_THRESHOLD) saveFilesToLocal();
}

bool LoaderSavingManager::checkIsCached(std::u16string_view path) {
    State& s = state();
    // Answers from the index and the queue alone. The file's store is not opened and no md5 is
    // compared, so loadCachedFile can still miss after a true here.
    const std::u16string key = keyOf(path);
    if (s.index && isEntry(s.index->findDynamic(key))) return true;
    for (const Save& save : s.saves)
        if (save.key == key) return true;
    return false;
}

void LoaderSavingManager::clearFiles(std::u16string_view filter) {
    const std::u16string key = keyOf(filter);
    removeEntry(key);
    // A copy still waiting to be written would be offered again and written back later.
    auto& saves = state().saves;
    saves.erase(std::remove_if(saves.begin(), saves.end(), [&key](const Save& save) { return save.key == key; }), saves.end());
}

void LoaderSavingManager::cleanTempSaveFile() {
    State& s = state();
    if (!s.indexStore) return;
    // Only the index is emptied. The files' own stores stay on disk, but without entries they are
    // no longer found.
    putIndex(flash::newObject());
    try {
        s.indexStore->flush();
    } catch (const flash::Error&) {
    }
    s.changed = true;
}

bool LoaderSavingManager::hasFileToSave() {
    const State& s = state();
    return s.cacheAble && s.changed;
}

size_t LoaderSavingManager::waitingSaves() {
    return state().saves.size();
}

// ---- the per-frame save loop

void LoaderSavingManager::saveFilesToLocal() {
    State& s = state();
    if (switchedOff() || !s.index || !s.changed || !s.cacheAble || s.saving) return;
    s.saving = true;
    // As with the status listener, the weak pointer stops a frame event from running saveStep on a
    // later preloader's State.
    std::weak_ptr<void> alive = *holder;
    s.frameListener = eventDispatcher()->addEventListener(flash::events::Event::ENTER_FRAME, [alive](flash::events::Event&) {
        if (!alive.expired()) saveStep();
    });
}

void LoaderSavingManager::stopSaving() {
    State& s = state();
    if (s.frameListener && s.dispatcher)
        s.dispatcher->removeEventListener(flash::events::Event::ENTER_FRAME, s.frameListener);
    s.frameListener = 0;
    s.saving = false;
}

void LoaderSavingManager::saveStep() {
    State& s = state();
    try {
        if (!s.indexStore) openIndexStore();
        // A file saved again loses its entry before its store is rewritten, so a write cut short
        // never leaves an entry naming a version that the store no longer holds.
        if (!s.saves.empty()) removeEntry(s.saves.front().key);
        // Flushing the index first makes the entry's removal last before the file is touched. On
        // PENDING the save stays at the front and the listener stays attached, so the next frame
        // tries again.
        if (s.indexStore->flush(FLUSH_SIZE) == flash::net::SharedObjectFlushStatus::PENDING) return;
        if (!s.saves.empty()) {
            const Save save = std::move(s.saves.front());
            s.saves.pop_front();
            auto file = SharedObject::getLocal(save.key, Value(STORE_PATH));
            file->data()->setProperty(SLOT, Value(save.bytes));
            // The bytes are flushed before the entry is set and the index flushed, so a stored
            // entry always follows its file. The other order could leave an entry for bytes that
            // were never written.
            file->flush();
            if (s.index) s.index->setDynamic(save.key, Value(save.md5));
            s.indexStore->flush();
            traceChange(u"save file: " + save.key);
        }
        // Checked in the same step as the write: with two files queued, the second frame writes
        // the last one and also ends the loop. With none queued, one frame flushes the index and
        // ends it.
        if (s.saves.empty()) {
            stopSaving();
            s.changed = false;
        }
    } catch (const flash::Error&) {
        // The save being written is lost; the others wait for the next saveFilesToLocal.
        stopSaving();
    }
}

// ---- updates

bool LoaderSavingManager::parseUpdate(const std::shared_ptr<flash::xml::XML>& config) {
    // Applies the version steps in document order, each moving updateLevel on for the next. If one
    // throws, the level becomes -1 and an open index is emptied, so files are fetched anew rather
    // than kept with unknown versions.
    State& s = state();
    try {
        if (!config) throw flash::errors::nullReference();
        const auto versions = config->descendants(u"version");
        for (const auto& version : *versions) {
            std::vector<std::u16string> files;
            const auto fileElements = version->descendants(u"file");
            for (const auto& file : *fileElements) files.push_back(file->attribute(u"value"));
            applyUpdate(Value(version->attribute(u"from")).toInt32(), Value(version->attribute(u"to")).toInt32(), files);
        }
    } catch (const std::exception&) {
        s.updateLevel = -1;
        if (s.indexStore) putIndex(flash::newObject());
        s.changed = true;
    }
    saveFilesToLocal();
    return s.changed;
}

void LoaderSavingManager::applyUpdate(int32_t fromv, int32_t tov, const std::vector<std::u16string>& updatelist) {
    State& s = state();
    // Steps that do not go forward, or that the index has already passed, are ignored. At level 8
    // a step from 7 to 8 does nothing.
    if (tov <= fromv || s.updateLevel >= tov) return;
    if (!s.index) throw flash::errors::nullReference();
    // The index is older than the step's start, so the changes between are unknown and no entry
    // can be kept. At level 5 a step from 7 to 8 empties it; at level 7 the same step removes only
    // the matching files.
    if (s.updateLevel < fromv) {
        putIndex(flash::newObject());
    } else {
        std::vector<std::unique_ptr<flash::RegExp>> patterns;
        for (const auto& text : updatelist) {
            std::u16string pattern(dashedPart(keyOf(text)));
            if (const size_t star = pattern.find(u'*'); star != std::u16string::npos) pattern.replace(star, 1, kWildcard);
            // The patterns come from the server: one that does not compile skips its entry only.
            try {
                patterns.push_back(std::make_unique<flash::RegExp>(pattern));
            } catch (const flash::Error&) {
            }
        }
        // Keys are collected first and removed afterwards, because removing them inside the loop
        // would change the map being walked.
        std::vector<std::u16string> doomed;
        for (const auto& [key, value] : s.index->dynamicProperties()) {
            for (auto& pattern : patterns) {
                if (!pattern) continue;
                try {
                    if (pattern->search(dashedPart(key)) < 0) continue;
                } catch (const flash::Error&) {
                    pattern.reset();  // beyond the match limit on a key: no further use
                    continue;
                }
                doomed.push_back(key);
                break;
            }
        }
        for (const auto& key : doomed) {
            removeEntry(key);
            traceChange(u"update removes cached file: " + key);
        }
    }
    s.updateLevel = tov;
    // Written after the removals and into the current map, so the level is present even when the
    // map was replaced above or a pattern matched this entry.
    s.index->setDynamic(VERSION_ENTRY, Value(tov));
    s.changed = true;
}

void LoaderSavingManager::updateVersionToMD5(const std::shared_ptr<flash::Object>& updatelist) {
    State& s = state();
    if (!updatelist || !s.index) return;
    // Both kinds of table are brought into one list of address and md5, as a Dictionary keeps its
    // pairs under keys that may be of any type while a plain object has them as dynamic
    // properties.
    std::vector<std::pair<std::u16string, Value>> pairs;
    if (auto table = std::dynamic_pointer_cast<flash::utils::Dictionary>(updatelist)) {
        for (const Value& address : table->keys()) pairs.emplace_back(address.toString(), table->get(address));
    } else {
        pairs.assign(updatelist->dynamicProperties().begin(), updatelist->dynamicProperties().end());
    }
    for (const auto& [address, md5] : pairs) {
        const std::u16string key = keyOf(address);
        if (key.empty()) continue;
        const Value* entry = s.index->findDynamic(key);
        if (!entry) continue;
        // Only entries without a real version take the table's md5. An entry of true becomes
        // "ab12" if the table says so, while an entry "cd34" is left alone and loadCachedFile
        // later treats it as a miss.
        const bool unversioned = (entry->isBoolean() && entry->asBoolean()) ||
                                 (entry->isString() && entry->asString() == ui::ComponentSetting::NO_MD5);
        if (!unversioned || entry->strictEquals(md5)) continue;
        s.index->setDynamic(key, md5);
        s.changed = true;
    }
}

int32_t LoaderSavingManager::updateLevel() {
    return state().updateLevel;
}

// ---- the runtime-version switch

void LoaderSavingManager::checkOpen_shared(std::u16string_view verion) {
    // Skips the leading platform letters and reads the number before the first comma: "WIN 21,0,0"
    // gives 21 and shuts the store, "WIN 11,2" gives 11 and opens it. Text made of letters alone
    // is read whole, gives 0 and opens it.
    size_t at = 0;
    while (at < verion.size() && ((verion[at] >= u'A' && verion[at] <= u'Z') || (verion[at] >= u'a' && verion[at] <= u'z')))
        ++at;
    const std::u16string rest = utils::StringUtils::trimLeft(verion.substr(at == verion.size() ? 0 : at));
    const std::u16string first = rest.substr(0, rest.find(u','));
    setOPEN_SHARED(Value(first).toInt32() != 21);
}

bool LoaderSavingManager::isEnglish(const Value& text) {
    // Null, empty and blank text give false. Spaces around the text are ignored, but one inside
    // it, a digit or any other character makes the answer false: " ab " is true, "a b" is not.
    if (text.isNullish()) return false;
    const std::u16string t = utils::StringUtils::trim(text.toString());
    if (t.empty()) return false;
    for (char16_t c : t)
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    return true;
}

// ---- registration

namespace {

using M = LoaderSavingManager;

void requireOpenShared(std::u16string_view name) {
    edition::requireMember(edition::loader().storeHasOpenShared, kClassName, name);
}

void requireVersionSwitch(std::u16string_view name) {
    edition::requireMember(edition::loader().storeHasCheckOpenShared, kClassName, name);
}

std::u16string textAt(std::span<const Value> a, size_t i) {
    // A missing or null argument becomes the empty text, so a script that leaves out the md5 does
    // not pass the word "null" as one.
    return i < a.size() && !a[i].isNullish() ? a[i].toString() : std::u16string();
}

// Lineage B's lookups take an unused Boolean before the md5.
size_t md5Index(size_t plain) {
    return edition::loader().storeHasCacheInMemFlag ? plain + 1 : plain;
}

Value trimmed(std::span<const Value> a, std::u16string (*cut)(std::u16string_view), std::u16string_view name) {
    // The edition is asked before the argument is looked at, so a call with null is checked for
    // the member too. After that, null or no argument gives null back, not an empty text.
    requireVersionSwitch(name);
    if (a.empty() || a[0].isNullish()) return Value(flash::null);
    return Value(cut(a[0].toString()));
}

// Built during static initialisation, so the members that only some editions have are registered
// for all of them and ask for their edition inside each call.
const auto registration =
    flash::Registration<M>(kClassName, u"flash.events.EventDispatcher", "preloader")
        .noConstructor()
        .staticField(u"SO_OPEN", &M::SO_OPEN)
        .staticField(u"SO_FAILED", &M::SO_FAILED)
        .staticField(u"SO_SUCCESS", &M::SO_SUCCESS)
        .staticMethod(u"setup", &M::setup)
        .staticMethod(u"loadFilesInLocal", &M::loadFilesInLocal, false)
        .staticMethod(u"checkCloseShardObject", &M::checkCloseShardObject)
        .staticAccessor(u"cacheAble", &M::cacheAble, &M::setCacheAble)
        .staticAccessor(u"eventDispatcher", &M::eventDispatcher)
        .rawStaticMethod(u"loadCachedFile",
                         [](std::span<const Value> a) {
                             const auto bytes = M::loadCachedFile(textAt(a, 0), textAt(a, md5Index(1)));
                             return bytes ? Value(bytes) : Value(flash::null);
                         })
        .rawStaticMethod(u"cacheFile",
                         [](std::span<const Value> a) {
                             // A second argument that is not a ByteArray arrives as null, which
                             // cacheFile ignores. The md5 is argument 2, or 3 where the extra
                             // Boolean stands before it.
                             M::cacheFile(textAt(a, 0), a.size() > 1 ? a[1].as<flash::utils::ByteArray>() : nullptr,
                                          textAt(a, md5Index(2)));
                             return Value();
                         })
        .staticMethod(u"saveFilesToLocal", &M::saveFilesToLocal)
        .staticAccessor(u"hasFileToSave", &M::hasFileToSave)
        .staticMethod(u"checkIsCached", &M::checkIsCached)
        .staticMethod(u"clearFiles", &M::clearFiles)
        .staticMethod(u"cleanTempSaveFile", &M::cleanTempSaveFile)
        .staticMethod(u"parseUpdate", &M::parseUpdate)
        .staticMethod(u"applyUpdate",
                      +[](int32_t fromv, int32_t tov, std::shared_ptr<flash::Array> list) {
                          std::vector<std::u16string> texts;
                          // A null list counts as an empty one: the step removes no single files
                          // but still moves the level on.
                          if (list)
                              for (const Value& v : list->items()) texts.push_back(v.toString());
                          M::applyUpdate(fromv, tov, texts);
                      })
        .staticMethod(u"updateVersionToMD5", &M::updateVersionToMD5)
        .staticAccessor(
            u"OPEN_SHARED",
            +[]() {
                requireOpenShared(u"OPEN_SHARED");
                return M::OPEN_SHARED();
            },
            +[](bool v) {
                requireOpenShared(u"OPEN_SHARED");
                M::setOPEN_SHARED(v);
            })
        .staticMethod(u"checkOpen_shared",
                      +[](std::u16string_view verion) {
                          requireVersionSwitch(u"checkOpen_shared");
                          M::checkOpen_shared(verion);
                      })
        .staticMethod(u"isEnglish",
                      +[](Value text) {
                          requireVersionSwitch(u"isEnglish");
                          return M::isEnglish(text);
                      })
        .rawStaticMethod(u"trim", [](std::span<const Value> a) { return trimmed(a, &utils::StringUtils::trim, u"trim"); })
        .rawStaticMethod(u"ltrim",
                         [](std::span<const Value> a) { return trimmed(a, &utils::StringUtils::trimLeft, u"ltrim"); })
        .rawStaticMethod(u"rtrim",
                         [](std::span<const Value> a) { return trimmed(a, &utils::StringUtils::trimRight, u"rtrim"); });

}  // namespace

}  // namespace com::jostrel::loader
