// The ways a FileStream opens a file.
#pragma once
#include <string>

#include "flash/core/Object.h"

namespace flash::filesystem {

class FileMode : public Object {
public:
    inline static const std::u16string READ = u"read";
    inline static const std::u16string WRITE = u"write";
    inline static const std::u16string APPEND = u"append";
    inline static const std::u16string UPDATE = u"update";
};

}  // namespace flash::filesystem
