/*
 * Gives every runtime object its class record, its dynamic properties and access to members by
 * name. A lookup asks classInfo() for the declared members and falls back on the object's own
 * DynamicTable and on the class's prototype functions; reading, writing and calling each have
 * their own order of search. Methods read as values become closures that do not own their receiver
 * and test its life token before they touch it. The table is created on the first dynamic write
 * and may hold deleted entries, so its order is read only through dynamicProperties(), which
 * compacts it first.
 */
#include "flash/core/Object.h"

#include <algorithm>

#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "flash/core/Registration.h"
#include "flash/core/TextMap.h"

namespace flash {

// Dynamic properties in insertion order; objects used as maps get a hash index once they grow,
// so that access by name stays constant-time. With an index, a delete only leaves a hole (an entry
// whose name the index places elsewhere or not at all); the holes go in one pass when the order is
// read or when they make up half the table, so that deleting every property costs linear time.
struct Object::DynamicTable {
    static constexpr size_t kIndexFrom = 8;
    std::vector<DynamicEntry> entries;
    TextMap<size_t> index;
    size_t holes = 0;

    const DynamicEntry* find(std::u16string_view name) const {
        // An empty index means that the table is small and is searched from front to back. It
        // cannot be empty while holes remain, because erase() compacts once more than half of the
        // entries are holes.
        if (!index.empty()) {
            auto it = index.find(name);
            return it == index.end() ? nullptr : &entries[it->second];
        }
        for (const auto& e : entries)
            if (e.first == name) return &e;
        return nullptr;
    }
    void reindex() {
        index.clear();
        // A table that shrinks below the threshold goes back to the linear search, since its index
        // stays cleared.
        if (entries.size() < kIndexFrom) return;
        index.reserve(entries.size());
        for (size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
    }
    // The position has to match as well as the name: if "a" is deleted at 0 and added again at 8,
    // the index says 8 and entry 0 stays a hole.
    bool isHole(size_t i) const {
        auto it = index.find(entries[i].first);
        return it == index.end() || it->second != i;
    }
    void compact() {
        if (holes == 0) return;
        // The index must keep the old positions until the loop ends, because isHole() compares
        // against them; only then is it rebuilt for the moved entries.
        size_t kept = 0;
        for (size_t i = 0; i < entries.size(); ++i) {
            if (isHole(i)) continue;
            if (kept != i) entries[kept] = std::move(entries[i]);
            ++kept;
        }
        entries.resize(kept);
        holes = 0;
        reindex();
    }
    void set(std::u16string_view name, const Value& value) {
        // An existing name keeps its place in the order; only its value changes.
        if (auto* e = const_cast<DynamicEntry*>(find(name))) {
            e->second = value;
            return;
        }
        entries.emplace_back(std::u16string(name), value);
        if (!index.empty())
            index.emplace(entries.back().first, entries.size() - 1);
        else if (entries.size() >= kIndexFrom)
            reindex();
    }
    // The value leaves through `doomed`, so that whatever its destruction does finds the table whole.
    bool erase(std::u16string_view name, Value& doomed) {
        if (index.empty()) {
            auto it = std::find_if(entries.begin(), entries.end(), [&](const DynamicEntry& e) { return e.first == name; });
            if (it == entries.end()) return false;
            doomed = std::move(it->second);
            entries.erase(it);
            return true;
        }
        auto it = index.find(name);
        if (it == index.end()) return false;
        doomed = std::move(entries[it->second].second);
        entries[it->second].second = Value();
        index.erase(it);
        ++holes;
        // With 8 entries the fifth delete triggers this (10 > 8). Three entries remain, too few
        // for an index, so the table is searched linearly from then on.
        if (holes * 2 > entries.size()) compact();
        return true;
    }
};

// The deleter is defined here because DynamicTable is a complete type only in this file, and
// delete needs the complete type.
void Object::DropTable::operator()(DynamicTable* table) const {
    delete table;
}

// The copy gets its own table, so adding or deleting a property on one object does not show on the
// other. The life token is not copied: closures bound to the original follow the original's
// lifetime alone.
Object::Object(const Object& other)
    : std::enable_shared_from_this<Object>(other),
      class_(other.class_),
      dynamic_(other.dynamic_ ? std::unique_ptr<DynamicTable, DropTable>(new DynamicTable(*other.dynamic_)) : nullptr) {}

Object& Object::operator=(const Object& other) {
    if (this != &other) {
        class_ = other.class_;
        dynamic_ = other.dynamic_ ? std::unique_ptr<DynamicTable, DropTable>(new DynamicTable(*other.dynamic_)) : nullptr;
    }
    return *this;
}

Object::~Object() = default;

// The class is set before prepareInstance() and initialize() run, so both already see it through
// classInfo(). A class record that no shared_ptr owns cannot be kept here, and the object then
// goes by its C++ type.
void Object::Construction::finish(Object& object, const ClassInfo* asClass) {
    if (asClass) {
        if (auto owned = asClass->weak_from_this().lock()) object.class_ = std::static_pointer_cast<const ClassInfo>(owned);
        asClass->prepareInstance(object);
    }
    object.initialize();
}

const ClassInfo& Object::classInfo() const {
    if (class_) return *class_;
    if (typeClass_) return *typeClass_;
    // Only a successful lookup is cached; a type without a record falls back to Object's class and
    // is looked up again next time.
    if (const ClassInfo* c = ClassInfo::forType(typeid(*this), this)) return *(typeClass_ = c);
    return ClassInfo::objectClass();
}

const std::u16string& Object::className() const {
    return classInfo().name();
}

namespace {
Value boundMethod(Object& self, const MethodInfo& m) {
    std::weak_ptr<Object> weak;
    try {
        // Throws for an object that no shared_ptr owns, such as one on the stack. The closure then
        // works with the raw pointer, guarded by the life token.
        weak = self.shared_from_this();
    } catch (const std::bad_weak_ptr&) {
    }
    Object* raw = &self;
    std::weak_ptr<void> alive = self.lifeToken();
    // Held as a bare pointer, so the MethodInfo must outlive the closure.
    const MethodInfo* info = &m;
    // The closure keeps its receiver weakly: a method closure never keeps its object alive.
    return Value(makeFunction([weak, raw, alive, info](std::span<const Value> args) -> Value {
        if (alive.expired()) return Value();
        // The lock keeps the receiver alive until the call returns, even if the method drops the
        // last other reference to it.
        if (auto strong = weak.lock()) return info->call(*strong, args);
        return info->call(*raw, args);
    }));
}

Value boundPrototype(Object& self, const PrototypeFn& fn) {
    Object* raw = &self;
    std::weak_ptr<void> alive = self.lifeToken();
    PrototypeFn copy = fn;
    return Value(makeFunction([raw, alive, copy](std::span<const Value> args) -> Value {
        if (alive.expired()) return Value();
        return copy(*raw, args);
    }));
}
}  // namespace

// Declared members come before dynamic ones, and prototype functions come last, so a dynamic
// property can shadow a prototype function but not a method. A property without a getter reads as
// an empty Value. Each read of a method makes a new Function object.
Value Object::getProperty(std::u16string_view name) {
    const ClassInfo& cls = classInfo();
    if (const auto* p = cls.findProperty(name)) return p->get ? p->get(*this) : Value();
    if (const auto* m = cls.findMethod(name)) return boundMethod(*this, *m);
    if (const Value* v = findDynamic(name)) return *v;
    if (const auto* fn = cls.findPrototypeFunction(name)) return boundPrototype(*this, *fn);
    return Value();
}

void Object::setProperty(std::u16string_view name, const Value& value) {
    const ClassInfo& cls = classInfo();
    if (const auto* p = cls.findProperty(name)) {
        if (!p->set) throw errors::readOnly(name, cls.name());
        p->set(*this, value);
        return;
    }
    if (cls.findMethod(name)) throw errors::assignToMethod(name, cls.name());
    // Prototype functions are not checked, so writing to such a name creates a dynamic property
    // that hides the function.
    setDynamic(name, value);
}

bool Object::hasProperty(std::u16string_view name) const {
    const ClassInfo& cls = classInfo();
    return cls.hasInstanceMember(name) || findDynamic(name) || cls.findPrototypeFunction(name);
}

bool Object::deleteProperty(std::u16string_view name) {
    // Declared out here so that the removed value is destroyed only after erase() has finished
    // with the table.
    Value doomed;
    return dynamic_ && dynamic_->erase(name, doomed);
}

// Calls a method directly, without the closure getProperty() would build. A dynamic value that is
// not a function throws at once instead of falling through to a prototype function of the same
// name. Unlike in getProperty(), a declared property is tried last.
Value Object::callProperty(std::u16string_view name, std::span<const Value> args) {
    const ClassInfo& cls = classInfo();
    if (const auto* m = cls.findMethod(name)) return m->call(*this, args);
    if (const Value* v = findDynamic(name)) {
        if (auto f = v->as<Function>()) return f->call(args);
        throw errors::notAFunction(name);
    }
    if (const auto* fn = cls.findPrototypeFunction(name)) return (*fn)(*this, args);
    if (const auto* p = cls.findProperty(name); p && p->get) {
        if (auto f = p->get(*this).as<Function>()) return f->call(args);
    }
    throw errors::notAFunction(name);
}

const std::vector<Object::DynamicEntry>& Object::dynamicProperties() const {
    static const std::vector<DynamicEntry> none;
    if (!dynamic_) return none;
    // Drops the holes so that the caller sees live entries only. The returned reference is to the
    // table itself, so a later write or delete can invalidate iterators into it.
    dynamic_->compact();
    return dynamic_->entries;
}

// The pointer leads into the table's vector and holds only until the next change to the dynamic
// properties.
const Value* Object::findDynamic(std::u16string_view name) const {
    if (!dynamic_) return nullptr;
    const DynamicEntry* e = dynamic_->find(name);
    return e ? &e->second : nullptr;
}

void Object::setDynamic(std::u16string_view name, const Value& value) {
    if (!dynamic_) dynamic_.reset(new DynamicTable());
    dynamic_->set(name, value);
}

void Object::clearDynamic() {
    // The values may own objects whose destruction looks back here: the table is gone first.
    auto doomed = std::move(dynamic_);
}

Value Object::valueOf() {
    return Value(toString());
}

std::u16string Object::toString() const {
    return u"[object " + classInfo().shortName() + u"]";
}

std::weak_ptr<void> Object::lifeToken() const {
    // Created on first request. The object holds the only shared_ptr and hands out weak ones, so
    // the token expires when the object is destroyed.
    if (!life_) life_ = std::make_shared<char>(0);
    return life_;
}

std::shared_ptr<Object> newObject(std::initializer_list<std::pair<std::u16string, Value>> properties) {
    auto o = std::make_shared<Object>();
    // A repeated name keeps its first position and takes the last value.
    for (const auto& [k, v] : properties) o->setDynamic(k, v);
    return o;
}

namespace {
const auto objectRegistration = Registration<Object>(u"Object", u"").dynamic();
const auto functionRegistration = Registration<Function>(u"Function", u"Object")
                                      .noConstructor()
                                      .getter(u"length", &Function::length);
}  // namespace

}  // namespace flash
