#include "flash/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_set>

#include "flash/core/Function.h"
#include "flash/core/Registration.h"

namespace flash::events {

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
class TypeTable {
public:
    static TypeTable& instance() {
        static TypeTable table;
        return table;
    }

    // 0 for a type that no listener was ever added for.
    uint32_t find(const std::u16string& type) const {
        const size_t mask = slots_.size() - 1;
        for (size_t i = hashOf(type) & mask;; i = (i + 1) & mask) {
            const uint32_t n = slots_[i];
            if (n == 0) return 0;
            if (names_[n] == type) return n;
        }
    }
    uint32_t intern(const std::u16string& type) {
        if (const uint32_t n = find(type)) return n;
        if ((names_.size() + 1) * 2 > slots_.size()) grow();
        const auto n = static_cast<uint32_t>(names_.size());
        names_.push_back(type);
        counts_.push_back(0);
        place(n);
        return n;
    }
    uint64_t& listeners(uint32_t n) { return counts_[n]; }
    bool anyListener(uint32_t n) const { return n != 0 && counts_[n] != 0; }

private:
    TypeTable() : names_(1), counts_(1), slots_(64, 0) {
        // The broadcast types take the numbers 1 to 6, in this order.
        for (const char16_t* t : {u"enterFrame", u"exitFrame", u"frameConstructed", u"render", u"activate", u"deactivate"})
            intern(t);
    }
    static size_t hashOf(const std::u16string& s) {
        uint64_t h = 0xCBF29CE484222325ULL ^ s.size();
        for (char16_t c : s) h = (h ^ c) * 0x100000001B3ULL;
        return static_cast<size_t>(h ^ (h >> 32));
    }
    void place(uint32_t n) {
        const size_t mask = slots_.size() - 1;
        size_t i = hashOf(names_[n]) & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = n;
    }
    void grow() {
        slots_.assign(slots_.size() * 2, 0);
        for (uint32_t n = 1; n < names_.size(); ++n) place(n);
    }

    std::vector<std::u16string> names_;  // [0] unused: 0 means "none"
    std::vector<uint64_t> counts_;
    std::vector<uint32_t> slots_;
};

constexpr uint32_t kBroadcastTypes = 6;

uint32_t typeNumberOf(Event& event, uint32_t& cached) {
    if (cached == 0) cached = TypeTable::instance().find(event.type());
    return cached;
}

struct BroadcastEntry {
    std::weak_ptr<void> life;
    EventDispatcher* dispatcher;
};
std::vector<BroadcastEntry>& broadcastList(uint32_t type) {
    static std::vector<BroadcastEntry> lists[kBroadcastTypes];
    return lists[type - 1];
}

uint64_t nextHandle = 1;
std::weak_ptr<Object> errorOrigin;
bool errorOriginSet = false;

}  // namespace

// Listeners of one type and phase, shared with the dispatches that walk it and copied on write: a
// dispatch keeps the list it started with, so listeners added during a dispatch do not run in it
// and removed ones still do, as in the runtime. Single-threaded like the whole runtime, so the
// count is plain. Adds append; the order (higher priority first, then registration order) is
// restored before the next dispatch, so that n adds cost O(n).
struct EventDispatcher::ListenerList {
    static constexpr size_t kIndexFrom = 16;
    uint32_t refs = 1;
    bool sorted = true;
    std::vector<Entry> entries;
    std::unique_ptr<std::unordered_set<Key, KeyHash>> index;  // the keys, once the list is long

    ListenerList() = default;
    ListenerList(const ListenerList& o)
        : sorted(o.sorted), entries(o.entries),
          index(o.index ? std::make_unique<std::unordered_set<Key, KeyHash>>(*o.index) : nullptr) {}

    bool contains(const Key& key) const {
        if (index) return index->count(key) != 0;
        return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
    }
    void append(Entry entry) {
        if (!entries.empty() && entries.back().priority < entry.priority) sorted = false;
        if (index) index->insert(entry.key);
        entries.push_back(std::move(entry));
        if (!index && entries.size() >= kIndexFrom) {
            index = std::make_unique<std::unordered_set<Key, KeyHash>>();
            for (const Entry& e : entries) index->insert(e.key);
        }
    }
    bool erase(const Key& key) {
        if (index && !index->erase(key)) return false;
        auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key == key; });
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    }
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
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.priority > b.priority; });
        sorted = true;
    }
    static void release(ListenerList* list) {
        if (--list->refs == 0) delete list;
    }
};

struct EventDispatcher::ListenerSet {
    uint32_t type;
    bool capture;
    ListenerList* list;

    // The list, unshared, for a change.
    ListenerList& writable() {
        if (list->refs > 1) {
            auto* copy = new ListenerList(*list);
            ListenerList::release(list);
            list = copy;
        }
        return *list;
    }
};

struct EventDispatcher::Lists {
    std::vector<ListenerSet> sets;
    uint32_t broadcastMask = 0;
};

// The objects of an event flow, held while listeners run (a listener may drop any of them). Short
// flows stay off the heap.
class EventDispatcher::Pins {
public:
    void hold(EventDispatcher* d) {
        if (count_ < kInline) inline_[count_] = d->pin();
        else more_.push_back(d->pin());
        ++count_;
    }

private:
    static constexpr size_t kInline = 8;
    std::shared_ptr<Object> inline_[kInline];
    std::vector<std::shared_ptr<Object>> more_;
    size_t count_ = 0;
};

EventDispatcher::EventDispatcher() = default;
EventDispatcher::EventDispatcher(const EventDispatcher& other) : Object(other) {}
EventDispatcher::~EventDispatcher() {
    dropAll();
}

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

EventDispatcher::ListenerSet* EventDispatcher::find(uint32_t type, bool capture) const {
    if (!lists_ || type == 0) return nullptr;
    for (auto& s : lists_->sets)
        if (s.type == type && s.capture == capture) return &s;
    return nullptr;
}

bool EventDispatcher::listensTo(uint32_t type) const {
    if (!lists_) return false;
    for (const auto& s : lists_->sets)
        if (s.type == type && !s.list->entries.empty()) return true;
    return false;
}

void EventDispatcher::dropAll() {
    if (!lists_) return;
    auto& table = TypeTable::instance();
    for (auto& s : lists_->sets) {
        table.listeners(s.type) -= s.list->entries.size();
        ListenerList::release(s.list);
    }
    lists_->sets.clear();
}

void EventDispatcher::add(const std::u16string& type, const Key& key, Handler fn, bool capture, int priority,
                          bool weak, std::weak_ptr<void> life, Object* ownerObject) {
    if (!lists_) lists_ = std::make_unique<Lists>();
    auto& table = TypeTable::instance();
    const uint32_t number = table.intern(type);
    ListenerSet* set = find(number, capture);
    if (!set) {
        lists_->sets.push_back({number, capture, new ListenerList()});
        set = &lists_->sets.back();
    }
    if (set->list->contains(key)) return;  // the runtime ignores a second add of the same listener
    const bool hasLife = !life.expired();
    set->writable().append(Entry{key, std::move(fn), priority, weak, hasLife, std::move(life), ownerObject});
    ++table.listeners(number);

    if (number <= kBroadcastTypes && !(lists_->broadcastMask & (1u << number))) {
        lists_->broadcastMask |= 1u << number;
        broadcastList(number).push_back({lifeToken(), this});
    }
}

void EventDispatcher::remove(const std::u16string& type, const Key& key, bool capture) {
    ListenerSet* set = find(TypeTable::instance().find(type), capture);
    if (!set || !set->list->contains(key)) return;
    if (set->writable().erase(key)) --TypeTable::instance().listeners(set->type);
}

EventDispatcher::ListenerHandle EventDispatcher::addEventListener(const std::u16string& type, Handler handler,
                                                                  bool useCapture, int priority, bool useWeakReference) {
    Key key;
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
    key.owner = fn.get();
    std::weak_ptr<Function> weakFn = fn;
    // The dispatcher owns the function unless a weak reference was asked for.
    std::shared_ptr<Function> strong = useWeakReference ? nullptr : fn;
    add(type, key,
        [weakFn, strong](Event& e) {
            auto f = weakFn.lock();
            if (!f) return;
            // A function receives the event as a value; an event that no shared_ptr owns goes as a copy.
            auto owned = std::dynamic_pointer_cast<Event>(e.weak_from_this().lock());
            const Value arg = owned ? Value(owned) : Value(e.clone());
            f->call(std::span<const Value>(&arg, 1));
        },
        useCapture, priority, useWeakReference, {}, nullptr);
}

void EventDispatcher::removeEventListener(const std::u16string& type, const std::shared_ptr<Function>& fn,
                                          bool useCapture) {
    Key key;
    key.owner = fn.get();
    remove(type, key, useCapture);
}

void EventDispatcher::invoke(Event& event, uint32_t type, bool capture) {
    ListenerSet* set = find(type, capture);
    if (!set || set->list->entries.empty()) return;
    if (!set->list->sorted) set->writable().sort();
    ListenerList* snapshot = set->list;
    ++snapshot->refs;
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
            if (!errorOriginSet) {
                errorOriginSet = true;
                Object* origin = e.ownerObject ? e.ownerObject : this;
                errorOrigin = origin->weak_from_this();
            }
            throw;
        }
        if (event.isImmediatePropagationStopped()) break;
    }
    if (sawDead) {
        ListenerSet* now = find(type, capture);
        if (now) TypeTable::instance().listeners(type) -= now->writable().eraseDead();
    }
}

bool EventDispatcher::dispatchEvent(Event& event) {
    const uint32_t type = typeNumberOf(event, event.typeNumber_);
    // Nobody listens for the type anywhere: the flow need not be walked.
    if (!TypeTable::instance().anyListener(type)) {
        if (!event.dispatched_) {
            event.resetForDispatch();
            event.dispatched_ = true;
            event.target_ = this;
        }
        return true;
    }
    if (event.dispatched_) {
        auto copy = event.clone();
        return dispatchEvent(*copy);
    }
    event.resetForDispatch();
    event.dispatched_ = true;
    event.target_ = this;
    return runFlow(event, type);
}

bool EventDispatcher::runFlow(Event& event, uint32_t type) {
    // flow[0] is the target, flow[1..] its ancestors from the nearest up. No listener runs while it
    // is gathered, so plain pointers do until one does.
    constexpr size_t kInline = 16;
    std::array<EventDispatcher*, kInline> flowInline;
    std::vector<EventDispatcher*> flowMore;
    size_t count = 0;
    bool listening = false;
    for (EventDispatcher* d = this; d; d = d->eventParent()) {
        if (count < kInline) {
            flowInline[count] = d;
        } else {
            if (flowMore.empty()) flowMore.assign(flowInline.begin(), flowInline.end());
            flowMore.push_back(d);
        }
        ++count;
        listening = listening || d->listensTo(type);
    }
    if (!listening) return true;
    EventDispatcher* const* flow = count <= kInline ? flowInline.data() : flowMore.data();
    Pins pins;
    for (size_t i = 0; i < count; ++i) pins.hold(flow[i]);

    event.phase_ = EventPhase::Capturing;
    for (size_t i = count; i-- > 1 && !event.isPropagationStopped();) {
        event.currentTarget_ = flow[i];
        flow[i]->invoke(event, type, true);
    }
    if (!event.isPropagationStopped()) {
        event.phase_ = EventPhase::AtTarget;
        event.currentTarget_ = this;
        invoke(event, type, false);
    }
    if (event.bubbles()) {
        event.phase_ = EventPhase::Bubbling;
        for (size_t i = 1; i < count && !event.isPropagationStopped(); ++i) {
            event.currentTarget_ = flow[i];
            flow[i]->invoke(event, type, false);
        }
    }
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.isDefaultPrevented();
}

bool EventDispatcher::hasEventListener(const std::u16string& type) const {
    if (!lists_) return false;
    const uint32_t number = TypeTable::instance().find(type);
    return number != 0 && listensTo(number);
}

bool EventDispatcher::willTrigger(const std::u16string& type) const {
    const uint32_t number = TypeTable::instance().find(type);
    if (!TypeTable::instance().anyListener(number)) return false;
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->listensTo(number)) return true;
    return false;
}

void EventDispatcher::removeAllEventListeners() {
    dropAll();
}

std::vector<std::shared_ptr<EventDispatcher>> EventDispatcher::broadcastTargets(const std::u16string& type) {
    std::vector<std::shared_ptr<EventDispatcher>> out;
    const uint32_t number = TypeTable::instance().find(type);
    if (number == 0 || number > kBroadcastTypes) return out;
    auto& list = broadcastList(number);
    std::erase_if(list, [](const BroadcastEntry& e) { return e.life.expired(); });
    for (const auto& e : list) {
        if (!e.dispatcher->listensTo(number)) continue;
        if (auto strong = std::dynamic_pointer_cast<EventDispatcher>(e.dispatcher->weak_from_this().lock()))
            out.push_back(std::move(strong));
    }
    return out;
}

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
                                  auto e = args.empty() ? nullptr : args[0].as<Event>();
                                  if (!e) throw errors::nullParameter(u"event");
                                  return Value(self.dispatchEvent(*e));
                              })
                              .rawMethod(u"addEventListener", [](EventDispatcher& self, std::span<const Value> args) {
                                  if (args.size() < 2) throw errors::argumentCount(u"addEventListener", 2, args.size());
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
