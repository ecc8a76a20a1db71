// Built for AVX2 where the processor family has it (see src/CMakeLists.txt); chosen at run time.
#include "host/NameScan.h"

#include "host/NameScanLanes.h"

namespace host {

#if defined(__x86_64__) && defined(__AVX2__)

bool NameScan::wideLanes() { return __builtin_cpu_supports("avx2"); }

size_t NameScan::patchWide(std::span<uint8_t> body) {
    using Lanes = uint8_t __attribute__((vector_size(32)));
    return patchLanes<Lanes>(body.data(), body.size());
}

#else

bool NameScan::wideLanes() { return false; }

size_t NameScan::patchWide(std::span<uint8_t> body) { return patchNarrow(body); }

#endif

}  // namespace host
