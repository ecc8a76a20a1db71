// Writes a movie in the form its header names (FWS, CWS or ZWS).
#pragma once
#include <cstdint>
#include <vector>

#include "flash/swf/Movie.h"

namespace flash::swf {

class MovieWriter {
public:
    // The header's length field is computed; `movie.header.fileLength` is not read.
    static std::vector<uint8_t> write(const Movie& movie);
};

}  // namespace flash::swf
