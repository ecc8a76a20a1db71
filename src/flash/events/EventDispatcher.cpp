/*
 * Stores listeners per event type and phase and runs them, either on one object or along a flow
 * from the outermost ancestor to the target and back up. Types are interned as numbers in one
 * process-wide table that also counts listeners, so a dispatch can give up early when nobody
 * listens. Each dispatcher adds a bit mask of its own types, which rules most look-ups out before
 * a text is compared. A running dispatch holds a reference to the list it walks, and changes made
 * meanwhile go to a copy. Adding, removing and dropping listeners must therefore keep three things
 * in step: the list, the table's count and the mask. Dispatchers that listen for broadcast types
 * are also listed per player, for broadcastTargets to collect.
 */
#include "flash/events/EventDispatcher.h"

#include <algorithm>
#include <deque>
#include <new>
#include <unordered_set>

#include "flash/core/Function.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"
#include "flash/events/ErrorEvent.h"
#include "flash/events/UncaughtErrorEvent.h"

namespace flash::events {

// One registered listener. hasLife tells an entry without a lifetime to follow from one whose
// owner has died, since an empty weak_ptr also reads as expired. ownerObject is a plain pointer
// and does not keep the owner alive.
struct EventDispatcher::Entry {
    Key key;
    Handler fn;
    int priority;
    bool weak;
    bool hasLife;
    std::weak_ptr<void> life;
    Object* ownerObject;
};

namespace {

// Reads the first 16 bytes of member, so member must be at least that long. The final shift folds
// high bits into the low ones, where a multiplication mixes least.
struct KeyHash {
    size_t operator()(const EventDispatcher::Key& k) const {
        uint64_t parts[2];
        std::memcpy(parts, k.member.data(), sizeof(parts));
        uint64_t h = reinterpret_cast<uintptr_t>(k.owner) * 0x9E3779B97F4A7C15ULL;
        for (uint64_t v : {parts[0], parts[1], k.handle}) h = (h ^ v) * 0xFF51AFD7ED558CCDULL;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

// Event types by number, so that listener lists compare numbers, with a count of the listeners
// of each type across all dispatchers: a type that nobody listens for costs one look-up.
constexpr uint32_t kBroadcastTypes = 6;
const char16_t* const kBroadcastNames[kBroadcastTypes] = {u"enterFrame", u"exitFrame", u"frameConstructed",
                                                          u"render",     u"activate",  u"deactivate"};

// Maps type texts to numbers from 1 up, with open addressing over slots_; the other columns are
// indexed by the same number. Types are not removed, so a look-up may stop at the first empty
// slot.
class TypeTable {
public:
    // Never destroyed: dispatchers that outlive the statics still count themselves off at exit.
    static TypeTable& instance() {
        static TypeTable* const table = new TypeTable();
        return *table;
    }

    // Word by word where the character-wise compare of 16-bit texts goes unit by unit.
    static bool sameText(const std::u16string& a, const std::u16string& b) {
        if (a.size() != b.size()) return false;
        const auto* p = reinterpret_cast<const char*>(a.data());
        const auto* q = reinterpret_cast<const char*>(b.data());
        const size_t bytes = a.size() * sizeof(char16_t);
        size_t i = 0;
        // Whole words first, then single units for the rest: "enterFrame" is 20 bytes, so two
        // words and two units are compared. memcpy avoids any demand on alignment.
        for (uint64_t x, y; i + 8 <= bytes; i += 8) {
            std::memcpy(&x, p + i, 8), std::memcpy(&y, q + i, 8);
            if (x != y) return false;
        }
        for (uint16_t x, y; i < bytes; i += 2) {
            std::memcpy(&x, p + i, 2), std::memcpy(&y, q + i, 2);
            if (x != y) return false;
        }
        return true;
    }

    // 0 for a type that no listener was ever added for.
    uint32_t find(const std::u16string& type) const {
        const size_t mask = slots_.size() - 1;
        // Linear probing that wraps through the mask, so the slot count must stay a power of two.
        // The loop ends because intern keeps the table at most a quarter full.
        for (size_t i = slotOf(type);; i = (i + 1) & mask) {
            const uint32_t n = slots_[i];
            if (n == 0) return 0;
            if (sameText(names_[n], type)) return n;
        }
    }
    uint32_t intern(const std::u16string& type, uint64_t bit) {
        if (const uint32_t n = find(type)) return n;
        // Growing comes before the new number is placed, since it rehashes the names stored so
        // far. With 128 slots the 32nd type triggers it: 33 * 4 is 132.
        if ((names_.size() + 1) * 4 > slots_.size()) grow();
        const auto n = static_cast<uint32_t>(names_.size());
        names_.push_back(type);
        counts_.push_back(0);
        bits_.push_back(bit);
        uint8_t broadcast = 0;
        for (uint8_t i = 0; i < kBroadcastTypes && !broadcast; ++i)
            if (type == kBroadcastNames[i]) broadcast = i + 1;
        broadcasts_.push_back(broadcast);
        place(n);
        return n;
    }
    // Lives as long as the process: listener lists point at it.
    const std::u16string& name(uint32_t n) const { return names_[n]; }
    uint64_t bitOf(uint32_t n) const { return bits_[n]; }
    // 1 to 6 for the broadcast types, in the order of kBroadcastNames; 0 for the others.
    uint32_t broadcastOf(uint32_t n) const { return broadcasts_[n]; }
    uint64_t& listeners(uint32_t n) { return counts_[n]; }
    bool anyListener(uint32_t n) const { return n != 0 && counts_[n] != 0; }

private:
    static constexpr int kFirstSlotBits = 7;

    TypeTable() : names_(1), counts_(1), bits_(1), broadcasts_(1), slots_(size_t{1} << kFirstSlotBits, 0) {}
    // From the length and four units (first, second, middle, last), by the top bits of one
    // multiplication. Single units are read, since the text was usually copied into a fresh event
    // just before.
    size_t slotOf(const std::u16string& s) const {
        // The index n > 1 picks unit 1, or unit 0 for a one-unit text, so short texts are not read
        // past their end. "cancel" gives c, a, c and l with the length 6. Texts that agree in
        // these share a slot, and sameText tells them apart.
        const size_t n = s.size();
        const uint64_t units =
            n == 0 ? 0 : uint64_t{s[0]} | uint64_t{s[n > 1]} << 16 | uint64_t{s[n / 2]} << 32 | uint64_t{s[n - 1]} << 48;
        return static_cast<size_t>(((units ^ n) * 0x9E3779B97F4A7C15ULL) >> (64 - slotBits_));
    }
    void place(uint32_t n) {
        const size_t mask = slots_.size() - 1;
        size_t i = slotOf(names_[n]);
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = n;
    }
    void grow() {
        slots_.assign(slots_.size() * 2, 0);
        // Must come before place, because slotOf takes its shift from slotBits_ and would
        // otherwise use only the lower half of the new table.
        ++slotBits_;
        for (uint32_t n = 1; n < names_.size(); ++n) place(n);
    }

    // A deque, because appending to it leaves references to the elements valid, and each
    // ListenerSet keeps a pointer to its text here.
    std::deque<std::u16string> names_;  // [0] unused: 0 means "none"
    std::vector<uint64_t> counts_;
    std::vector<uint64_t> bits_;
    std::vector<uint8_t> broadcasts_;
    std::vector<uint32_t> slots_;
    int slotBits_ = kFirstSlotBits;
};

// dispatcher may be followed only while life has not expired; expired entries are swept out before
// the lists are read or taken over.
struct BroadcastEntry {
    std::weak_ptr<void> life;
    EventDispatcher* dispatcher;
};
// The dispatchers that listen for a broadcast type, per player: a new player starts with none.
struct BroadcastWorld {
    explicit BroadcastWorld(bool takeOver = true);
    uint64_t id;
    std::vector<BroadcastEntry> lists[kBroadcastTypes];
};

// Dispatchers that took a broadcast listener while no player ran; the next player's lists take
// them over. Only live ones are kept.
BroadcastWorld& unowned() {
    static BroadcastWorld world(false);
    return world;
}

BroadcastWorld::BroadcastWorld(bool takeOver) {
    // Ids start at 1, so the 0 in a fresh Lists matches no world and the first broadcast listener
    // always joins.
    static uint64_t worlds = 0;
    id = ++worlds;
    // The unowned world must leave here: it is being built inside unowned(), and calling that
    // again during its initialization is not allowed.
    if (!takeOver) return;
    auto& waiting = unowned();
    for (uint32_t t = 0; t < kBroadcastTypes; ++t) {
        // Swept before the move, so that dispatchers which died before this player started are not
        // carried into its lists.
        std::erase_if(waiting.lists[t], [](const BroadcastEntry& e) { return e.life.expired(); });
        lists[t] = std::move(waiting.lists[t]);
        waiting.lists[t].clear();
    }
}

BroadcastWorld& broadcastWorld() {
    Player* player = Player::currentOrNull();
    return player ? player->state<BroadcastWorld>() : unowned();
}

uint64_t nextHandle = 1;
std::weak_ptr<Object> errorOrigin;
// Kept apart from errorOrigin because an origin without a shared owner leaves an empty weak_ptr,
// which would look like no origin at all.
bool errorOriginSet = false;

}  // namespace

// Listeners of one type and phase, shared with the dispatches that walk it and copied on write: a
// dispatch keeps the list it started with, so listeners added during a dispatch do not run in it
// and removed ones still do, as in the runtime. Single-threaded like the whole runtime, so the
// count is plain. Adds append; the order (higher priority first, then registration order) is
// restored before the next dispatch, so that n adds cost O(n).
struct EventDispatcher::ListenerList {
    // Below this length a scan finds duplicates; from 16 entries on a hash set does, so that
    // adding many listeners does not become quadratic. Once built, the set stays even if the list
    // shrinks again.
    static constexpr size_t kIndexFrom = 16;
    uint32_t refs = 1;
    bool sorted = true;
    std::vector<Entry> entries;
    std::unique_ptr<std::unordered_set<Key, KeyHash>> index;  // the keys, once the list is long

    ListenerList() = default;
    // refs is left out on purpose: the copy starts with 1, the reference of the set that asked for
    // it. The index is copied deeply, because both lists may change independently afterwards.
    ListenerList(const ListenerList& o)
        : sorted(o.sorted), entries(o.entries),
          index(o.index ? std::make_unique<std::unordered_set<Key, KeyHash>>(*o.index) : nullptr) {}

    bool contains(const Key& key) const {
        if (index) return index->count(key) != 0;
        return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
    }
    void append(Entry entry) {
        // Comparing with the last entry is enough, since in a sorted list it has the lowest
        // priority. After 5 and 0, adding 3 clears the flag, and the next dispatch sorts to 5, 3,
        // 0.
        if (!entries.empty() && entries.back().priority < entry.priority) sorted = false;
        if (index) index->insert(entry.key);
        entries.push_back(std::move(entry));
        if (!index && entries.size() >= kIndexFrom) {
            index = std::make_unique<std::unordered_set<Key, KeyHash>>();
            for (const Entry& e : entries) index->insert(e.key);
        }
    }
    bool erase(const Key& key) {
        // With an index, an unknown key is turned away without a scan. The key leaves the index
        // here and the entry leaves the vector below, so the two stay in step.
        if (index && !index->erase(key)) return false;
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    }
    // Returns how many entries went, which the caller must take off the type table's count.
    size_t eraseDead() {
        const size_t before = entries.size();
        std::erase_if(entries, [](const Entry& e) { return e.hasLife && e.life.expired(); });
        if (index && entries.size() != before) {
            index->clear();
            for (const Entry& e : entries) index->insert(e.key);
        }
        return before - entries.size();
    }
    void sort() {
        // The sort has to be stable: entries of equal priority keep the order in which they were
        // registered.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.priority > b.priority; });
        sorted = true;
    }
    static void release(ListenerList* list) {
        if (--list->refs == 0) delete list;
    }
};

// Owns one reference to list, which is a plain pointer: copying the struct takes no further one,
// and dropAll gives the reference back before the sets are cleared.
struct EventDispatcher::ListenerSet {
    uint32_t type;
    const std::u16string* text;  // the type table's copy
    bool capture;
    ListenerList* list;

    // The list, unshared, for a change.
    ListenerList& writable() {
        // More than one reference means a dispatch is walking the list. The set moves on to a copy
        // and the walker keeps the old one, which is deleted when its last reference is released.
        if (list->refs > 1) {
            auto* copy = new ListenerList(*list);
            ListenerList::release(list);
            list = copy;
        }
        return *list;
    }
};

// broadcastMask has bit n set for broadcast number n, from 1 to 6, so bit 0 stays unused.
struct EventDispatcher::Lists {
    std::vector<ListenerSet> sets;
    uint32_t broadcastMask = 0;
    uint64_t broadcastWorld = 0;  // whose broadcast lists the mask is of
};

// The objects of an event flow, held while listeners run (a listener may drop any of them). Short
// flows stay off the heap, and only the references taken are made and released.
class EventDispatcher::Pins {
public:
    Pins() = default;
    Pins(const Pins&) = delete;
    Pins& operator=(const Pins&) = delete;
    ~Pins() {
        // Only slots that hold() filled contain constructed pointers; destroying others would read
        // raw storage. The overflow vector cleans up after itself.
        for (size_t i = 0; i < std::min(count_, kInline); ++i) slot(i)->~shared_ptr();
    }
    void hold(EventDispatcher* d) {
        // pin() gives null for a dispatcher that no shared_ptr owns. It still takes a slot, so
        // count_ matches the number of constructed pointers.
        if (count_ < kInline) new (slot(count_)) std::shared_ptr<Object>(d->pin());
        else more_.push_back(d->pin());
        ++count_;
    }

private:
    static constexpr size_t kInline = 16;
    std::shared_ptr<Object>* slot(size_t i) { return reinterpret_cast<std::shared_ptr<Object>*>(storage_) + i; }
    alignas(std::shared_ptr<Object>) unsigned char storage_[kInline * sizeof(std::shared_ptr<Object>)];
    std::vector<std::shared_ptr<Object>> more_;
    size_t count_ = 0;
};

EventDispatcher::EventDispatcher() = default;
// The target is held weakly, so a dispatcher kept inside its own target forms no ownership cycle.
// Once the target is gone, or if it was null, the dispatcher names itself as the event's target.
EventDispatcher::EventDispatcher(const std::shared_ptr<EventDispatcher>& target)
    : aggregate_(target ? std::make_unique<std::weak_ptr<EventDispatcher>>(target) : nullptr) {}
// Only the Object part is copied. Listeners and the aggregate target stay with the original, whose
// lists and counts belong to it alone.
EventDispatcher::EventDispatcher(const EventDispatcher& other) : Object(other) {}
EventDispatcher::~EventDispatcher() {
    // Besides freeing the lists this takes the listeners off the type table's counts, which would
    // otherwise keep the early exit in dispatchThrough from working for these types.
    dropAll();
}

std::shared_ptr<EventDispatcher> EventDispatcher::aggregateTarget() const {
    return aggregate_ ? aggregate_->lock() : nullptr;
}

// Gives an owning reference, or null for an object outside shared ownership. owned_ remembers a
// positive answer so that later calls skip the expiry test; a dispatch from the object's own
// destructor ends up in the catch, as the last owner is already gone.
std::shared_ptr<Object> EventDispatcher::pin() {
    if (!owned_) {
        if (weak_from_this().expired()) return nullptr;
        owned_ = true;  // an owned object stays owned until it dies
    }
    try {
        return shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        owned_ = false;
        return nullptr;
    }
}

EventDispatcher::ListenerSet* EventDispatcher::find(const std::u16string& type, uint64_t bit, bool capture) const {
    // A set bit also proves that lists_ exists, so it is used below without a null check. The bit
    // can only rule a type out; the text compare decides.
    if (!(typeBits_[capture] & bit)) return nullptr;
    for (auto& s : lists_->sets)
        if (s.capture == capture && TypeTable::sameText(*s.text, type)) return &s;
    return nullptr;
}

// Type 0 finds nothing, since interned numbers start at 1; remove relies on this for a type that
// was never interned.
EventDispatcher::ListenerSet* EventDispatcher::findByNumber(uint32_t type, bool capture) const {
    if (!lists_) return nullptr;
    for (auto& s : lists_->sets)
        if (s.type == type && s.capture == capture) return &s;
    return nullptr;
}

bool EventDispatcher::listensTo(const std::u16string& type, uint64_t bit) const {
    if (!mayListen(bit)) return false;
    for (const auto& s : lists_->sets)
        if (!s.list->entries.empty() && TypeTable::sameText(*s.text, type)) return true;
    return false;
}

// Builds the masks anew from the lists that still have entries, so a bit that another list needs
// stays set when one list runs empty.
void EventDispatcher::recountBits() {
    typeBits_[0] = typeBits_[1] = 0;
    if (!lists_) return;
    for (const auto& s : lists_->sets)
        if (!s.list->entries.empty()) typeBits_[s.capture] |= TypeTable::instance().bitOf(s.type);
}

// A dispatch that is walking one of these lists holds its own reference, so it finishes with the
// listeners it started with.
void EventDispatcher::dropAll() {
    if (!lists_) return;
    auto& table = TypeTable::instance();
    for (auto& s : lists_->sets) {
        table.listeners(s.type) -= s.list->entries.size();
        ListenerList::release(s.list);
    }
    lists_->sets.clear();
    recountBits();
}

// Shared end of the add overloads: interns the type, finds or makes the set for type and phase,
// appends the entry, then brings count, mask and broadcast lists up to date.
void EventDispatcher::add(const std::u16string& type, const Key& key, Handler fn, bool capture, int priority,
                          bool weak, std::weak_ptr<void> life, Object* ownerObject) {
    if (!lists_) lists_ = std::make_unique<Lists>();
    auto& table = TypeTable::instance();
    const uint32_t number = table.intern(type, typeBit(type));
    ListenerSet* set = findByNumber(number, capture);
    if (!set) {
        lists_->sets.push_back({number, &table.name(number), capture, new ListenerList()});
        set = &lists_->sets.back();
    }
    // The first registration stands with its priority, even if the second add asks for another.
    // Leaving here also keeps the count right and avoids copying a list in use.
    if (set->list->contains(key)) return;  // the runtime ignores a second add of the same listener
    const bool hasLife = !life.expired();
    set->writable().append(Entry{key, std::move(fn), priority, weak, hasLife, std::move(life), ownerObject});
    ++table.listeners(number);
    typeBits_[capture] |= table.bitOf(number);

    if (table.broadcastOf(number)) joinBroadcasts();
}

void EventDispatcher::joinBroadcasts() {
    auto& table = TypeTable::instance();
    BroadcastWorld& world = broadcastWorld();
    if (lists_->broadcastWorld != world.id) {
        // Listed by another player (or by none, which this one took over): join this one's lists.
        lists_->broadcastWorld = world.id;
        lists_->broadcastMask = 0;
    }
    // Goes over the sets already present and not just the new type, because the mask was cleared
    // if the player changed and earlier broadcast types then need listing too. For "render" the
    // number is 4, so the bit is 16 and the list is lists[3].
    for (const ListenerSet& s : lists_->sets) {
        const uint32_t broadcast = table.broadcastOf(s.type);
        if (!broadcast || (lists_->broadcastMask & (1u << broadcast))) continue;
        lists_->broadcastMask |= 1u << broadcast;
        world.lists[broadcast - 1].push_back({lifeToken(), this});
    }
}

void EventDispatcher::remove(const std::u16string& type, const Key& key, bool capture) {
    ListenerSet* set = findByNumber(TypeTable::instance().find(type), capture);
    // contains is asked first because writable may copy the whole list, which would be wasted for
    // an unknown key. An emptied set stays in place and is used again by a later add.
    if (!set || !set->list->contains(key) || !set->writable().erase(key)) return;
    --TypeTable::instance().listeners(set->type);
    if (set->list->entries.empty()) recountBits();
}

EventDispatcher::ListenerHandle EventDispatcher::addEventListener(const std::u16string& type, Handler handler,
                                                                  bool useCapture, int priority, bool useWeakReference) {
    Key key;
    // Each call takes a new handle, so adding the same callable twice registers it twice. The
    // handle is the only way to remove it again.
    key.handle = nextHandle++;
    add(type, key, std::move(handler), useCapture, priority, useWeakReference, {}, nullptr);
    return key.handle;
}

void EventDispatcher::removeEventListener(const std::u16string& type, ListenerHandle handle, bool useCapture) {
    Key key;
    key.handle = handle;
    remove(type, key, useCapture);
}

void EventDispatcher::addEventListener(const std::u16string& type, const std::shared_ptr<Function>& fn,
                                       bool useCapture, int priority, bool useWeakReference) {
    if (!fn) throw errors::nullParameter(u"listener");
    Key key;
    // The function's address is the identity of the listener: a second add of the same function is
    // ignored, and removal needs only the function.
    key.owner = fn.get();
    std::weak_ptr<Function> weakFn = fn;
    // The dispatcher owns the function unless a weak reference was asked for.
    std::shared_ptr<Function> strong = useWeakReference ? nullptr : fn;
    add(type, key,
        [weakFn, strong](Event& e) {
            // Locking holds the function through the call, even if it removes itself as a
            // listener. A weakly held function that is gone makes the entry do nothing.
            auto f = weakFn.lock();
            if (!f) return;
            // A function receives the event as a value; an event that no shared_ptr owns goes as a
            // copy that shows the same targets and phase, and whose stops and cancel count for the event.
            auto owned = std::dynamic_pointer_cast<Event>(e.weak_from_this().lock());
            if (owned) {
                const Value arg(owned);
                f->call(std::span<const Value>(&arg, 1));
                return;
            }
            auto copy = e.clone();
            copy->target_ = e.target_;
            copy->currentTarget_ = e.currentTarget_;
            copy->phase_ = e.phase_;
            const Value arg(copy);
            f->call(std::span<const Value>(&arg, 1));
            // Carried back after the call, so that the loop in invoke and the flow see what the
            // function did to its copy. preventDefault again applies only if the event is
            // cancelable.
            if (copy->stoppedImmediately_) e.stopImmediatePropagation();
            if (copy->stopped_) e.stopPropagation();
            if (copy->defaultPrevented_) e.preventDefault();
        },
        useCapture, priority, useWeakReference, {}, nullptr);
}

void EventDispatcher::removeEventListener(const std::u16string& type, const std::shared_ptr<Function>& fn,
                                          bool useCapture) {
    Key key;
    key.owner = fn.get();
    remove(type, key, useCapture);
}

// Runs one dispatcher's listeners for one phase over a snapshot of the list. The caller has set
// phase and current target and keeps this object alive.
void EventDispatcher::invoke(Event& event, uint64_t bit, bool capture) {
    ListenerSet* set = find(event.type(), bit, capture);
    if (!set || set->list->entries.empty()) return;
    // Sorting is put off to this point and must precede the snapshot. If an outer dispatch still
    // walks the list, writable sorts a copy and the outer order is undisturbed.
    if (!set->list->sorted) set->writable().sort();
    ListenerList* snapshot = set->list;
    // Kept by value, because a listener may add another type and make the vector of sets
    // reallocate, which leaves set dangling.
    const uint32_t type = set->type;
    ++snapshot->refs;
    // Gives the reference back on the throwing path too; a lost one would leave the list undeleted
    // and force copies on later changes.
    struct Release {
        ListenerList* list;
        ~Release() { ListenerList::release(list); }
    } release{snapshot};
    bool sawDead = false;
    for (const Entry& e : snapshot->entries) {
        if (e.hasLife && e.life.expired()) {
            sawDead = true;
            continue;
        }
        try {
            e.fn(event);
        } catch (...) {
            // The innermost dispatch records the origin first. Outer dispatches that the same
            // exception passes through find the flag set and leave it alone.
            if (!errorOriginSet) {
                errorOriginSet = true;
                Object* origin = e.ownerObject ? e.ownerObject : this;
                errorOrigin = origin->weak_from_this();
            }
            throw;
        }
        if (event.isImmediatePropagationStopped()) break;
    }
    // Dead entries are only noted during the loop, as the snapshot must not change under it. The
    // set is looked up again, since listeners may have moved or dropped it, and only entries still
    // in the present list are taken off the count.
    if (sawDead) {
        if (ListenerSet* now = findByNumber(type, capture))
            TypeTable::instance().listeners(type) -= now->writable().eraseDead();
        recountBits();
    }
}

// The owner of the first listener that is not known to be dead stands for the code using this
// dispatcher; without one the dispatcher itself does.
Object* EventDispatcher::listenerOwner() {
    if (lists_)
        for (const auto& set : lists_->sets)
            for (const Entry& e : set.list->entries)
                if (e.ownerObject && !(e.hasLife && e.life.expired())) return e.ownerObject;
    return this;
}

// Thrown so that it reaches the uncaught-error chain of the movie whose code uses this dispatcher.
void EventDispatcher::throwUnheard(const Event& event) {
    // The cast is unchecked, so only classes derived from ErrorEvent may set throwsUnheard_.
    const auto& error = static_cast<const ErrorEvent&>(event);
    if (!errorOriginSet) {
        errorOriginSet = true;
        errorOrigin = listenerOwner()->weak_from_this();
    }
    // Throws a plain ErrorEvent by value even when the event is of a derived class, so catch
    // clauses have to name ErrorEvent or one of its bases.
    throw ErrorEvent(error.type(), error.bubbles(), error.cancelable(), error.text(), error.errorID());
}

// Runs this object's non-capturing listeners alone, without a flow through ancestors. Returns
// false only if a listener cancelled the event.
bool EventDispatcher::dispatchAtTarget(Event& event, uint64_t bit) {
    if (event.throwsUnheard_ && !willTrigger(event.type())) throwUnheard(event);
    // The copy starts undispatched, so the call below does not come back here. Cancelling then
    // shows in the return value, while the caller's event stays as it was.
    if (event.dispatched_) {
        auto copy = event.clone();
        return dispatchAtTarget(*copy, bit);
    }
    const auto aggregate = aggregateTarget();
    // With a live aggregate target the event names that object as target and current target, yet
    // the listeners that run are those stored here.
    EventDispatcher* const named = aggregate ? aggregate.get() : this;
    event.markDispatched(named);
    // A listener may drop the last outside reference to this dispatcher; the pin keeps it until
    // the event's fields are reset and the result is read.
    const auto pinned = pin();
    event.phase_ = EventPhase::AtTarget;
    event.currentTarget_ = named;
    invoke(event, bit, false);
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.isDefaultPrevented();
}

// Sends the event down from the outermost ancestor, to this object, and up again if it bubbles.
// parent replaces eventParent() for the first step only; from there on each ancestor names its
// own.
bool EventDispatcher::dispatchThrough(Event& event, uint64_t bit, EventDispatcher* parent) {
    if (event.throwsUnheard_ && !willTrigger(event.type())) throwUnheard(event);
    // Nobody listens for the type anywhere: the flow need not be walked.
    if (event.typeNumber_ == 0) event.typeNumber_ = TypeTable::instance().find(event.type());
    if (!TypeTable::instance().anyListener(event.typeNumber_)) {
        // The target is set even though nobody hears the event, so a caller can read it
        // afterwards. The result is true because nobody could cancel.
        if (!event.dispatched_) event.markDispatched(this);
        return true;
    }
    if (event.dispatched_) {
        auto copy = event.clone();
        return dispatchThrough(*copy, bit, parent);
    }
    event.markDispatched(this);

    // flow[0] is the target, flow[1..] its ancestors from the nearest up. No listener runs while it
    // is gathered, so plain pointers do until one does.
    constexpr size_t kInline = 16;
    std::array<EventDispatcher*, kInline> flowInline;
    std::vector<EventDispatcher*> flowMore;
    size_t count = 0;
    bool listening = false;
    // count is 1 exactly once, after the target itself was stored, and that step takes the given
    // parent.
    for (EventDispatcher* d = this; d; d = count == 1 ? parent : d->eventParent()) {
        if (count < kInline) {
            flowInline[count] = d;
        } else {
            // The 17th object moves the flow to the heap: the 16 inline pointers are copied first,
            // so flowMore then holds the complete flow and not just the excess.
            if (flowMore.empty()) flowMore.assign(flowInline.begin(), flowInline.end());
            flowMore.push_back(d);
        }
        ++count;
        listening = listening || d->mayListen(bit);
    }
    // Others may listen for the type, but nobody on this path does. Leaving before the pins saves
    // taking references for the whole flow.
    if (!listening) return true;
    EventDispatcher* const* flow = count <= kInline ? flowInline.data() : flowMore.data();
    Pins pins;
    // All objects are pinned before the first listener runs, because the walk uses plain pointers
    // and a listener may take ancestors out of the tree.
    for (size_t i = 0; i < count; ++i) pins.hold(flow[i]);

    event.phase_ = EventPhase::Capturing;
    // Runs from the last ancestor down to index 1: with three objects it visits flow[2], then
    // flow[1]. The target is left out, so its capturing listeners do not run for an event sent to
    // it directly.
    for (size_t i = count; i-- > 1 && !event.isPropagationStopped();) {
        event.currentTarget_ = flow[i];
        flow[i]->invoke(event, bit, true);
    }
    if (!event.isPropagationStopped()) {
        event.phase_ = EventPhase::AtTarget;
        event.currentTarget_ = this;
        invoke(event, bit, false);
    }
    // A stop at the target or during capturing also prevents this loop, since the flag stays set
    // for the rest of the dispatch.
    if (event.bubbles()) {
        event.phase_ = EventPhase::Bubbling;
        for (size_t i = 1; i < count && !event.isPropagationStopped(); ++i) {
            event.currentTarget_ = flow[i];
            flow[i]->invoke(event, bit, false);
        }
    }
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.isDefaultPrevented();
}

bool EventDispatcher::hasEventListener(const std::u16string& type) const {
    // The phase is not looked at, so a listener registered for capturing counts too.
    return listensTo(type, typeBit(type));
}

// Looks at this object and its ancestors in either phase. The dispatch functions use it to decide
// whether an error event goes unheard, whether or not the event bubbles.
bool EventDispatcher::willTrigger(const std::u16string& type) const {
    const uint64_t bit = typeBit(type);
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->listensTo(type, bit)) return true;
    return false;
}

void EventDispatcher::removeAllEventListeners() {
    dropAll();
}

// Collects the current player's dispatchers for a broadcast type as owning references, so that
// they outlive whatever listeners do while the caller goes through them. Other types give an empty
// list, and a dispatcher without a shared owner is left out.
std::vector<std::shared_ptr<EventDispatcher>> EventDispatcher::broadcastTargets(const std::u16string& type) {
    std::vector<std::shared_ptr<EventDispatcher>> out;
    const uint32_t number = TypeTable::instance().find(type);
    const uint32_t broadcast = number ? TypeTable::instance().broadcastOf(number) : 0;
    if (!broadcast) return out;
    auto& list = broadcastWorld().lists[broadcast - 1];
    std::erase_if(list, [](const BroadcastEntry& e) { return e.life.expired(); });
    const uint64_t bit = typeBit(type);
    for (const auto& e : list) {
        // Removing a listener does not take the dispatcher off the broadcast list, so those that
        // no longer listen are skipped here. Their mask bit stays set as well, and a later add
        // uses the old entry.
        if (!e.dispatcher->listensTo(type, bit)) continue;
        if (auto strong = std::dynamic_pointer_cast<EventDispatcher>(e.dispatcher->weak_from_this().lock()))
            out.push_back(std::move(strong));
    }
    return out;
}

// Whoever handles the error must take the origin, since this clears the flag; while it stays set,
// a later error would keep the old origin.
std::weak_ptr<Object> EventDispatcher::takeErrorOrigin() {
    auto origin = errorOrigin;
    errorOrigin.reset();
    errorOriginSet = false;
    return origin;
}

namespace {
const auto registration = Registration<EventDispatcher>(u"flash.events.EventDispatcher", u"Object")
                              .method(u"hasEventListener", &EventDispatcher::hasEventListener)
                              .method(u"willTrigger", &EventDispatcher::willTrigger)
                              .rawMethod(u"dispatchEvent", [](EventDispatcher& self, std::span<const Value> args) {
                                  // A missing argument and a value that is not an event both end
                                  // up as null and raise the same error.
                                  auto e = args.empty() ? nullptr : args[0].as<Event>();
                                  if (!e) throw errors::nullParameter(u"event");
                                  return Value(self.dispatchEvent(*e));
                              })
                              .rawMethod(u"addEventListener", [](EventDispatcher& self, std::span<const Value> args) {
                                  if (args.size() < 2) throw errors::argumentCount(u"addEventListener", 2, args.size());
                                  // Arguments left out mean no capturing, priority 0 and a strong
                                  // reference. A second argument that yields no function is
                                  // rejected by the called overload.
                                  self.addEventListener(args[0].toString(), args[1].as<Function>(),
                                                        args.size() > 2 && args[2].toBoolean(),
                                                        args.size() > 3 ? args[3].toInt32() : 0,
                                                        args.size() > 4 && args[4].toBoolean());
                                  return Value();
                              })
                              .rawMethod(u"removeEventListener", [](EventDispatcher& self, std::span<const Value> args) {
                                  if (args.size() < 2) throw errors::argumentCount(u"removeEventListener", 2, args.size());
                                  self.removeEventListener(args[0].toString(), args[1].as<Function>(),
                                                           args.size() > 2 && args[2].toBoolean());
                                  return Value();
                              });
}  // namespace

}  // namespace flash::events
