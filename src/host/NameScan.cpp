/*
 * Patches the body in place with wide or 16-byte lanes, as wideLanes() decides once, on the first
 * call.
 */
#include "host/NameScan.h"

#include "host/NameScanLanes.h"

namespace host {

size_t NameScan::patch(std::span<uint8_t> body) {
    static const bool wide = wideLanes();
    return wide ? patchWide(body) : patchNarrow(body);
}

size_t NameScan::patchNarrow(std::span<uint8_t> body) {
    using Lanes = uint8_t __attribute__((vector_size(16)));
    return patchLanes<Lanes>(body.data(), body.size());
}

}  // namespace host
