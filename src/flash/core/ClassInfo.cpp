/*
 * Implements class records: registration fills in members, statics and a constructor, and lookups
 * by name read them back. Bases are linked by name and resolved on demand, since a class may be
 * registered before its base. Instance lookups go through flat(), a merged table of the whole base
 * chain that is built lazily and dropped when the record's own members or its base are set.
 * Statics stay with their own record and are reached through the property overrides. Two
 * process-wide maps lead from C++ types to records, one holding registrations and the other
 * caching the answers of forType.
 */
#include "flash/core/ClassInfo.h"

#include <unordered_map>

#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Registration.h"

namespace flash {
namespace {

// The record is not owned, so it has to outlive its entry. The function lets forType test an
// object whose exact type is not registered.
struct NativeType {
    const ClassInfo* cls;
    bool (*isInstance)(const Object&);
};
// A function-local static is created on first use, so registrations running during static
// initialisation in other source files find it ready.
std::unordered_map<std::type_index, NativeType>& nativeTypes() {
    static std::unordered_map<std::type_index, NativeType> types;
    return types;
}
// Caches answers of forType, null ones included. setNativeType empties it because a new
// registration may be a closer match.
std::unordered_map<std::type_index, const ClassInfo*>& resolvedTypes() {
    static std::unordered_map<std::type_index, const ClassInfo*> resolved;
    return resolved;
}

// Counts the records from c up to its root, c included: a root gives 1, its direct subclass 2,
// null 0.
size_t depth(const ClassInfo* c) {
    size_t d = 0;
    for (; c; c = c->base()) ++d;
    return d;
}

}  // namespace

// Every member reachable from the class, derived declarations hiding base ones; built on first use.
struct ClassInfo::Flat {
    // The pointers lead into the member vectors of the records in the chain, and growth of such a
    // vector invalidates them. This is why addProperty and addMethod reset flat_.
    TextMap<const PropertyInfo*> properties;
    TextMap<const MethodInfo*> methods;
};

ClassInfo::ClassInfo(std::u16string name, std::u16string baseName, std::string library)
    : name_(std::move(name)), baseName_(std::move(baseName)), library_(std::move(library)) {}

// "a.b.Shape" gives "Shape"; a name without a dot is returned whole.
std::u16string ClassInfo::shortName() const {
    const auto dot = name_.rfind(u'.');
    return dot == std::u16string::npos ? name_ : name_.substr(dot + 1);
}

const ClassInfo* ClassInfo::base() const {
    // An empty base name marks a root, whose base is null unless setBase supplied one.
    if (!baseResolved_ && !baseName_.empty()) {
        if (const auto* lib = NativeLibrary::find(library_)) base_ = lib->find(baseName_);
        if (!base_)
            if (const auto* rt = NativeLibrary::find(NativeLibrary::RUNTIME)) base_ = rt->find(baseName_);
        // A base that is not registered yet is looked for again next time instead of being
        // remembered as missing (registrations run in no fixed order at start-up).
        baseResolved_ = base_ != nullptr;
    }
    return base_.get();
}

// Counts as resolved even when null is passed, so the lookup by name no longer runs. baseName_
// keeps its old text, which reflect still reports.
void ClassInfo::setBase(std::shared_ptr<const ClassInfo> base) {
    base_ = std::move(base);
    baseResolved_ = true;
    flat_.reset();
}

// Records with the same full name count as one class, even when they are different objects, for
// example from two libraries.
bool ClassInfo::isSubclassOf(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base())
        if (c == &other || c->name_ == other.name_) return true;
    return false;
}

bool ClassInfo::isSubclassOf(std::u16string_view fullName) const {
    for (const ClassInfo* c = this; c; c = c->base())
        if (c->name_ == fullName) return true;
    return false;
}

const ClassInfo::Flat& ClassInfo::flat() const {
    if (!flat_) {
        auto f = std::make_shared<Flat>();
        std::vector<const ClassInfo*> chain;
        for (const ClassInfo* c = this; c; c = c->base()) chain.push_back(c);
        // Goes from the root down to this class, so later entries overwrite inherited ones. The
        // erase calls keep a name in only one of the two maps: a derived method named x removes a
        // base property x, and findProperty(x) then gives null.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            for (const auto& p : (*it)->properties_) {
                f->properties[p.name] = &p;
                f->methods.erase(p.name);
            }
            for (const auto& m : (*it)->methods_) {
                f->methods[m.name] = &m;
                f->properties.erase(m.name);
            }
        }
        flat_ = std::move(f);
    }
    return *flat_;
}

const PropertyInfo* ClassInfo::findProperty(std::u16string_view name) const {
    const auto& f = flat();
    auto it = f.properties.find(name);
    return it == f.properties.end() ? nullptr : it->second;
}

const MethodInfo* ClassInfo::findMethod(std::u16string_view name) const {
    const auto& f = flat();
    auto it = f.methods.find(name);
    return it == f.methods.end() ? nullptr : it->second;
}

bool ClassInfo::hasInstanceMember(std::u16string_view name) const {
    return findProperty(name) || findMethod(name);
}

// The index stores positions rather than pointers, so it stays right when statics_ grows.
const StaticInfo* ClassInfo::findStatic(std::u16string_view name) const {
    auto it = staticIndex_.find(name);
    return it == staticIndex_.end() ? nullptr : &statics_[it->second];
}

std::shared_ptr<Object> ClassInfo::construct(std::span<const Value> args) const {
    return constructAs(args, *this);
}

// Arguments are checked against this class's constructor, while asClass is merely handed on to
// make_.
std::shared_ptr<Object> ClassInfo::constructAs(std::span<const Value> args, const ClassInfo& asClass) const {
    if (!make_) throw TypeError(u"Error #1115: " + name_ + u" is not a constructor.", 1115);
    // The error reports the bound that was broken: with 1 required and 3 declared, no arguments
    // reports 1 and four report 3. A variadic constructor has no upper bound.
    if (args.size() < required_ || (!variadic_ && args.size() > params_.size()))
        throw errors::argumentCount(name_ + u"()", args.size() < required_ ? required_ : params_.size(), args.size());
    return make_(args, &asClass);
}

void ClassInfo::setPrototypeFunction(std::u16string_view name, PrototypeFn fn) {
    prototype_[std::u16string(name)] = std::move(fn);
}

// Affects this record alone; a function of the same name in a base becomes reachable again.
bool ClassInfo::removePrototypeFunction(std::u16string_view name) {
    auto it = prototype_.find(name);
    if (it == prototype_.end()) return false;
    prototype_.erase(it);
    return true;
}

// The nearest record in the chain wins. The pointer leads into that record's table, so it must not
// be used after the function is removed.
const PrototypeFn* ClassInfo::findPrototypeFunction(std::u16string_view name) const {
    for (const ClassInfo* c = this; c; c = c->base()) {
        if (c->prototype_.empty()) continue;
        auto it = c->prototype_.find(name);
        if (it != c->prototype_.end()) return &it->second;
    }
    return nullptr;
}

ReflectionRecord ClassInfo::reflect() const {
    ReflectionRecord r;
    r.name = name_;
    r.base = baseName_;
    r.isDynamic = dynamic_;
    auto typeOf = [](TypeNameFn fn) { return fn ? fn() : std::u16string(u"*"); };
    // The walk starts at this class and takes the first declaration of a name, so an override is
    // listed once, under the class that overrides it.
    TextMap<bool> seen;
    for (const ClassInfo* c = this; c; c = c->base()) {
        for (const auto& p : c->properties_) {
            if (!seen.emplace(p.name, true).second) continue;
            ReflectionRecord::Member m{p.name, typeOf(p.typeName),
                                       p.kind == PropertyInfo::Kind::Field ? ReflectionRecord::MemberKind::Variable
                                                                           : ReflectionRecord::MemberKind::Accessor,
                                       u"", c->name_};
            if (m.kind == ReflectionRecord::MemberKind::Accessor)
                m.access = p.get && p.set ? u"readwrite" : (p.get ? u"readonly" : u"writeonly");
            r.members.push_back(std::move(m));
        }
        for (const auto& mt : c->methods_) {
            if (!seen.emplace(mt.name, true).second) continue;
            r.members.push_back({mt.name, typeOf(mt.returnType), ReflectionRecord::MemberKind::Method, u"", c->name_});
        }
    }
    for (const auto& s : statics_) {
        const auto kind = s.kind == StaticInfo::Kind::Constant   ? ReflectionRecord::MemberKind::Constant
                          : s.kind == StaticInfo::Kind::Method   ? ReflectionRecord::MemberKind::Method
                          : s.kind == StaticInfo::Kind::Accessor ? ReflectionRecord::MemberKind::Accessor
                                                                 : ReflectionRecord::MemberKind::Variable;
        r.statics.push_back({s.name, typeOf(s.typeName), kind, u"", name_});
    }
    return r;
}

void ClassInfo::addProperty(PropertyInfo p) {
    properties_.push_back(std::move(p));
    flat_.reset();
}

void ClassInfo::addMethod(MethodInfo m) {
    methods_.push_back(std::move(m));
    flat_.reset();
}

void ClassInfo::addStatic(StaticInfo s) {
    // A repeated name replaces the earlier static in its slot, so the order shown by reflect does
    // not change.
    if (auto it = staticIndex_.find(s.name); it != staticIndex_.end()) {
        statics_[it->second] = std::move(s);
        return;
    }
    // Must precede the push_back: size() is still the slot of the coming element, and s.name has
    // not been moved away.
    staticIndex_.emplace(s.name, statics_.size());
    statics_.push_back(std::move(s));
}

void ClassInfo::setConstructor(MakeFn make, std::vector<TypeNameFn> params, size_t required, bool variadic) {
    make_ = std::move(make);
    params_ = std::move(params);
    required_ = required;
    variadic_ = variadic;
}

void ClassInfo::setNativeType(std::type_index type, bool (*isInstance)(const Object&)) {
    isInstance_ = isInstance;
    // The last registration of a C++ type wins.
    nativeTypes().insert_or_assign(type, NativeType{this, isInstance});
    resolvedTypes().clear();
}

const ClassInfo* ClassInfo::forType(const std::type_info& type, const Object* instance) {
    auto& resolved = resolvedTypes();
    const std::type_index key(type);
    if (auto it = resolved.find(key); it != resolved.end()) return it->second;
    const ClassInfo* best = nullptr;
    // Without an instance only an exact match counts, as the base tests need an object to look at.
    if (auto it = nativeTypes().find(key); it != nativeTypes().end()) {
        best = it->second.cls;
    } else if (instance) {
        // An unregistered C++ subclass takes the record of its most derived registered base.
        size_t bestDepth = 0;
        for (const auto& [t, n] : nativeTypes()) {
            if (!n.isInstance || !n.isInstance(*instance)) continue;
            // An object can match several registered types along its base chain; the greatest
            // depth picks the most specific one.
            const size_t d = depth(n.cls);
            if (!best || d > bestDepth) best = n.cls, bestDepth = d;
        }
    }
    // A miss without an instance is not cached, because a later call with an instance may still
    // find a base for the same type.
    if (best || instance) resolved.emplace(key, best);
    return best;
}

const ClassInfo& ClassInfo::objectClass() {
    // Looked up once, at the first call. Object must be registered by then, or the fallback is
    // used for the rest of the run.
    static const ClassInfo* object = [] {
        const auto* rt = NativeLibrary::find(NativeLibrary::RUNTIME);
        auto cls = rt ? rt->find(u"Object") : nullptr;
        return cls.get();
    }();
    static const ClassInfo fallback(u"Object", u"", std::string(NativeLibrary::RUNTIME));
    return object ? *object : fallback;
}

Value ClassInfo::getProperty(std::u16string_view name) {
    if (const auto* s = findStatic(name)) {
        if (s->kind == StaticInfo::Kind::Method) {
            // Reading a static method yields a function that can outlive the record. The weak
            // token makes a late call return undefined instead of following a dangling pointer.
            std::weak_ptr<void> alive = lifeToken();
            const StaticInfo* info = s;
            return Value(makeFunction([alive, info](std::span<const Value> args) {
                if (alive.expired()) return Value();
                return info->call(args);
            }));
        }
        return s->get ? s->get() : Value();
    }
    return Object::getProperty(name);
}

void ClassInfo::setProperty(std::u16string_view name, const Value& value) {
    if (const auto* s = findStatic(name)) {
        // A static without a setter throws here rather than letting a dynamic property of the same
        // name hide it.
        if (!s->set) throw errors::readOnly(name, name_);
        s->set(value);
        return;
    }
    Object::setProperty(name, value);
}

bool ClassInfo::hasProperty(std::u16string_view name) const {
    return findStatic(name) || Object::hasProperty(name);
}

Value ClassInfo::callProperty(std::u16string_view name, std::span<const Value> args) {
    if (const auto* s = findStatic(name)) {
        // Calls the method directly, without building the wrapper that getProperty makes. Any
        // other static must hold a Function; there is no fallback to Object.
        if (s->kind == StaticInfo::Kind::Method) return s->call(args);
        const Value fn = s->get ? s->get() : Value();
        if (auto f = fn.as<Function>()) return f->call(args);
        throw errors::notAFunction(name);
    }
    return Object::callProperty(name, args);
}

std::u16string ClassInfo::toString() const {
    return u"[class " + shortName() + u"]";
}

namespace {
const auto classRegistration = Registration<ClassInfo>(u"Class", u"Object").noConstructor();
}

}  // namespace flash
