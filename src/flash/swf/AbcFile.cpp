/*
 * Converts between the bytes of an ActionScript code block and an AbcFile that holds its constant
 * pool and instance records. Reading goes strictly in file order: sections that are not kept are
 * still decoded field by field, because the next one starts where they end. Writing fills the
 * sections that reading drops with minimal methods, class records and one script. Names are
 * resolved on demand, from multiname to namespace to string, so reading leaves bad indexes in
 * place and the dotted-name lookups report them. Blocks made from class names fill their pool
 * through the add methods, which reuse equal entries.
 */
#include "flash/swf/AbcFile.h"

#include <algorithm>
#include <cstring>

#include "flash/core/NumberText.h"
#include "flash/swf/ByteReader.h"
#include "flash/swf/ByteWriter.h"
#include "flash/swf/FormatError.h"

namespace flash::swf {
namespace {

std::u16string number(uint64_t v) {
    return intToString(static_cast<int64_t>(v));
}

// Each table's count includes the implicit entry 0, which the file does not store: a count of 4 is
// followed by three entries, and 0 and 1 both mean none. p must hold just its default entries on
// arrival, so that the first entry pushed lands at index 1. Indexes from one table into another
// are stored unchecked, since some point at tables that are not read yet.
void readPool(ByteReader& in, ConstantPool& p) {
    for (uint32_t i = 1, n = in.encodedU32(); i < n; ++i) p.ints.push_back(static_cast<int32_t>(in.encodedU32()));
    for (uint32_t i = 1, n = in.encodedU32(); i < n; ++i) p.uints.push_back(in.encodedU32());
    for (uint32_t i = 1, n = in.encodedU32(); i < n; ++i) p.doubles.push_back(in.f64());
    for (uint32_t i = 1, n = in.encodedU32(); i < n; ++i) p.strings.push_back(in.utf8(in.encodedU32()));
    for (uint32_t i = 1, n = in.encodedU32(); i < n; ++i) {
        ConstantPool::Namespace ns;
        ns.kind = in.u8();
        switch (ns.kind) {
            case ConstantPool::kNamespace:
            case ConstantPool::kPackageNamespace:
            case ConstantPool::kPackageInternalNamespace:
            case ConstantPool::kProtectedNamespace:
            case ConstantPool::kExplicitNamespace:
            case ConstantPool::kStaticProtectedNamespace:
            case ConstantPool::kPrivateNamespace: break;
            default: throw FormatError(u"namespace " + number(i) + u" has unknown kind " + number(ns.kind));
        }
        ns.name = in.encodedU32();
        p.namespaces.push_back(ns);
    }
    for (uint32_t i = 1, n = in.encodedU32(); i < n; ++i) {
        std::vector<uint32_t> set;
        // A set stores its true member count, unlike the tables themselves, so this loop starts at
        // 0.
        for (uint32_t j = 0, m = in.encodedU32(); j < m; ++j) set.push_back(in.encodedU32());
        p.nsSets.push_back(std::move(set));
    }
    for (uint32_t i = 1, n = in.encodedU32(); i < n; ++i) {
        ConstantPool::Multiname m;
        m.kind = in.u8();
        switch (m.kind) {
            case ConstantPool::kQName:
            case ConstantPool::kQNameA:
                m.ns = in.encodedU32();
                m.name = in.encodedU32();
                break;
            case ConstantPool::kRTQName:
            case ConstantPool::kRTQNameA: m.name = in.encodedU32(); break;
            case ConstantPool::kRTQNameL:
            case ConstantPool::kRTQNameLA: break;
            case ConstantPool::kMultiname:
            case ConstantPool::kMultinameA:
                m.name = in.encodedU32();
                m.nsSet = in.encodedU32();
                break;
            case ConstantPool::kMultinameL:
            case ConstantPool::kMultinameLA: m.nsSet = in.encodedU32(); break;
            case ConstantPool::kTypeName:
                m.name = in.encodedU32();
                for (uint32_t j = 0, k = in.encodedU32(); j < k; ++j) m.params.push_back(in.encodedU32());
                break;
            // The kind decides which fields follow, so an unknown one cannot be stepped over:
            // there would be no telling where the next entry starts.
            default: throw FormatError(u"multiname " + number(i) + u" has unknown kind " + number(m.kind));
        }
        p.multinames.push_back(std::move(m));
    }
}

void skipU30s(ByteReader& in, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) in.encodedU32();
}

// The parameter count comes before the return type, but the types it counts come after, so it is
// held in params. It is used again at the end, because the list of parameter names has no count of
// its own. With two parameters and flags 0x88 the tail is an optional count, an index and a kind
// byte for each optional value, then two names.
void skipMethods(ByteReader& in) {
    for (uint32_t i = 0, n = in.encodedU32(); i < n; ++i) {
        const uint32_t params = in.encodedU32();
        in.encodedU32();  // return type
        skipU30s(in, params);
        in.encodedU32();  // name
        const uint8_t flags = in.u8();
        if (flags & 0x08) {  // optional parameters
            for (uint32_t j = 0, m = in.encodedU32(); j < m; ++j) {
                in.encodedU32();
                in.u8();
            }
        }
        if (flags & 0x80) skipU30s(in, params);  // parameter names
    }
}

void skipMetadata(ByteReader& in) {
    for (uint32_t i = 0, n = in.encodedU32(); i < n; ++i) {
        in.encodedU32();  // name
        const uint32_t items = in.encodedU32();
        // Each item takes two indexes, a key and a value, so their total is enough to step over
        // them in whatever order they are stored.
        for (uint32_t j = 0; j < items; ++j) skipU30s(in, 2);
    }
}

void skipTraits(ByteReader& in) {
    for (uint32_t i = 0, n = in.encodedU32(); i < n; ++i) {
        in.encodedU32();  // name
        const uint8_t kind = in.u8();
        // The low four bits are the kind and the high bits are attributes: 0x41 is a method (1)
        // that also carries metadata (0x40).
        switch (kind & 0x0F) {
            case 0:  // slot
            case 6:  // const
                in.encodedU32();
                in.encodedU32();
                // The byte for the value's kind is present only when the value index is not 0.
                // Reading it regardless would shift every later field by one byte.
                if (in.encodedU32()) in.u8();
                break;
            case 1:  // method
            case 2:  // getter
            case 3:  // setter
            case 4:  // class
            case 5:  // function
                skipU30s(in, 2);
                break;
            default: throw FormatError(u"trait of unknown kind " + number(kind & 0x0F));
        }
        if (kind & 0x40) skipU30s(in, in.encodedU32());  // metadata
    }
}

// The count to store for a table, the inverse of the loops in readPool(). A table with just its
// default entry gives 0; one with three more entries has size 4 and gives 4, from which the reader
// takes entries 1 to 3.
template <class T>
uint32_t count(const std::vector<T>& table) {
    return table.size() <= 1 ? 0 : static_cast<uint32_t>(table.size());
}

void writePool(ByteWriter& out, const ConstantPool& p) {
    out.encodedU32(count(p.ints));
    for (size_t i = 1; i < p.ints.size(); ++i) out.encodedU32(static_cast<uint32_t>(p.ints[i]));
    out.encodedU32(count(p.uints));
    for (size_t i = 1; i < p.uints.size(); ++i) out.encodedU32(p.uints[i]);
    out.encodedU32(count(p.doubles));
    for (size_t i = 1; i < p.doubles.size(); ++i) out.f64(p.doubles[i]);
    out.encodedU32(count(p.strings));
    for (size_t i = 1; i < p.strings.size(); ++i) {
        // The length prefix counts encoded bytes, not UTF-16 units, so the text is encoded on the
        // side first: "é" is one unit but two bytes.
        ByteWriter text;
        text.utf8(p.strings[i]);
        out.encodedU32(static_cast<uint32_t>(text.size()));
        out.bytes(text.bytes());
    }
    out.encodedU32(count(p.namespaces));
    for (size_t i = 1; i < p.namespaces.size(); ++i) {
        out.u8(p.namespaces[i].kind);
        out.encodedU32(p.namespaces[i].name);
    }
    out.encodedU32(count(p.nsSets));
    for (size_t i = 1; i < p.nsSets.size(); ++i) {
        out.encodedU32(static_cast<uint32_t>(p.nsSets[i].size()));
        for (uint32_t ns : p.nsSets[i]) out.encodedU32(ns);
    }
    out.encodedU32(count(p.multinames));
    for (size_t i = 1; i < p.multinames.size(); ++i) {
        const auto& m = p.multinames[i];
        out.u8(m.kind);
        switch (m.kind) {
            case ConstantPool::kQName:
            case ConstantPool::kQNameA:
                out.encodedU32(m.ns);
                out.encodedU32(m.name);
                break;
            case ConstantPool::kRTQName:
            case ConstantPool::kRTQNameA: out.encodedU32(m.name); break;
            case ConstantPool::kMultiname:
            case ConstantPool::kMultinameA:
                out.encodedU32(m.name);
                out.encodedU32(m.nsSet);
                break;
            case ConstantPool::kMultinameL:
            case ConstantPool::kMultinameLA: out.encodedU32(m.nsSet); break;
            case ConstantPool::kTypeName:
                out.encodedU32(m.name);
                out.encodedU32(static_cast<uint32_t>(m.params.size()));
                for (uint32_t t : m.params) out.encodedU32(t);
                break;
            case ConstantPool::kRTQNameL:
            case ConstantPool::kRTQNameLA: break;
            // The exception leaves write() as well, whose buffer is discarded with it, so no
            // caller gets a partial block.
            default: throw FormatError(u"multiname of unknown kind");
        }
    }
}

// Checks each index before using it, so it can work on a pool that came straight from a file.
// Package "flash.display" and name "Sprite" give "flash.display.Sprite"; a namespace with an empty
// name gives the local name alone. The namespace's kind plays no part, so a private and a package
// namespace of the same name give the same text.
std::u16string nameIn(const ConstantPool& p, uint32_t ns, uint32_t name) {
    const std::u16string* local = p.string(name);
    if (!local) throw FormatError(u"a name refers to string " + number(name) + u" of " + number(p.strings.size()));
    if (ns >= p.namespaces.size())
        throw FormatError(u"a name refers to namespace " + number(ns) + u" of " + number(p.namespaces.size()));
    const std::u16string* package = p.string(p.namespaces[ns].name);
    if (!package) throw FormatError(u"a namespace refers to string " + number(p.namespaces[ns].name));
    return package->empty() ? *local : *package + u"." + *local;
}

// Builds the text for one multiname and calls itself for the parts of a type name. A type name can
// refer to itself, directly or through others, so depth must grow on each nested call: without the
// limit such a pool would recurse until the stack ran out. Callers start at 0, and levels 0 to 8
// are accepted.
std::u16string dotted(const ConstantPool& p, uint32_t index, int depth) {
    if (index == 0 || index >= p.multinames.size())
        throw FormatError(u"a class refers to multiname " + number(index) + u" of " + number(p.multinames.size()));
    if (depth > 8) throw FormatError(u"type names nest too deeply");
    const auto& m = p.multinames[index];
    switch (m.kind) {
        case ConstantPool::kQName:
        case ConstantPool::kQNameA: return nameIn(p, m.ns, m.name);
        case ConstantPool::kRTQName:
        case ConstantPool::kRTQNameA: {
            // The namespace of this kind is supplied at run time, so the local name is all the
            // pool can tell.
            const std::u16string* local = p.string(m.name);
            if (!local) throw FormatError(u"a name refers to string " + number(m.name));
            return *local;
        }
        case ConstantPool::kMultiname:
        case ConstantPool::kMultinameA: {
            // The emptiness test protects front() below. It also rejects index 0, whose default
            // set has no members.
            if (m.nsSet >= p.nsSets.size() || p.nsSets[m.nsSet].empty())
                throw FormatError(u"a name refers to namespace set " + number(m.nsSet));
            return nameIn(p, p.nsSets[m.nsSet].front(), m.name);
        }
        case ConstantPool::kTypeName: {
            // A generic type "Vector" with the parameter "int" gives "Vector.<int>". Parameter 0
            // is the any type and must be caught before the nested call, which rejects index 0.
            std::u16string text = dotted(p, m.name, depth + 1) + u".<";
            for (size_t i = 0; i < m.params.size(); ++i) {
                if (i) text += u",";
                text += m.params[i] == 0 ? std::u16string(u"*") : dotted(p, m.params[i], depth + 1);
            }
            return text + u">";
        }
        default: throw FormatError(u"multiname " + number(index) + u" has no name of its own");
    }
}

// Splits at the last dot, so "flash.display.Sprite" gives "flash.display" and "Sprite". A name
// without a dot is all local name.
std::pair<std::u16string, std::u16string> splitName(const std::u16string& full) {
    const auto dot = full.rfind(u'.');
    if (dot == std::u16string::npos) return {u"", full};
    return {full.substr(0, dot), full.substr(dot + 1)};
}

}  // namespace

// Returns the index of the first equal string, or appends the text. The search skips entry 0, so
// the result is always a real file index, even for text equal to the default entry. Existing
// indexes never move, which keeps references already handed out valid.
uint32_t ConstantPool::addString(std::u16string text) {
    for (size_t i = 1; i < strings.size(); ++i)
        if (strings[i] == text) return static_cast<uint32_t>(i);
    strings.push_back(std::move(text));
    return static_cast<uint32_t>(strings.size() - 1);
}

uint32_t ConstantPool::addPackageNamespace(std::u16string package) {
    const uint32_t name = addString(std::move(package));
    // Both kind and name must match: a private namespace of the same name is a different namespace
    // and is not reused.
    for (size_t i = 1; i < namespaces.size(); ++i)
        if (namespaces[i].kind == kPackageNamespace && namespaces[i].name == name) return static_cast<uint32_t>(i);
    namespaces.push_back({kPackageNamespace, name});
    return static_cast<uint32_t>(namespaces.size() - 1);
}

uint32_t ConstantPool::addQName(std::u16string package, std::u16string name) {
    const uint32_t ns = addPackageNamespace(std::move(package));
    const uint32_t local = addString(std::move(name));
    for (size_t i = 1; i < multinames.size(); ++i)
        if (multinames[i].kind == kQName && multinames[i].ns == ns && multinames[i].name == local)
            return static_cast<uint32_t>(i);
    multinames.push_back({kQName, ns, local, 0, {}});
    return static_cast<uint32_t>(multinames.size() - 1);
}

std::u16string ConstantPool::dottedName(uint32_t multiname) const {
    return dotted(*this, multiname, 0);
}

std::vector<std::u16string> ConstantPool::dottedNames(uint32_t multiname) const {
    // This call also validates the index, the namespace set and its first member, throwing
    // FormatError if one is bad. The unchecked accesses below rely on it, so it has to stay first
    // even though its text goes unused for multinames with a set.
    const std::u16string first = dottedName(multiname);
    const auto& m = multinames[multiname];
    if (m.kind != kMultiname && m.kind != kMultinameA) return {first};
    std::vector<std::u16string> names;
    for (uint32_t ns : nsSets[m.nsSet]) {
        std::u16string name = nameIn(*this, ns, m.name);
        // Different namespaces can give the same text, as dotted names leave out the kind. A
        // linear search is used because the order of the set must be kept.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

bool ConstantPool::operator==(const ConstantPool& o) const {
    // The sizes must match before the loop below, which indexes both tables by the same i.
    // Comparing bits also makes 0.0 and -0.0 differ, where == would call them equal.
    if (doubles.size() != o.doubles.size()) return false;
    // Doubles compare by their bits, so that NaN entries survive a round trip.
    for (size_t i = 0; i < doubles.size(); ++i)
        if (std::memcmp(&doubles[i], &o.doubles[i], sizeof(double)) != 0) return false;
    return ints == o.ints && uints == o.uints && strings == o.strings && namespaces == o.namespaces &&
           nsSets == o.nsSets && multinames == o.multinames;
}

bool AbcFile::operator==(const AbcFile& o) const {
    return minorVersion == o.minorVersion && majorVersion == o.majorVersion && pool == o.pool &&
           instances == o.instances;
}

// A superName of 0 means no base and has to be caught here, because dottedName() throws on index
// 0. An instance number out of range throws std::out_of_range from at(), not a FormatError.
std::u16string AbcFile::baseName(size_t instance) const {
    const uint32_t super = instances.at(instance).superName;
    return super == 0 ? std::u16string() : pool.dottedName(super);
}

std::vector<std::u16string> AbcFile::baseNames(size_t instance) const {
    const uint32_t super = instances.at(instance).superName;
    return super == 0 ? std::vector<std::u16string>() : pool.dottedNames(super);
}

AbcFile AbcFile::read(std::span<const uint8_t> bytes) {
    ByteReader in(bytes);
    AbcFile abc;
    try {
        abc.minorVersion = in.u16();
        abc.majorVersion = in.u16();
        readPool(in, abc.pool);
        skipMethods(in);
        skipMetadata(in);
        for (uint32_t i = 0, n = in.encodedU32(); i < n; ++i) {
            Instance inst;
            inst.name = in.encodedU32();
            inst.superName = in.encodedU32();
            inst.flags = in.u8();
            // The field is in the file only when the flag is set; write() tests the same flag, so
            // both sides agree on where the interface count starts.
            if (inst.flags & kProtectedNsFlag) inst.protectedNs = in.encodedU32();
            for (uint32_t j = 0, m = in.encodedU32(); j < m; ++j) inst.interfaces.push_back(in.encodedU32());
            in.encodedU32();  // instance initialiser
            // The traits are dropped, but the next instance starts right after them, so they have
            // to be walked over.
            skipTraits(in);
            abc.instances.push_back(std::move(inst));
        }
    } catch (const FormatError& e) {
        // Says which part of the movie failed. abc is local, so a block that fails halfway never
        // reaches the caller.
        throw FormatError(u"code block: " + e.message());
    }
    return abc;
}

std::vector<uint8_t> AbcFile::write() const {
    ByteWriter out;
    out.u16(minorVersion);
    out.u16(majorVersion);
    writePool(out, pool);
    const auto n = static_cast<uint32_t>(instances.size());
    // Methods are numbered in three runs that the sections below share. With two classes, 0 and 1
    // are the instance initialisers, 2 and 3 the class initialisers and 4 the script's, five in
    // all. With no classes only the script's is left, at index 0.
    const uint32_t methods = 2 * n + 1;  // instance and class initialisers, then the script's
    out.encodedU32(methods);
    for (uint32_t i = 0; i < methods; ++i) {
        out.encodedU32(0);  // parameters
        out.encodedU32(0);  // return type: any
        out.encodedU32(0);  // name
        out.u8(0);          // flags
    }
    out.encodedU32(0);  // metadata
    out.encodedU32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const auto& inst = instances[i];
        out.encodedU32(inst.name);
        out.encodedU32(inst.superName);
        out.u8(inst.flags);
        if (inst.flags & kProtectedNsFlag) out.encodedU32(inst.protectedNs);
        out.encodedU32(static_cast<uint32_t>(inst.interfaces.size()));
        for (uint32_t itf : inst.interfaces) out.encodedU32(itf);
        out.encodedU32(i);  // instance initialiser
        out.encodedU32(0);  // traits
    }
    for (uint32_t i = 0; i < n; ++i) {
        out.encodedU32(n + i);  // class initialiser
        out.encodedU32(0);
    }
    out.encodedU32(1);  // one script defines every class
    // The script's initialiser is the last method, right after the two runs of n.
    out.encodedU32(2 * n);
    out.encodedU32(n);
    for (uint32_t i = 0; i < n; ++i) {
        out.encodedU32(instances[i].name);
        out.u8(4);  // class trait
        // The slot number starts at 1, while the class index written after it starts at 0.
        out.encodedU32(i + 1);
        out.encodedU32(i);
    }
    // Each method declared above gets one body, tied to it by the index that opens the body.
    out.encodedU32(methods);
    for (uint32_t i = 0; i < methods; ++i) {
        // Instance initialisers call the base's; the others only set up their scope.
        static constexpr uint8_t construct[] = {0xD0, 0x30, 0xD0, 0x49, 0x00, 0x47};
        static constexpr uint8_t plain[] = {0xD0, 0x30, 0x47};
        const bool isInstanceInit = i < n;
        out.encodedU32(i);
        out.encodedU32(1);  // max stack
        out.encodedU32(1);  // locals
        out.encodedU32(0);  // initial scope depth
        out.encodedU32(1);  // max scope depth
        if (isInstanceInit) {
            out.encodedU32(sizeof construct);
            out.bytes(construct);
        } else {
            out.encodedU32(sizeof plain);
            out.bytes(plain);
        }
        out.encodedU32(0);  // exceptions
        out.encodedU32(0);  // traits
    }
    return out.take();
}

AbcFile AbcFile::forClasses(const std::vector<ClassSpec>& classes, const std::vector<std::u16string>& extraStrings) {
    AbcFile abc;
    // The strings are pushed directly, not through addString(), which would merge duplicates and
    // shift the indexes after them. This must also come before the first addQName(), whose new
    // strings would otherwise take the low indexes. Class names equal to one of these strings
    // reuse its entry.
    for (const auto& s : extraStrings) abc.pool.strings.push_back(s);
    for (const auto& c : classes) {
        Instance inst;
        auto [package, name] = splitName(c.name);
        inst.name = abc.pool.addQName(package, name);
        // An empty base means Object, so every class made here has a superName other than 0.
        auto [basePackage, baseName] = splitName(c.base.empty() ? std::u16string(u"Object") : c.base);
        inst.superName = abc.pool.addQName(basePackage, baseName);
        abc.instances.push_back(std::move(inst));
    }
    return abc;
}

}  // namespace flash::swf
