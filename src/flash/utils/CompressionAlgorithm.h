// The names of the compression forms that ByteArray.compress and uncompress accept.
#pragma once
#include <string>

#include "flash/core/Object.h"

namespace flash::utils {

class CompressionAlgorithm : public Object {
public:
    inline static const std::u16string ZLIB = u"zlib";
    inline static const std::u16string DEFLATE = u"deflate";
    inline static const std::u16string LZMA = u"lzma";
};

}  // namespace flash::utils
