// One resource of the version table: the md5 of its current version and its length in bytes.
#pragma once
#include <cstdint>
#include <string>

#include "flash/core/Object.h"

namespace com::jostrel::ui::vo {

class FileVo : public flash::Object {
public:
    FileVo() = default;
    FileVo(std::u16string md5, int32_t size) : md5(std::move(md5)), size(size) {}

    std::u16string md5;  // empty when the table gives none
    int32_t size = 0;    // 0: no length known, and no size check is made
};

}  // namespace com::jostrel::ui::vo
