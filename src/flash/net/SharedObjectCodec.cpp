/*
 * Turns a tree of script values into bytes and back for the shared object files. encode() writes a
 * fixed prefix and then the root object through Writer, each value as a tag byte followed by its
 * content. decode() checks the prefix and lets Reader rebuild the same tree, giving null for
 * damaged input. Both sides number objects in the order they are first met, so shared objects and
 * cycles are stored as references. That numbering must stay the same in Writer and Reader.
 */
#include "flash/net/SharedObjectCodec.h"

#include <bit>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "flash/core/Array.h"
#include "flash/core/Date.h"
#include "flash/core/Error.h"
#include "flash/core/Function.h"
#include "flash/core/Utf8.h"
#include "flash/utils/ByteArray.h"

namespace flash::net {
namespace {

constexpr uint8_t kMagic[] = {'V', 'S', 'O', 'L', 1};

// These numbers are stored in the files: changing one would make existing stores read wrongly.
enum Tag : uint8_t {
    Undefined = 0,
    NullTag = 1,
    False = 2,
    True = 3,
    Int = 4,
    Uint = 5,
    Number = 6,
    String = 7,
    PlainObject = 8,
    ArrayTag = 9,
    Bytes = 10,
    Reference = 11,
    DateTag = 12,
};

class Writer {
public:
    utils::Bytes out;

    // Lowest byte first on any machine: 258 is written as 2, 1, 0, 0.
    void u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void u64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void text(std::u16string_view s) {
        const std::string utf8 = toUtf8(s);
        // The length counts UTF-8 bytes, not UTF-16 units: "é" is one unit but is stored with
        // length 2.
        u32(static_cast<uint32_t>(utf8.size()));
        out.insert(out.end(), utf8.begin(), utf8.end());
    }

    void value(const Value& v, int depth) {
        switch (v.kind()) {
            case Value::Kind::Undefined: out.push_back(Undefined); return;
            case Value::Kind::Null: out.push_back(NullTag); return;
            case Value::Kind::Boolean: out.push_back(v.asBoolean() ? True : False); return;
            case Value::Kind::Int: out.push_back(Int); u32(static_cast<uint32_t>(v.toInt32())); return;
            case Value::Kind::Uint: out.push_back(Uint); u32(v.toUint32()); return;
            case Value::Kind::Number: out.push_back(Number); u64(std::bit_cast<uint64_t>(v.toNumber())); return;
            case Value::Kind::String: out.push_back(String); text(v.asString()); return;
            case Value::Kind::Object: object(*v.objectPtr(), depth); return;
        }
    }

    // Writes an object in full the first time and as a reference after that. With a root holding
    // the same array under "a" and "b", the root gets index 0 and the array 1, and "b" is stored
    // as reference 1. A function becomes undefined and takes no index, because the reader creates
    // no object for it.
    void object(const Object& o, int depth) {
        if (dynamic_cast<const Function*>(&o)) {
            out.push_back(Undefined);
            return;
        }
        if (auto it = seen_.find(&o); it != seen_.end()) {
            out.push_back(Reference);
            u32(it->second);
            return;
        }
        if (depth >= SharedObjectCodec::kMaxDepth) throw Error(u"Error #2130: Unable to flush SharedObject (data nested too deep).", 2130);
        // Numbered before its children are written, so that a child pointing back finds it and a
        // cycle ends in a reference instead of endless recursion.
        seen_.emplace(&o, static_cast<uint32_t>(seen_.size()));
        if (auto* bytes = dynamic_cast<const utils::ByteArray*>(&o)) {
            out.push_back(Bytes);
            u32(bytes->length());
            out.insert(out.end(), bytes->bytes().begin(), bytes->bytes().end());
        } else if (auto* date = dynamic_cast<const Date*>(&o)) {
            out.push_back(DateTag);
            u64(std::bit_cast<uint64_t>(date->time()));
        } else if (auto* array = dynamic_cast<const Array*>(&o)) {
            out.push_back(ArrayTag);
            u32(array->length());
            for (const Value& item : array->items()) value(item, depth + 1);
        } else {
            // Any other class is stored by its dynamic properties alone and comes back as a plain
            // object.
            const auto& props = o.dynamicProperties();
            out.push_back(PlainObject);
            u32(static_cast<uint32_t>(props.size()));
            for (const auto& [name, v] : props) {
                text(name);
                value(v, depth + 1);
            }
        }
    }

private:
    std::unordered_map<const Object*, uint32_t> seen_;
};

// Thrown by Reader on malformed input and caught in decode(), which turns it into null.
struct Damaged {};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> in) : in_(in) {}

    bool atEnd() const { return pos_ == in_.size(); }
    std::span<const uint8_t> take(size_t n) {
        // Compared with what is left, since pos_ + n could overflow; pos_ never passes the end, so
        // the subtraction cannot wrap.
        if (n > in_.size() - pos_) throw Damaged{};
        auto s = in_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    uint8_t byte() { return take(1)[0]; }
    uint32_t u32() {
        auto s = take(4);
        return uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24;
    }
    uint64_t u64() {
        // The low half is read in its own statement because the operands of | have no fixed order
        // of evaluation.
        const uint64_t lo = u32();
        return lo | uint64_t(u32()) << 32;
    }
    std::u16string text() {
        auto s = take(u32());
        return fromUtf8(std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
    }
    // Every element needs at least one byte: a count beyond what is left is a lie.
    uint32_t count() {
        const uint32_t n = u32();
        // Stops a count of 4000000000 with ten bytes left before the array case reserves room for
        // it.
        if (n > in_.size() - pos_) throw Damaged{};
        return n;
    }

    Value value(int depth) {
        switch (byte()) {
            case Undefined: return Value();
            case NullTag: return Value(null);
            case False: return Value(false);
            case True: return Value(true);
            case Int: return Value(static_cast<int32_t>(u32()));
            case Uint: return Value(u32());
            case Number: return Value(std::bit_cast<double>(u64()));
            case String: return Value(text());
            case Reference: {
                const uint32_t index = u32();
                // Only objects already begun can be referred to. One still being filled is
                // allowed, which is how a cycle is rebuilt.
                if (index >= objects_.size()) throw Damaged{};
                return Value(objects_[index]);
            }
            case Bytes: {
                auto s = take(u32());
                auto b = utils::ByteArray::fromBytes(s);
                objects_.push_back(b);
                return Value(b);
            }
            case DateTag: {
                auto d = create<Date>(std::bit_cast<double>(u64()));
                objects_.push_back(d);
                return Value(d);
            }
            case ArrayTag: {
                if (depth >= SharedObjectCodec::kMaxDepth) throw Damaged{};
                auto a = create<Array>();
                // Added before its items are read, to match the writer's numbering; otherwise
                // nested objects would take lower indexes and references would hit the wrong ones.
                objects_.push_back(a);
                const uint32_t n = count();
                a->items().reserve(n);
                for (uint32_t i = 0; i < n; ++i) a->items().push_back(value(depth + 1));
                return Value(a);
            }
            case PlainObject: return Value(object(depth));
            default: throw Damaged{};
        }
    }

    std::shared_ptr<Object> object(int depth) {
        if (depth >= SharedObjectCodec::kMaxDepth) throw Damaged{};
        auto o = newObject();
        objects_.push_back(o);
        const uint32_t n = count();
        for (uint32_t i = 0; i < n; ++i) {
            std::u16string name = text();
            // We never write a name twice; a repeat would orphan what it replaces, cycles and all.
            if (o->findDynamic(name)) throw Damaged{};
            o->setDynamic(name, value(depth + 1));
        }
        return o;
    }

    // A damaged file may have linked objects into cycles before the damage showed: unlink
    // everything read so far, so that it is freed.
    void discard() {
        // objects_ still holds each object here, so emptying one cannot free another before its
        // turn.
        for (auto& o : objects_) {
            o->clearDynamic();
            if (auto* a = dynamic_cast<Array*>(o.get())) a->items().clear();
        }
        objects_.clear();
    }

private:
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    std::vector<std::shared_ptr<Object>> objects_;
};

}  // namespace

utils::Bytes SharedObjectCodec::encode(const Object& data) {
    Writer w;
    w.out.assign(std::begin(kMagic), std::end(kMagic));
    w.object(data, 0);
    // The move is needed: a member of a local is not moved implicitly, and the whole buffer would
    // be copied.
    return std::move(w.out);
}

// The root must be a plain object and must end exactly where the input does; bytes left over count
// as damage. Each failure after the prefix, lack of memory included, goes through discard() before
// null is returned.
std::shared_ptr<Object> SharedObjectCodec::decode(std::span<const uint8_t> bytes) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return nullptr;
    Reader r(bytes.subspan(sizeof kMagic));
    try {
        if (r.byte() == PlainObject) {
            auto data = r.object(0);
            if (r.atEnd()) return data;
        }
    } catch (const Damaged&) {
    } catch (const std::bad_alloc&) {
    }
    r.discard();
    return nullptr;
}

}  // namespace flash::net
