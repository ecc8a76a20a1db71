// The error of a movie that cannot be read: what was wrong and where, never a crash.
#pragma once
#include <string>

#include "flash/core/Error.h"

namespace flash::swf {

class FormatError : public IOError {
public:
    explicit FormatError(std::u16string message) : IOError(std::move(message)) {}
};

// Bytes that end before what they must hold: a file cut short, or a record that runs past the end
// of its tag. The tag reader keeps what precedes such damage, as the runtime shows it.
class CutShortError : public FormatError {
public:
    using FormatError::FormatError;
};

}  // namespace flash::swf
