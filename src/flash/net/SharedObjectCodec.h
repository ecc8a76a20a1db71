// The on-disk form of a local store's data: a tagged value tree in our own binary format, with
// shared and cyclic references kept. Decoding checks every length and never trusts the file.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "flash/core/Object.h"
#include "flash/utils/Compression.h"

namespace flash::net {

class SharedObjectCodec {
public:
    // Plain objects keep their dynamic properties in order; arrays, byte arrays and dates keep
    // their content; objects of other classes are written as plain objects of their dynamic
    // properties, functions as undefined. Nesting deeper than kMaxDepth is an Error.
    static utils::Bytes encode(const Object& data);
    // The data record, or none when the bytes are not a store of ours or are damaged.
    static std::shared_ptr<Object> decode(std::span<const uint8_t> bytes);

    static constexpr int kMaxDepth = 256;
};

}  // namespace flash::net
