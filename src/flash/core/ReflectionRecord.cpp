/*
 * Picks a class record's variables or accessors out of members and returns pointers into that
 * vector, good only while the record lives and members is unchanged.
 */
#include "flash/core/ReflectionRecord.h"

namespace flash {

std::vector<const ReflectionRecord::Member*> ReflectionRecord::fields() const {
    std::vector<const Member*> out;
    for (const auto& m : members)
        if (m.kind == MemberKind::Variable) out.push_back(&m);
    return out;
}

std::vector<const ReflectionRecord::Member*> ReflectionRecord::accessors() const {
    std::vector<const Member*> out;
    for (const auto& m : members)
        if (m.kind == MemberKind::Accessor) out.push_back(&m);
    return out;
}

}  // namespace flash
