// A code block's constant pool and class records: what the runtime needs to bind a movie's classes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace flash::swf {

// Entry 0 of every table is the implicit default ("" / 0 / any), so file indexes index directly.
struct ConstantPool {
    struct Namespace {
        uint8_t kind = 0x16;  // package namespace
        uint32_t name = 0;    // string index
        bool operator==(const Namespace&) const = default;
    };
    struct Multiname {
        uint8_t kind = 0x07;  // QName
        uint32_t ns = 0;      // namespace index (QName kinds)
        uint32_t name = 0;    // string index; for a type name, the multiname of the generic type
        uint32_t nsSet = 0;   // namespace set index (multiname kinds)
        std::vector<uint32_t> params;  // type name parameters
        bool operator==(const Multiname&) const = default;
    };
    enum : uint8_t {
        kQName = 0x07, kQNameA = 0x0D, kRTQName = 0x0F, kRTQNameA = 0x10, kRTQNameL = 0x11, kRTQNameLA = 0x12,
        kMultiname = 0x09, kMultinameA = 0x0E, kMultinameL = 0x1B, kMultinameLA = 0x1C, kTypeName = 0x1D,
    };
    enum : uint8_t {
        kPackageNamespace = 0x16, kPrivateNamespace = 0x05, kNamespace = 0x08, kPackageInternalNamespace = 0x17,
        kProtectedNamespace = 0x18, kExplicitNamespace = 0x19, kStaticProtectedNamespace = 0x1A,
    };

    std::vector<int32_t> ints{0};
    std::vector<uint32_t> uints{0};
    std::vector<double> doubles{0.0};
    std::vector<std::u16string> strings{u""};
    std::vector<Namespace> namespaces{Namespace{0, 0}};
    std::vector<std::vector<uint32_t>> nsSets{{}};
    std::vector<Multiname> multinames{Multiname{0, 0, 0, 0, {}}};

    // The string at a file index; out of range gives none (a hostile index is not a crash).
    const std::u16string* string(uint32_t index) const {
        return index < strings.size() ? &strings[index] : nullptr;
    }
    uint32_t addString(std::u16string text);
    uint32_t addPackageNamespace(std::u16string package);
    uint32_t addQName(std::u16string package, std::u16string name);
    // "pkg.Name" of a multiname, or "Name" without package; FormatError on a bad index. A name
    // through a namespace set gives the name in the set's first namespace.
    std::u16string dottedName(uint32_t multiname) const;
    // Every name the multiname may stand for: one per namespace of its set, in the set's order
    // and without repeats; the one dottedName for the other kinds.
    std::vector<std::u16string> dottedNames(uint32_t multiname) const;

    bool operator==(const ConstantPool&) const;
};

struct AbcFile {
    struct Instance {
        uint32_t name = 0;       // multiname index
        uint32_t superName = 0;  // multiname index, 0 for none
        uint8_t flags = 0x01;    // sealed
        uint32_t protectedNs = 0;
        std::vector<uint32_t> interfaces;
        bool operator==(const Instance&) const = default;
    };
    static constexpr uint8_t kProtectedNsFlag = 0x08;

    uint16_t minorVersion = 16, majorVersion = 46;
    ConstantPool pool;
    std::vector<Instance> instances;

    // The full dotted names of the classes the block defines, and of their bases.
    std::u16string className(size_t instance) const { return pool.dottedName(instances.at(instance).name); }
    std::u16string baseName(size_t instance) const;
    // The names the base may stand for (dottedNames), none for a class without a base.
    std::vector<std::u16string> baseNames(size_t instance) const;

    // Reads the pool and the class records (methods and metadata are walked over, the rest is not
    // read). Hostile bytes give a FormatError.
    static AbcFile read(std::span<const uint8_t> bytes);

    // A complete block for the pool and classes: each class gets empty initialisers and one script
    // defines them all.
    std::vector<uint8_t> write() const;

    // A block defining classes ("pkg.Name" with their bases) with extra strings at pool indexes 1
    // to n, in order: the movie's native code finds the names it calls there.
    struct ClassSpec {
        std::u16string name;
        std::u16string base;
    };
    static AbcFile forClasses(const std::vector<ClassSpec>& classes, const std::vector<std::u16string>& extraStrings);

    bool operator==(const AbcFile&) const;
};

}  // namespace flash::swf
