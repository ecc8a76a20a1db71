// Reads the tag list of a movie body or a sprite into tag records.
#pragma once
#include <string>
#include <vector>

#include "flash/swf/ByteReader.h"
#include "flash/swf/Tags.h"

namespace flash::swf {

class TagReader {
public:
    // Reads tags up to the End tag or the end of the bytes, as players read a damaged movie: a tag
    // whose length runs past the end ends the list (a sprite's list inside it, the movie's at the
    // top) with the tags before it; a tag whose length is whole but whose body does not read (its
    // fields run past its length, or hold what no tag may) is passed by and the tags after it are
    // read. `damage`, when given and still empty, names the first such tag, its offset and its
    // fault. `baseOffset` is where the reader's bytes start in the movie body, for messages.
    static std::vector<Tag> readTags(ByteReader& in, size_t baseOffset = 0, std::u16string* damage = nullptr);

    // One tag body. Inside a sprite only control tags are read; anything else is kept raw.
    static Tag readTag(uint16_t code, ByteReader& body, bool insideSprite, std::u16string* damage = nullptr);
};

}  // namespace flash::swf
