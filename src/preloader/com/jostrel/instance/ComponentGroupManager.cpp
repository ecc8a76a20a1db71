/*
 * Keeps one table of windows for each group name and one table that maps keys to windows.
 * addGroups disposes of the earlier members of the groups a window joins, then enters the window
 * in both kinds of table. A dispose listener takes a followed window out again, while disposePool
 * and disposeAllOpenFrame sweep windows by whether they have a parent.
 */
#include "com/jostrel/instance/ComponentGroupManager.h"

#include <algorithm>

#include "com/jostrel/events/ComponentEvent.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Error.h"
#include "flash/core/Registration.h"

namespace com::jostrel::instance {
namespace {

using ui::core::Component;

edition::PreloaderStatic<std::shared_ptr<ComponentGroupManager>> instance;

// A template, so that it serves both const and changeable tables. The first match is the only one,
// because put replaces a key instead of adding it twice.
template <class Table>
auto findKey(Table& table, std::u16string_view key) {
    return std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == key; });
}

// Maps key to window, replacing what the key held.
template <class Table, class Ptr>
void put(Table& table, const std::u16string& key, const Ptr& window) {
    // A replaced key keeps its place in the order; only a new key goes to the end.
    if (auto it = findKey(table, key); it != table.end())
        it->second = window;
    else
        table.emplace_back(key, window);
}

// A parent is enough: a window inside a container that is itself off the stage still counts as
// displayed.
bool onDisplay(const Component& window) {
    return window.parent() != nullptr;
}

}  // namespace

std::shared_ptr<ComponentGroupManager> ComponentGroupManager::Instance() {
    if (!*instance) instance = flash::create<ComponentGroupManager>();
    return *instance;
}

// The caller shares the table with the group, so changes made through the result reach the group.
// Null means that no group of that name exists yet.
std::shared_ptr<ComponentGroupManager::Table> ComponentGroupManager::findGroup(std::u16string_view name) const {
    for (const auto& g : _allGroups)
        if (g.name == name) return g.members;
    return nullptr;
}

void ComponentGroupManager::addGroups(const std::u16string& key, const ComponentPtr& window) {
    if (!window) throw flash::errors::nullReference();
    // Disposing of earlier members runs listeners, which may drop the last reference to this
    // manager, so one is held until the end.
    auto keep = sharedAs<ComponentGroupManager>();
    // During the conflicts a lookup of the key can still give the earlier window, since
    // addInstance runs last.
    addGroupsImp(window->groups(), key, window);
    addInstance(key, window);
}

void ComponentGroupManager::addGroupsImp(const std::vector<std::u16string>& groupNames, const std::u16string& key,
                                         const ComponentPtr& window) {
    // A window that is not followed keeps its entries after its own disposal, until another window
    // takes its key or a sweep removes it.
    const bool follow = edition::framework().groupFollowsPooledWindows || !window->isAddToPool;
    for (const auto& name : groupNames) {
        auto group = findGroup(name);
        if (group) {
            // Members leave tables during their own disposal, so walk a copy and skip those gone.
            const Table earlier = *group;
            for (const auto& [memberKey, member] : earlier) {
                const bool stillMember = std::any_of(group->begin(), group->end(), [&m = member](const auto& e) { return e.second == m; });
                // A window registered again is not in conflict with itself.
                if (!stillMember || member == window) continue;
                // The event goes out before the disposal, so that listeners can still use the
                // member.
                events::ComponentEvent conflict(events::ComponentEvent::GROUP_CONFLICT);
                member->dispatchEvent(conflict);
                member->dispose();
            }
            // A fresh table also drops members that had no dispose listener and so did not remove
            // themselves.
            if (!edition::framework().groupKeptAfterConflict) {
                group = std::make_shared<Table>();
                // Searched again by name, since a listener may have added groups and moved the
                // vector's elements. Groups are never erased from _allGroups, so the search
                // succeeds.
                std::find_if(_allGroups.begin(), _allGroups.end(), [&](const Group& g) { return g.name == name; })->members = group;
            }
        } else {
            group = std::make_shared<Table>();
            _allGroups.push_back({name, group});
        }
        put(*group, key, window);
        if (follow) window->addEventListener(Component::DISPOSE, this, &ComponentGroupManager::__disposeHandler);
    }
}

void ComponentGroupManager::addInstance(const std::u16string& key, const ComponentPtr& obj) {
    put(_allInstance, key, obj);
}

bool ComponentGroupManager::hasInstanceClass(std::u16string_view key) const {
    return findKey(_allInstance, key) != _allInstance.end();
}

// Gives null for an unknown key. The window found may be on display or not; the caller has to
// check.
ComponentGroupManager::ComponentPtr ComponentGroupManager::getInstanceByKey(std::u16string_view key) const {
    auto it = findKey(_allInstance, key);
    return it == _allInstance.end() ? nullptr : it->second;
}

void ComponentGroupManager::__disposeHandler(flash::events::Event& evt) {
    auto* window = dynamic_cast<Component*>(evt.currentTarget());
    if (!window) return;
    // The listener goes first: the table entries may hold the last references to the window, so
    // the pointer must not be followed after removeGroups.
    window->removeEventListener(Component::DISPOSE, this, &ComponentGroupManager::__disposeHandler);
    removeGroups(window);
}

void ComponentGroupManager::removeGroups(const Component* window) {
    deleteComponentByDict(window, _allInstance);
    for (auto& g : _allGroups) deleteComponentByDict(window, *g.members);
}

// Matches by window and not by key, so an entry that another window has since taken over stays.
// The pointer is only compared, never followed.
void ComponentGroupManager::deleteComponentByDict(const Component* window, Table& table) {
    auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.second.get() == window; });
    if (it != table.end()) table.erase(it);
}

void ComponentGroupManager::disposeWhere(bool displayed) {
    auto keep = sharedAs<ComponentGroupManager>();
    // The group tables forget the matching windows first, without disposing of them; the disposal
    // below works from _allInstance alone.
    for (auto& g : _allGroups)
        std::erase_if(*g.members, [&](const auto& e) { return onDisplay(*e.second) == displayed; });
    // Disposal of a followed window takes it out of the table meanwhile: visit a copy, once each.
    const Table entries = _allInstance;
    for (const auto& [key, window] : entries) {
        auto it = findKey(_allInstance, key);
        // Each window is tested against the live table, because an earlier disposal may have
        // removed, replaced or shown it. If disposing of A also disposes of a followed B, B is
        // skipped here.
        if (it == _allInstance.end() || it->second != window || onDisplay(*window) != displayed) continue;
        // Cleared before dispose, so that whatever runs during the disposal already sees the
        // window as not meant for the pool.
        window->isAddToPool = false;
        window->dispose();
        // The disposal may have changed the table and invalidated the iterator, hence the new
        // search. A window that was not followed is still there and is erased here.
        it = findKey(_allInstance, key);
        if (it != _allInstance.end() && it->second == window) _allInstance.erase(it);
    }
}

void ComponentGroupManager::disposePool() {
    disposeWhere(false);
}

void ComponentGroupManager::disposeAllOpenFrame() {
    disposeWhere(true);
}

// Only disposePool depends on the edition. Any other name passes, even an unknown one, and is left
// to Object.
bool ComponentGroupManager::callableInEdition(std::u16string_view name) const {
    return name != u"disposePool" || edition::framework().groupHasDisposePool;
}

// The three overrides agree on an absent method: calling it throws, reading it gives undefined,
// and hasProperty denies it. C++ callers of disposePool are not affected.
flash::Value ComponentGroupManager::callProperty(std::u16string_view name, std::span<const flash::Value> args) {
    if (!callableInEdition(name)) throw flash::errors::notAFunction(name);
    return Object::callProperty(name, args);
}

flash::Value ComponentGroupManager::getProperty(std::u16string_view name) {
    if (!callableInEdition(name)) return flash::Value();
    return Object::getProperty(name);
}

bool ComponentGroupManager::hasProperty(std::u16string_view name) const {
    return callableInEdition(name) && Object::hasProperty(name);
}

namespace {
using M = ComponentGroupManager;
const auto registration = flash::Registration<M>(u"com.jostrel.instance.ComponentGroupManager", u"Object", "preloader")
                              .staticAccessor(u"Instance", &M::Instance)
                              .method(u"addGroups", &M::addGroups)
                              .method(u"hasInstanceClass", &M::hasInstanceClass)
                              .method(u"getInstanceByKey", &M::getInstanceByKey)
                              .method(u"disposePool", &M::disposePool)
                              .method(u"disposeAllOpenFrame", &M::disposeAllOpenFrame);
}  // namespace

}  // namespace com::jostrel::instance
