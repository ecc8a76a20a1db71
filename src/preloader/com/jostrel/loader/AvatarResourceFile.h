// Reads an avatar resource (".bswf"): a tagged header of display values, then the embedded movie
// that defines the avatar's classes. Every length is checked against what the file holds.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "flash/core/Object.h"
#include "flash/utils/ByteArray.h"

namespace com::jostrel::loader {

struct AvatarResourceFile {
    // The tag that carries the movie and ends the header.
    static constexpr int8_t MOVIE_TAG = 16;

    // The values present in the file, under their names ("sizeType", "standsPara", ...).
    std::shared_ptr<flash::Object> header;
    // The embedded movie; empty when the file has none.
    std::shared_ptr<flash::utils::ByteArray> movie;

    // None when a value runs past the end of the bytes.
    static std::optional<AvatarResourceFile> read(std::span<const uint8_t> bytes);
};

}  // namespace com::jostrel::loader
