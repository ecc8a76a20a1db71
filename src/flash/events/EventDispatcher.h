// Listener lists by event type, with priorities, capture/target/bubble phases and broadcasts.
#pragma once
#include <array>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "flash/core/Error.h"
#include "flash/core/Object.h"
#include "flash/events/Event.h"

namespace flash {
class Function;
}

namespace flash::events {

class EventDispatcher : public Object {
public:
    using Handler = std::function<void(Event&)>;
    // Identifies a listener that is not a member function; returned by the handler form of add.
    using ListenerHandle = uint64_t;

    EventDispatcher();
    // A dispatcher aggregated by `target`: the events it sends name that object as their target
    // and current target (this dispatcher once the object is gone). Its listeners are its own.
    explicit EventDispatcher(const std::shared_ptr<EventDispatcher>& target);
    // A copy never takes the listeners.
    EventDispatcher(const EventDispatcher& other);
    ~EventDispatcher() override;

    // A member-function listener is identified by its owner and member: adding it twice does
    // nothing. The owner is held weakly (an owner that is gone is skipped and dropped).
    template <class O, class C, class E>
        requires std::derived_from<O, C> && std::derived_from<E, Event>
    void addEventListener(const std::u16string& type, O* owner, void (C::*member)(E&), bool useCapture = false,
                          int priority = 0, bool useWeakReference = false) {
        C* self = owner;
        add(type, memberKey(self, member), bindMember(self, member), useCapture, priority, useWeakReference,
            lifeOf(self), objectOf(self));
    }
    template <class O, class C, class E>
        requires std::derived_from<O, C> && std::derived_from<E, Event>
    void removeEventListener(const std::u16string& type, O* owner, void (C::*member)(E&), bool useCapture = false) {
        C* self = owner;
        remove(type, memberKey(self, member), useCapture);
    }

    ListenerHandle addEventListener(const std::u16string& type, Handler handler, bool useCapture = false,
                                    int priority = 0, bool useWeakReference = false);
    void removeEventListener(const std::u16string& type, ListenerHandle handle, bool useCapture = false);

    // A function value as listener (code that registers through a Value); identity is the function.
    void addEventListener(const std::u16string& type, const std::shared_ptr<Function>& fn, bool useCapture = false,
                          int priority = 0, bool useWeakReference = false);
    void removeEventListener(const std::u16string& type, const std::shared_ptr<Function>& fn, bool useCapture = false);

    // Sends the event through the capture, target and bubble phases; an event that was sent before
    // is cloned first. Exceptions from listeners reach the caller, as in the runtime. Returns
    // false when a listener prevented the default. An error event (but an uncaught-error event)
    // for which no listener is in the event flow is thrown instead, as a copy of its ErrorEvent.
    bool dispatchEvent(Event& event) {
        const uint64_t bit = typeBit(event.type());
        EventDispatcher* const parent = eventParent();
        // A lone target that does not listen for the type, the most common case, ends here.
        if (!parent && !mayListen(bit)) {
            if (event.throwsUnheard_) throwUnheard(event);
            if (!event.dispatched_) event.markDispatched(aggregate_ ? aggregateTarget().get() : this);
            return true;
        }
        return parent ? dispatchThrough(event, bit, parent) : dispatchAtTarget(event, bit);
    }
    bool dispatchEvent(const std::shared_ptr<Event>& event) { return dispatchEvent(*event); }

    bool hasEventListener(const std::u16string& type) const;
    // True when this object or an ancestor in the event flow listens for the type.
    bool willTrigger(const std::u16string& type) const;
    // Drops every listener (a movie that is unloaded and stopped).
    void removeAllEventListeners();

    // The next object up the event flow (the display list's parent); none for plain dispatchers.
    virtual EventDispatcher* eventParent() const { return nullptr; }

    // Every live dispatcher that listens for a broadcast type ("enterFrame", "exitFrame",
    // "frameConstructed", "render", "activate", "deactivate"), in registration order.
    static std::vector<std::shared_ptr<EventDispatcher>> broadcastTargets(const std::u16string& type);

    // The owner of the innermost listener that let an exception escape, for routing the uncaught
    // error to its movie; taking it clears it.
    static std::weak_ptr<Object> takeErrorOrigin();

    struct Key {
        const void* owner = nullptr;
        const std::type_info* memberType = nullptr;
        std::array<unsigned char, 16> member{};
        uint64_t handle = 0;
        bool operator==(const Key& o) const {
            return owner == o.owner && handle == o.handle && member == o.member &&
                   (memberType == o.memberType || (memberType && o.memberType && *memberType == *o.memberType));
        }
    };

private:
    struct Entry;
    struct ListenerList;
    struct ListenerSet;
    struct Lists;
    class Pins;

    template <class C, class M>
    static Key memberKey(C* owner, M member) {
        static_assert(sizeof(M) <= 16, "member function pointer larger than expected");
        Key k;
        k.owner = owner;
        k.memberType = &typeid(M);
        std::memcpy(k.member.data(), &member, sizeof(M));
        return k;
    }
    template <class C, class E>
    static Handler bindMember(C* owner, void (C::*member)(E&)) {
        return [owner, member](Event& e) {
            if constexpr (std::is_same_v<E, Event>) {
                (owner->*member)(e);
            } else {
                auto* typed = dynamic_cast<E*>(&e);
                if (!typed) throw errors::coercionFailed(e.toString(), u"the listener's event class");
                (owner->*member)(*typed);
            }
        };
    }
    template <class C>
    static std::weak_ptr<void> lifeOf(C* owner) {
        if constexpr (std::is_base_of_v<Object, C>)
            return static_cast<const Object*>(owner)->lifeToken();
        else
            return {};
    }
    template <class C>
    static Object* objectOf(C* owner) {
        if constexpr (std::is_base_of_v<Object, C>)
            return owner;
        else
            return nullptr;
    }

    void add(const std::u16string& type, const Key& key, Handler fn, bool capture, int priority, bool weak,
             std::weak_ptr<void> life, Object* ownerObject);
    void remove(const std::u16string& type, const Key& key, bool capture);
    bool dispatchAtTarget(Event& event, uint64_t bit);
    [[noreturn]] void throwUnheard(const Event& event);
    // The owner of a listener of this dispatcher, or the dispatcher itself: whose movie gets an
    // error event that nobody listens for.
    Object* listenerOwner();
    bool dispatchThrough(Event& event, uint64_t bit, EventDispatcher* parent);
    void invoke(Event& event, uint64_t bit, bool capture);
    ListenerSet* find(const std::u16string& type, uint64_t bit, bool capture) const;
    ListenerSet* findByNumber(uint32_t type, bool capture) const;
    bool listensTo(const std::u16string& type, uint64_t bit) const;
    // One of 64 bits for each type, taken from its length and first and last units, for each
    // phase's lists: most objects of a flow are passed over without looking at their lists.
    static uint64_t typeBit(const std::u16string& type) {
        const size_t n = type.size();
        const uint64_t units = n == 0 ? 0 : uint64_t{type[0]} << 16 | uint64_t{type[n - 1]} << 32;
        return uint64_t{1} << (((units | n) * 0x9E3779B97F4A7C15ULL) >> 58);
    }
    bool mayListen(uint64_t bit) const { return ((typeBits_[0] | typeBits_[1]) & bit) != 0; }
    void recountBits();
    void dropAll();
    // Lists this dispatcher for the broadcast types it listens to, with the running player.
    void joinBroadcasts();
    // A strong reference to this dispatcher when a shared_ptr owns it, for holding it through a dispatch.
    std::shared_ptr<Object> pin();
    // The object that aggregates this dispatcher, while it lives.
    std::shared_ptr<EventDispatcher> aggregateTarget() const;

    std::unique_ptr<Lists> lists_;
    std::unique_ptr<std::weak_ptr<EventDispatcher>> aggregate_;  // none for a plain dispatcher
    uint64_t typeBits_[2] = {0, 0};  // [capture]
    bool owned_ = false;
};

}  // namespace flash::events
