/*
 * Keeps entries in a vector in insertion order, with a hash index from key to position. Removal
 * only marks a slot dead, so positions stay valid until compaction rebuilds both. Expired weak
 * keys are noticed on lookup, so even const reads may change the storage, and a pointer from find
 * must be used before the next call that adds or drops an entry.
 */
#include "flash/utils/Dictionary.h"

#include <functional>

#include "flash/core/Registration.h"

namespace flash::utils {

size_t Dictionary::KeyHash::operator()(const Key& k) const {
    return k.object ? std::hash<const void*>{}(k.object) : std::hash<std::u16string>{}(k.text);
}

Dictionary::Dictionary(bool weakKeys) : weak_(weakKeys) {}

Dictionary::~Dictionary() = default;

Dictionary::Key Dictionary::keyOf(const Value& key) {
    Key k;
    if (key.isObject())
        k.object = key.objectPtr();
    else
        k.text = key.toString();  // 1 and "1" are one key, as in the runtime
    return k;
}

bool Dictionary::dead(const Slot& s) const {
    // A text key in weak mode has an empty weakKey, which also reports expired; the object test
    // keeps such entries alive.
    return !s.live || (s.key.object && weak_ && s.weakKey.expired());
}

void Dictionary::drop(size_t index) const {
    Slot& s = slots_[index];
    index_.erase(s.key);
    s.live = false;
    s.strongKey = Value();
    s.weakKey.reset();
    s.value = Value();
    // Compacting replaces the slots and invalidates s, so it comes last. With 40 slots the 21st
    // drop triggers it, with 20 slots the 17th.
    if (++dropped_ > 16 && dropped_ > slots_.size() / 2) compact();
}

void Dictionary::compact() const {
    std::vector<Slot> kept;
    kept.reserve(slots_.size() - dropped_);
    // Weak keys that expired without a lookup go too, so fewer slots may remain than were
    // reserved.
    for (auto& s : slots_)
        if (!dead(s)) kept.push_back(std::move(s));
    slots_ = std::move(kept);
    index_.clear();
    for (size_t i = 0; i < slots_.size(); ++i) index_.emplace(slots_[i].key, i);
    dropped_ = 0;
}

Dictionary::Slot* Dictionary::find(const Key& key) const {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    const size_t i = it->second;
    if (dead(slots_[i])) {
        // A dead weak key's address may be reused by a new object: the entry must not match it.
        drop(i);
        return nullptr;
    }
    return &slots_[i];
}

Value Dictionary::get(const Value& key) const {
    const Slot* s = find(keyOf(key));
    return s ? s->value : Value();
}

void Dictionary::set(const Value& key, const Value& value) {
    Key k = keyOf(key);
    if (Slot* s = find(k)) {
        // The entry keeps its place and its first key: after setting 1 and then "1", keys() still
        // yields the number 1.
        s->value = value;
        return;
    }
    Slot s;
    s.key = k;
    if (k.object && weak_)
        s.weakKey = key.toObject();
    else
        s.strongKey = key;
    s.value = value;
    index_.emplace(std::move(k), slots_.size());
    slots_.push_back(std::move(s));
}

bool Dictionary::has(const Value& key) const {
    return find(keyOf(key)) != nullptr;
}

bool Dictionary::remove(const Value& key) {
    auto it = index_.find(keyOf(key));
    if (it == index_.end()) return false;
    // Read before drop marks the slot dead: an entry whose weak key expired is cleared out but
    // reported as not removed.
    const bool wasLive = !dead(slots_[it->second]);
    drop(it->second);
    return wasLive;
}

void Dictionary::clear() {
    slots_.clear();
    index_.clear();
    dropped_ = 0;
}

std::vector<Value> Dictionary::keys() const {
    std::vector<Value> out;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot& s = slots_[i];
        if (dead(s)) continue;
        out.push_back(s.key.object && weak_ ? Value(s.weakKey.lock()) : s.strongKey);
    }
    return out;
}

size_t Dictionary::size() const {
    size_t n = 0;
    // Needs a scan, since dropped_ does not count weak keys that expired unnoticed.
    for (const auto& s : slots_) n += !dead(s);
    return n;
}

Value Dictionary::getProperty(std::u16string_view name) {
    if (const Slot* s = find(Key{nullptr, std::u16string(name)})) return s->value;
    return Object::getProperty(name);
}

void Dictionary::setProperty(std::u16string_view name, const Value& value) {
    set(Value(name), value);
}

bool Dictionary::hasProperty(std::u16string_view name) const {
    return find(Key{nullptr, std::u16string(name)}) || Object::hasProperty(name);
}

bool Dictionary::deleteProperty(std::u16string_view name) {
    return remove(Value(name));
}

namespace {
const auto registration = Registration<Dictionary>(u"flash.utils.Dictionary", u"Object")
                              .dynamic()
                              .constructor<bool>(false);
}  // namespace

}  // namespace flash::utils
