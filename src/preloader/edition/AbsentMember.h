// What a by-name call of a member meets in an edition whose copy of the class lacks that member.
#pragma once
#include <string>
#include <string_view>

#include "flash/core/Error.h"

namespace edition {

// The runtime's error for a member that the class does not have.
[[noreturn]] inline void absentMember(std::u16string_view className, std::u16string_view member) {
    throw flash::ReferenceError(u"Error #1069: Property " + std::u16string(member) + u" not found on " +
                                    std::u16string(className) + u" and there is no default value.",
                                1069);
}

// Throws unless the running edition's copy has the member.
inline void requireMember(bool present, std::u16string_view className, std::u16string_view member) {
    if (!present) absentMember(className, member);
}

}  // namespace edition
