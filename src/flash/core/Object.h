// The root of every runtime object: class record, dynamic properties, access by name.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flash/core/Value.h"

namespace flash {

class ClassInfo;

class Object : public std::enable_shared_from_this<Object> {
public:
    // Inline: events and other short-lived objects are made by the million.
    Object() = default;
    // A copy takes the dynamic properties and the class, never the identity (life token).
    Object(const Object& other);
    Object& operator=(const Object& other);
    virtual ~Object();

    // The record of this object's class: the one set by the constructing path (movie art classes
    // share a native C++ type), else the record registered for the C++ type.
    const ClassInfo& classInfo() const;
    const std::u16string& className() const;

    // Access by name: the class's members first (through its bases), then dynamic properties,
    // then the dynamic functions of the class.
    virtual Value getProperty(std::u16string_view name);
    virtual void setProperty(std::u16string_view name, const Value& value);
    virtual bool hasProperty(std::u16string_view name) const;
    virtual bool deleteProperty(std::u16string_view name);
    virtual Value callProperty(std::u16string_view name, std::span<const Value> args = {});

    // Dynamic properties in insertion order (the order in which "for in" yields them).
    using DynamicEntry = std::pair<std::u16string, Value>;
    const std::vector<DynamicEntry>& dynamicProperties() const;
    const Value* findDynamic(std::u16string_view name) const;
    void setDynamic(std::u16string_view name, const Value& value);
    // Drops every dynamic property at once (one by one, each removal would cost the whole table).
    void clearDynamic();

    virtual Value valueOf();
    // "[object ClassName]" with the short class name, as the runtime prints objects.
    virtual std::u16string toString() const;

    // A token that expires with this object: listeners and closures hold it weakly so that they
    // can tell a dead owner without holding a strong reference to it.
    std::weak_ptr<void> lifeToken() const;

    template <class T>
    std::shared_ptr<T> sharedAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
    template <class T>
    std::weak_ptr<T> weakAs() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }

    // The construction path's access to the second phase (create, createAs).
    struct Construction {
        static void finish(Object& object, const ClassInfo* asClass);
    };

protected:
    // The second construction phase, run by create() once the object is owned by a shared_ptr, so
    // that overrides see a complete object and may use shared_from_this().
    virtual void initialize() {}

private:
    friend struct Construction;

    struct DynamicTable;
    // Out of line, so that the table stays opaque here.
    struct DropTable {
        void operator()(DynamicTable* table) const;
    };

    std::shared_ptr<const ClassInfo> class_;
    // The record found for the C++ type, remembered: every access by name asks for it.
    mutable const ClassInfo* typeClass_ = nullptr;
    std::unique_ptr<DynamicTable, DropTable> dynamic_;
    mutable std::shared_ptr<char> life_;
};

// The one construction path of runtime objects: construct, then the second phase.
template <class T, class... A>
std::shared_ptr<T> create(A&&... args) {
    auto object = std::make_shared<T>(std::forward<A>(args)...);
    Object::Construction::finish(*object, nullptr);
    return object;
}

// The runtime's plain Object: dynamic properties only.
std::shared_ptr<Object> newObject(std::initializer_list<std::pair<std::u16string, Value>> properties = {});

}  // namespace flash
