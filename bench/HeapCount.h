// Live heap bytes and their high-water mark, counted by replacing the global operator new and
// delete. Include it from one file of a bench executable only: the replacements are definitions.
#pragma once
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<int64_t> liveHeap{0}, peakHeap{0};

inline void* countedAlloc(size_t size) {
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    const int64_t now = liveHeap += int64_t(malloc_usable_size(p));
    for (int64_t peak = peakHeap; now > peak && !peakHeap.compare_exchange_weak(peak, now);) {
    }
    return p;
}

inline void countedFree(void* p) {
    if (!p) return;
    liveHeap -= int64_t(malloc_usable_size(p));
    std::free(p);
}

// The high-water mark starts again from what is live now; gives that.
inline int64_t restartPeak() {
    const int64_t now = liveHeap;
    peakHeap = now;
    return now;
}

}  // namespace bench

void* operator new(size_t size) { return bench::countedAlloc(size); }
void* operator new[](size_t size) { return bench::countedAlloc(size); }
void operator delete(void* p) noexcept { bench::countedFree(p); }
void operator delete[](void* p) noexcept { bench::countedFree(p); }
void operator delete(void* p, size_t) noexcept { bench::countedFree(p); }
void operator delete[](void* p, size_t) noexcept { bench::countedFree(p); }
