// What one run of the host's cache counts and remembers: the cache's hits and misses, the skips of
// missing files, and the movies found without the name (the store keeps a mark of each for later runs).
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>

namespace host {

struct RunRecord {
    int64_t cacheHits = 0;
    int64_t cacheHitBytes = 0;
    int64_t cacheMiss = 0;
    int64_t missingSkipped = 0;
    // Signatures of movies without the name.
    std::unordered_set<std::u16string> cleanMovies;
};

}  // namespace host
