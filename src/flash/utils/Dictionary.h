// The runtime's Dictionary: objects as keys by identity, other keys by their text.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "flash/core/Object.h"

namespace flash::utils {

class Dictionary : public Object {
public:
    // With weak keys an entry goes away once nothing else holds its key object.
    explicit Dictionary(bool weakKeys = false);
    ~Dictionary() override;

    bool weakKeys() const { return weak_; }

    // undefined when absent.
    Value get(const Value& key) const;
    void set(const Value& key, const Value& value);
    bool has(const Value& key) const;
    bool remove(const Value& key);
    void clear();
    // The keys of the live entries, in insertion order (the order "for in" yields them).
    std::vector<Value> keys() const;
    size_t size() const;

    // Access by name reaches the entries keyed by that text.
    Value getProperty(std::u16string_view name) override;
    void setProperty(std::u16string_view name, const Value& value) override;
    bool hasProperty(std::u16string_view name) const override;
    bool deleteProperty(std::u16string_view name) override;

private:
    struct Key {
        const Object* object = nullptr;  // identity of an object key
        std::u16string text;             // any other key, as text
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Slot {
        Key key;
        Value strongKey;                // the key as given (weak mode: texts only)
        std::weak_ptr<Object> weakKey;  // weak mode: object keys
        Value value;
        bool live = true;
    };

    static Key keyOf(const Value& key);
    // The slot of a live entry, or null; drops an entry whose weak key died.
    Slot* find(const Key& key) const;
    bool dead(const Slot& s) const;
    void drop(size_t index) const;
    void compact() const;

    bool weak_;
    mutable std::vector<Slot> slots_;
    mutable std::unordered_map<Key, size_t, KeyHash> index_;
    mutable size_t dropped_ = 0;
};

}  // namespace flash::utils
