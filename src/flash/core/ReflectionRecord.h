// The runtime's description of a class: its name, base and public members with their type names.
#pragma once
#include <string>
#include <vector>

namespace flash {

struct ReflectionRecord {
    enum class MemberKind { Variable, Accessor, Constant, Method };
    struct Member {
        std::u16string name;
        std::u16string type;        // type name ("int", "String", "flash.geom.Rectangle", "*")
        MemberKind kind;
        std::u16string access;      // accessors: "readwrite", "readonly" or "writeonly"
        std::u16string declaredBy;  // full dotted name of the declaring class
    };

    std::u16string name;  // full dotted name
    std::u16string base;  // full dotted name of the direct base, "" for Object
    bool isDynamic = true;
    std::vector<Member> members;      // the class's own members first, then each base's
    std::vector<Member> statics;

    // Public data fields and getter/setter properties, in record order.
    std::vector<const Member*> fields() const;
    std::vector<const Member*> accessors() const;
};

}  // namespace flash
