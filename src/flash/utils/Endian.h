// The byte orders a ByteArray or FileStream reads and writes numbers in.
#pragma once
#include <string>

#include "flash/core/Object.h"

namespace flash::utils {

// The runtime's BIG_ENDIAN and LITTLE_ENDIAN; the C library defines those two names as macros.
class Endian : public Object {
public:
    inline static const std::u16string BIG = u"bigEndian";
    inline static const std::u16string LITTLE = u"littleEndian";
};

}  // namespace flash::utils
