// Text-like content for the unpacking benches: words drawn from a small vocabulary, as movies and
// tables compress, with a stray byte after one word in `strayEvery` (fewer strays pack tighter).
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>

#include "flash/utils/Compression.h"

namespace bench {

inline flash::utils::Bytes wordText(size_t size, uint32_t strayEvery, bool strayIsLetter) {
    const char* words[] = {"sprite ", "frame ", "<Item name=\"", "\" md5=\"", "0f3a9c ", "bitmap ", "\n", "vandrel "};
    std::mt19937 rng(1);
    flash::utils::Bytes b;
    b.reserve(size);
    while (b.size() < size) {
        const char* w = words[rng() % 8];
        while (*w && b.size() < size) b.push_back(static_cast<uint8_t>(*w++));
        if (rng() % strayEvery == 0 && b.size() < size)
            b.push_back(static_cast<uint8_t>(strayIsLetter ? 'a' + rng() % 26 : rng()));
    }
    return b;
}

}  // namespace bench
