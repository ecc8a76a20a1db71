#include "flash/events/EventDispatcher.h"

#include <algorithm>

#include "flash/core/Function.h"
#include "flash/core/Registration.h"
#include "flash/events/ErrorEvent.h"
#include "flash/events/UncaughtErrorEvent.h"

namespace flash::events {

struct EventDispatcher::Entry {
    Key key;
    Handler fn;
    int priority;
    uint64_t order;
    bool weak;
    bool hasLife;
    std::weak_ptr<void> life;
    Object* ownerObject;
};

// Listener lists are copied on write: a dispatch keeps the list it started with, so listeners
// added during a dispatch do not run in it and removed ones still do, as in the runtime.
struct EventDispatcher::ListenerSet {
    std::u16string type;
    bool capture;
    std::shared_ptr<const std::vector<Entry>> entries;
};

struct EventDispatcher::Lists {
    std::vector<ListenerSet> sets;
    uint32_t broadcastMask = 0;
};

namespace {

const std::u16string* const kBroadcastTypes[] = {&Event::ENTER_FRAME, &Event::EXIT_FRAME, &Event::FRAME_CONSTRUCTED,
                                                 &Event::RENDER,      &Event::ACTIVATE,   &Event::DEACTIVATE};

int broadcastIndex(const std::u16string& type) {
    for (int i = 0; i < 6; ++i)
        if (*kBroadcastTypes[i] == type) return i;
    return -1;
}

struct BroadcastEntry {
    std::weak_ptr<void> life;
    EventDispatcher* dispatcher;
};
std::vector<BroadcastEntry>& broadcastList(int index) {
    static std::vector<BroadcastEntry> lists[6];
    return lists[index];
}

uint64_t nextOrder = 1;
uint64_t nextHandle = 1;
std::weak_ptr<Object> errorOrigin;
bool errorOriginSet = false;

}  // namespace

EventDispatcher::EventDispatcher() = default;
EventDispatcher::EventDispatcher(const EventDispatcher& other) : Object(other) {}
EventDispatcher::~EventDispatcher() = default;

EventDispatcher::ListenerSet* EventDispatcher::find(const std::u16string& type, bool capture) const {
    if (!lists_) return nullptr;
    for (auto& s : lists_->sets)
        if (s.capture == capture && s.type == type) return &s;
    return nullptr;
}

void EventDispatcher::add(const std::u16string& type, const Key& key, Handler fn, bool capture, int priority,
                          bool weak, std::weak_ptr<void> life, Object* ownerObject) {
    if (!lists_) lists_ = std::make_unique<Lists>();
    ListenerSet* set = find(type, capture);
    if (!set) {
        lists_->sets.push_back({type, capture, std::make_shared<const std::vector<Entry>>()});
        set = &lists_->sets.back();
    }
    for (const auto& e : *set->entries)
        if (e.key == key) return;  // the runtime ignores a second add of the same listener
    auto copy = std::make_shared<std::vector<Entry>>(*set->entries);
    const bool hasLife = !life.expired();
    Entry entry{key, std::move(fn), priority, nextOrder++, weak, hasLife, std::move(life), ownerObject};
    // Higher priority first; equal priorities keep registration order.
    auto pos = std::find_if(copy->begin(), copy->end(), [&](const Entry& e) { return e.priority < priority; });
    copy->insert(pos, std::move(entry));
    set->entries = std::move(copy);

    const int b = broadcastIndex(type);
    if (b >= 0 && !(lists_->broadcastMask & (1u << b))) {
        lists_->broadcastMask |= 1u << b;
        broadcastList(b).push_back({lifeToken(), this});
    }
}

void EventDispatcher::remove(const std::u16string& type, const Key& key, bool capture) {
    ListenerSet* set = find(type, capture);
    if (!set) return;
    auto it = std::find_if(set->entries->begin(), set->entries->end(), [&](const Entry& e) { return e.key == key; });
    if (it == set->entries->end()) return;
    auto copy = std::make_shared<std::vector<Entry>>(*set->entries);
    copy->erase(copy->begin() + (it - set->entries->begin()));
    set->entries = std::move(copy);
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

void EventDispatcher::invoke(Event& event, bool capture) {
    ListenerSet* set = find(event.type(), capture);
    if (!set || set->entries->empty()) return;
    const std::shared_ptr<const std::vector<Entry>> snapshot = set->entries;
    bool sawDead = false;
    for (const Entry& e : *snapshot) {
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
        ListenerSet* now = find(event.type(), capture);
        if (!now) return;
        auto copy = std::make_shared<std::vector<Entry>>(*now->entries);
        std::erase_if(*copy, [](const Entry& e) { return e.hasLife && e.life.expired(); });
        now->entries = std::move(copy);
    }
}

Object* EventDispatcher::listenerOwner() {
    if (lists_)
        for (const auto& set : lists_->sets)
            for (const Entry& e : *set.entries)
                if (e.ownerObject && !(e.hasLife && e.life.expired())) return e.ownerObject;
    return this;
}

bool EventDispatcher::dispatchEvent(Event& event) {
    if (event.dispatched_) {
        auto copy = event.clone();
        return dispatchEvent(*copy);
    }
    // An error event that nobody listens for is thrown, as the runtime does, so that it reaches
    // the uncaught-error chain of the movie whose code uses this dispatcher.
    if (const auto* error = dynamic_cast<const ErrorEvent*>(&event);
        error && !dynamic_cast<const UncaughtErrorEvent*>(error) && !willTrigger(event.type())) {
        if (!errorOriginSet) {
            errorOriginSet = true;
            errorOrigin = listenerOwner()->weak_from_this();
        }
        throw ErrorEvent(error->type(), error->bubbles(), error->cancelable(), error->text(), error->errorID());
    }
    event.resetForDispatch();
    event.dispatched_ = true;
    event.target_ = this;

    // Hold the whole flow alive: a listener may remove objects from the tree. Short chains (the
    // usual case) stay off the heap.
    constexpr size_t kInline = 16;
    std::array<std::shared_ptr<Object>, kInline> keepInline;
    std::array<EventDispatcher*, kInline> flowInline;
    std::vector<std::shared_ptr<Object>> keepMore;
    std::vector<EventDispatcher*> flowMore;
    size_t count = 0;
    auto hold = [&](EventDispatcher* d) {
        if (count < kInline) {
            keepInline[count] = d->weak_from_this().lock();
            flowInline[count] = d;
        } else {
            if (flowMore.empty()) flowMore.assign(flowInline.begin(), flowInline.end());
            keepMore.push_back(d->weak_from_this().lock());
            flowMore.push_back(d);
        }
        ++count;
    };
    hold(this);
    for (EventDispatcher* p = eventParent(); p; p = p->eventParent()) hold(p);
    EventDispatcher* const* flow = count <= kInline ? flowInline.data() : flowMore.data();
    // flow[0] is the target, flow[1..] its ancestors from the nearest up.

    event.phase_ = EventPhase::Capturing;
    for (size_t i = count; i-- > 1 && !event.isPropagationStopped();) {
        event.currentTarget_ = flow[i];
        flow[i]->invoke(event, true);
    }
    if (!event.isPropagationStopped()) {
        event.phase_ = EventPhase::AtTarget;
        event.currentTarget_ = this;
        invoke(event, false);
    }
    if (event.bubbles()) {
        event.phase_ = EventPhase::Bubbling;
        for (size_t i = 1; i < count && !event.isPropagationStopped(); ++i) {
            event.currentTarget_ = flow[i];
            flow[i]->invoke(event, false);
        }
    }
    event.phase_ = EventPhase::None;
    event.currentTarget_ = nullptr;
    return !event.isDefaultPrevented();
}

bool EventDispatcher::hasEventListener(const std::u16string& type) const {
    for (bool capture : {false, true}) {
        const ListenerSet* s = find(type, capture);
        if (s && !s->entries->empty()) return true;
    }
    return false;
}

bool EventDispatcher::willTrigger(const std::u16string& type) const {
    for (const EventDispatcher* d = this; d; d = d->eventParent())
        if (d->hasEventListener(type)) return true;
    return false;
}

void EventDispatcher::removeAllEventListeners() {
    if (lists_) lists_->sets.clear();
}

std::vector<std::shared_ptr<EventDispatcher>> EventDispatcher::broadcastTargets(const std::u16string& type) {
    std::vector<std::shared_ptr<EventDispatcher>> out;
    const int b = broadcastIndex(type);
    if (b < 0) return out;
    auto& list = broadcastList(b);
    std::erase_if(list, [](const BroadcastEntry& e) { return e.life.expired(); });
    for (const auto& e : list) {
        if (!e.dispatcher->hasEventListener(type)) continue;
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
