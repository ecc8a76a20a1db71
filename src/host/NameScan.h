// The scan of a movie body for the loader's name: every stored "loadBytes" becomes "loadByteZ" in
// place, with the widest vector lanes the processor offers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace host {

struct NameScan {
    // The whole name as the movie's string table stores it: its length 9, then "loadBytes". Its
    // first byte stands nowhere else in it, so two matches never overlap.
    static constexpr uint8_t NAME[10] = {0x09, 'l', 'o', 'a', 'd', 'B', 'y', 't', 'e', 's'};
    static constexpr uint8_t PATCHED_LAST = 'Z';

    // Patches every match, at every start where the ten bytes fit; returns the count.
    static size_t patch(std::span<uint8_t> body);
    // The same with sixteen-byte lanes, on every processor.
    static size_t patchNarrow(std::span<uint8_t> body);
    // The same with thirty-two-byte lanes; call only where wideLanes() says so.
    static size_t patchWide(std::span<uint8_t> body);
    static bool wideLanes();
};

}  // namespace host
