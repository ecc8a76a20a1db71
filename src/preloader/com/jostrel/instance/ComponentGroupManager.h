// Exclusive window groups: a window joining a group disposes the group's earlier windows, and one
// window per key (its style name) is remembered so that the factory can hand it out again.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "com/jostrel/ui/core/Component.h"
#include "flash/core/Object.h"
#include "flash/events/Event.h"

namespace com::jostrel::instance {

class ComponentGroupManager : public flash::Object {
public:
    using ComponentPtr = std::shared_ptr<ui::core::Component>;

    ComponentGroupManager() = default;
    static std::shared_ptr<ComponentGroupManager> Instance();

    void addGroups(const std::u16string& key, const ComponentPtr& window);
    bool hasInstanceClass(std::u16string_view key) const;
    ComponentPtr getInstanceByKey(std::u16string_view key) const;
    // Dispose and forget the registered windows that are not on display, or that are.
    void disposePool();
    void disposeAllOpenFrame();

    // By name, an edition whose manager lacks disposePool finds nothing there.
    bool callableInEdition(std::u16string_view name) const;
    flash::Value getProperty(std::u16string_view name) override;
    flash::Value callProperty(std::u16string_view name, std::span<const flash::Value> args = {}) override;
    bool hasProperty(std::u16string_view name) const override;

private:
    // Texts to windows in insertion order; tables stay small (a few windows), and an entry keeps
    // its window alive while it stands.
    using Table = std::vector<std::pair<std::u16string, ComponentPtr>>;
    struct Group {
        std::u16string name;
        std::shared_ptr<Table> members;
    };

    void addGroupsImp(const std::vector<std::u16string>& groupNames, const std::u16string& key, const ComponentPtr& window);
    void __disposeHandler(flash::events::Event& evt);
    void removeGroups(const ui::core::Component* window);
    static void deleteComponentByDict(const ui::core::Component* window, Table& table);
    void addInstance(const std::u16string& key, const ComponentPtr& obj);
    std::shared_ptr<Table> findGroup(std::u16string_view name) const;
    void disposeWhere(bool onDisplay);

    std::vector<Group> _allGroups;
    Table _allInstance;
};

}  // namespace com::jostrel::instance
