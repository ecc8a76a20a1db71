// The answers of SharedObject.flush.
#pragma once
#include <string>

#include "flash/core/Object.h"

namespace flash::net {

class SharedObjectFlushStatus : public Object {
public:
    inline static const std::u16string FLUSHED = u"flushed";
    inline static const std::u16string PENDING = u"pending";
};

}  // namespace flash::net
