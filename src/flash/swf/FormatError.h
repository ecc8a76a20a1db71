// The error of a movie that cannot be read: what was wrong and where, never a crash.
#pragma once
#include <string>

#include "flash/core/Error.h"

namespace flash::swf {

class FormatError : public IOError {
public:
    explicit FormatError(std::u16string message) : IOError(std::move(message)) {}
};

}  // namespace flash::swf
