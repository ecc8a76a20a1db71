// Reads the tag list of a movie body or a sprite into tag records.
#pragma once
#include <string>
#include <vector>

#include "flash/swf/ByteReader.h"
#include "flash/swf/Tags.h"

namespace flash::swf {

class TagReader {
public:
    // Reads tags up to the End tag or the end of the bytes. A tag that runs past the end, or whose
    // fields run past its own length, ends the list (a sprite's list inside it, the movie's at the
    // top) with the tags before it, as the runtime shows such a movie; `damage`, when given and
    // still empty, then names the tag, its offset and what was cut. Any other fault of a tag is a
    // FormatError that names the tag and its offset. `baseOffset` is where the reader's bytes start
    // in the movie body, for messages.
    static std::vector<Tag> readTags(ByteReader& in, size_t baseOffset = 0, std::u16string* damage = nullptr);

    // One tag body. Inside a sprite only control tags are read; anything else is kept raw.
    static Tag readTag(uint16_t code, ByteReader& body, bool insideSprite, std::u16string* damage = nullptr);
};

}  // namespace flash::swf
