// The HTTP methods a URLRequest may use.
#pragma once
#include <string>

#include "flash/core/Object.h"

namespace flash::net {

class URLRequestMethod : public Object {
public:
    inline static const std::u16string GET = u"GET";
    inline static const std::u16string POST = u"POST";
};

}  // namespace flash::net
