// A class record: full dotted name, base, constructor and members by name (the runtime's Class).
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "flash/core/Object.h"
#include "flash/core/ReflectionRecord.h"
#include "flash/core/TextMap.h"

namespace flash {

using TypeNameFn = std::u16string (*)();

struct PropertyInfo {
    enum class Kind : uint8_t { Field, Accessor };
    std::u16string name;
    TypeNameFn typeName = nullptr;
    Kind kind = Kind::Field;
    std::function<Value(Object&)> get;               // empty when write-only
    std::function<void(Object&, const Value&)> set;  // empty when read-only
};

// How many arguments a function takes: `required` up to `params`, any number from `required` on
// when `params` is negative (rest parameters, or a function that takes its arguments as they come).
struct Arity {
    int required = 0;
    int params = -1;
};

struct MethodInfo {
    std::u16string name;
    TypeNameFn returnType = nullptr;
    std::function<Value(Object&, std::span<const Value>)> call;
    Arity arity;
};

struct StaticInfo {
    enum class Kind : uint8_t { Variable, Constant, Accessor, Method };
    std::u16string name;
    TypeNameFn typeName = nullptr;
    Kind kind = Kind::Variable;
    std::function<Value()> get;
    std::function<void(const Value&)> set;
    std::function<Value(std::span<const Value>)> call;
    Arity arity;  // of a method
};

// Builds an instance; `asClass` is the class being constructed (a movie's art class shares its
// base's native type), applied before the object's second construction phase.
using MakeFn = std::function<std::shared_ptr<Object>(std::span<const Value> args, const ClassInfo* asClass)>;

// A function that every instance of a class (and of its subclasses) reaches by name, with the
// instance as receiver; not enumerable.
using PrototypeFn = std::function<Value(Object& self, std::span<const Value> args)>;

class ClassInfo : public Object {
public:
    ClassInfo(std::u16string name, std::u16string baseName, std::string library);

    const std::u16string& name() const { return name_; }
    std::u16string shortName() const;
    const std::u16string& baseName() const { return baseName_; }
    const std::string& library() const { return library_; }
    // The direct base's record, resolved by name in the class's library, then the runtime's.
    const ClassInfo* base() const;
    void setBase(std::shared_ptr<const ClassInfo> base);
    bool isSubclassOf(const ClassInfo& other) const;  // true for the class itself too
    bool isSubclassOf(std::u16string_view fullName) const;

    // Members, declared here or in a base.
    const PropertyInfo* findProperty(std::u16string_view name) const;
    const MethodInfo* findMethod(std::u16string_view name) const;
    bool hasInstanceMember(std::u16string_view name) const;
    // Statics are the class's own.
    const StaticInfo* findStatic(std::u16string_view name) const;

    // Wrong argument count -> ArgumentError; a class without constructor -> TypeError.
    std::shared_ptr<Object> construct(std::span<const Value> args = {}) const;
    // Builds with this class's constructor an instance of `asClass`, a subclass record that shares
    // this class's native type (a movie's art class); asClass prepares it before its second phase.
    std::shared_ptr<Object> constructAs(std::span<const Value> args, const ClassInfo& asClass) const;
    // Called on a new instance of this class before its second construction phase.
    virtual void prepareInstance(Object&) const {}

    void setPrototypeFunction(std::u16string_view name, PrototypeFn fn);
    bool removePrototypeFunction(std::u16string_view name);
    const PrototypeFn* findPrototypeFunction(std::u16string_view name) const;

    ReflectionRecord reflect() const;
    bool isDynamic() const { return dynamic_; }

    // Registration (Registration<T> fills these once, at start-up).
    void addProperty(PropertyInfo p);
    void addMethod(MethodInfo m);
    void addStatic(StaticInfo s);
    // `variadic`: any number of arguments from `required` on (the runtime's rest parameters).
    void setConstructor(MakeFn make, std::vector<TypeNameFn> params, size_t required, bool variadic = false);
    void setNativeType(std::type_index type, bool (*isInstance)(const Object&));
    void setDynamic(bool dynamic) { dynamic_ = dynamic; }
    const std::vector<TypeNameFn>& constructorParameters() const { return params_; }

    // The registered record of a C++ type, or of its nearest registered C++ base.
    static const ClassInfo* forType(const std::type_info& type, const Object* instance = nullptr);
    static const ClassInfo& objectClass();

    // A Class object exposes its statics by name.
    Value getProperty(std::u16string_view name) override;
    void setProperty(std::u16string_view name, const Value& value) override;
    bool hasProperty(std::u16string_view name) const override;
    Value callProperty(std::u16string_view name, std::span<const Value> args = {}) override;
    std::u16string toString() const override;

private:
    struct Flat;
    const Flat& flat() const;

    std::u16string name_;
    std::u16string baseName_;
    std::string library_;
    mutable std::shared_ptr<const ClassInfo> base_;
    mutable bool baseResolved_ = false;
    bool dynamic_ = false;
    std::vector<PropertyInfo> properties_;
    std::vector<MethodInfo> methods_;
    std::vector<StaticInfo> statics_;
    TextMap<size_t> staticIndex_;
    TextMap<PrototypeFn> prototype_;
    MakeFn make_;
    std::vector<TypeNameFn> params_;
    size_t required_ = 0;
    bool variadic_ = false;
    bool (*isInstance_)(const Object&) = nullptr;
    mutable std::shared_ptr<Flat> flat_;
};

}  // namespace flash
