// The forms in which a URLLoader hands over its answer.
#pragma once
#include <string>

#include "flash/core/Object.h"

namespace flash::net {

class URLLoaderDataFormat : public Object {
public:
    inline static const std::u16string BINARY = u"binary";
    inline static const std::u16string TEXT = u"text";
    inline static const std::u16string VARIABLES = u"variables";
};

}  // namespace flash::net
