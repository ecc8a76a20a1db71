// Writes tag records, each with its short or long tag header.
#pragma once
#include <vector>

#include "flash/swf/ByteWriter.h"
#include "flash/swf/Tags.h"

namespace flash::swf {

class TagWriter {
public:
    // The tags, then the End tag.
    static void writeTags(ByteWriter& out, const std::vector<Tag>& tags);
    static void writeTag(ByteWriter& out, const Tag& tag);
    // The code a record is written with.
    static uint16_t codeOf(const Tag& tag);
};

}  // namespace flash::swf
