// The name scan written once over a lane width; NameScan.cpp and NameScanWide.cpp build it for
// their widths, each with its own instruction set, so nothing here may be shared between them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "host/NameScan.h"

namespace host {
namespace {  // each width's copy stays inside its own file

template <class Lanes>
Lanes lanesAt(const uint8_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class Lanes>
Lanes eachLane(uint8_t byte) {
    Lanes v;
    for (size_t i = 0; i < sizeof v; ++i) v[i] = byte;
    return v;
}

template <class Lanes>
bool anyLane(Lanes v) {
    uint64_t words[sizeof v / 8];
    std::memcpy(words, &v, sizeof v);
    uint64_t any = 0;
    for (const uint64_t w : words) any |= w;
    return any != 0;
}

// The sum of the lanes' bytes.
template <class Lanes>
size_t laneSum(Lanes v) {
    uint64_t words[sizeof v / 8];
    std::memcpy(words, &v, sizeof v);
    size_t sum = 0;
    for (uint64_t w : words) {
        w = (w & 0x00ff00ff00ff00ffu) + ((w >> 8) & 0x00ff00ff00ff00ffu);
        sum += (w * 0x0001000100010001u) >> 48;
    }
    return sum;
}

// One lane per start whose last byte stands in the block at p: all ones where the whole name starts.
template <class Lanes>
Lanes wholeNameEnds(const uint8_t* p) {
    constexpr size_t n = sizeof NameScan::NAME;
    Lanes m = lanesAt<Lanes>(p - (n - 1)) == eachLane<Lanes>(NameScan::NAME[0]);
#pragma GCC unroll 16
    for (size_t k = 1; k < n; ++k) m &= lanesAt<Lanes>(p - (n - 1) + k) == eachLane<Lanes>(NameScan::NAME[k]);
    return m;
}

// Groups of four blocks, one lane per start. A group where the name's first and last bytes never
// stand a name apart is passed by; the others are compared in full and the matches' last bytes
// flipped in the block without a branch per match. A rewritten group is stored only after the next
// group's loads, which reach back into it: a load of bytes still on their way to memory waits for
// them. The flip cannot change what those loads find, since a name ends where no other one stands.
template <class Lanes>
size_t patchLanes(uint8_t* data, size_t size) {
    constexpr size_t n = sizeof NameScan::NAME, width = sizeof(Lanes), blocks = 4, group = width * blocks;
    // A lane counts a match at most once a block: its byte counter is read out before it could wrap.
    constexpr unsigned kGroupsPerCount = 255 / blocks;
    const Lanes first = eachLane<Lanes>(NameScan::NAME[0]), last = eachLane<Lanes>(NameScan::NAME[n - 1]);
    const Lanes flip = eachLane<Lanes>(NameScan::NAME[n - 1] ^ NameScan::PATCHED_LAST);
    size_t count = 0;
    Lanes counted{};
    unsigned groupsCounted = 0;
    Lanes pending[blocks];
    uint8_t* pendingAt = nullptr;
    size_t at = n - 1;  // the block's first byte is the last byte of the name starting at 0
    for (; size >= group && at <= size - group; at += group) {
        uint8_t* const p = data + at;
        Lanes candidates{};
#pragma GCC unroll 8
        for (size_t b = 0; b < blocks; ++b)
            candidates |= (lanesAt<Lanes>(p + b * width - (n - 1)) == first) & (lanesAt<Lanes>(p + b * width) == last);
        if (!anyLane(candidates)) continue;
        Lanes rewritten[blocks];
#pragma GCC unroll 8
        for (size_t b = 0; b < blocks; ++b) {
            const Lanes match = wholeNameEnds<Lanes>(p + b * width);
            counted -= match;  // all ones is -1
            rewritten[b] = lanesAt<Lanes>(p + b * width) ^ (match & flip);
        }
        if (pendingAt) std::memcpy(pendingAt, pending, group);
        std::memcpy(pending, rewritten, group);
        pendingAt = p;
        if (++groupsCounted == kGroupsPerCount) {
            count += laneSum(counted);
            counted = Lanes{};
            groupsCounted = 0;
        }
    }
    if (pendingAt) std::memcpy(pendingAt, pending, group);
    count += laneSum(counted);
    // The starts left: those whose last byte lies past the last whole group.
    for (size_t start = at - (n - 1); size >= n && start <= size - n; ++start) {
        if (std::memcmp(data + start, NameScan::NAME, n) != 0) continue;
        data[start + n - 1] = NameScan::PATCHED_LAST;
        ++count;
        start += n - 1;
    }
    return count;
}

}  // namespace
}  // namespace host
