// An automaton over a list of words that finds every occurrence of every word in one pass over a
// text, so that a long word list costs no more per text than a short one.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace manager {

class WordMatcher {
public:
    struct Hit {
        uint32_t entry;  // index in the word list
        uint32_t start;  // first unit of the occurrence
    };

    // Past this many cells the full transition table gives way to edges and fail links.
    static constexpr size_t TABLE_CELLS = size_t{1} << 21;

    WordMatcher();
    // Entry i is words[i]; units are compared exactly, and empty entries never match.
    explicit WordMatcher(const std::vector<std::u16string>& words);

    // Appends every occurrence of every entry, overlapping ones included, in text order of their ends.
    void findAll(std::u16string_view text, std::vector<Hit>& hits) const;
    bool containsAny(std::u16string_view text) const;

private:
    static constexpr uint32_t NONE = UINT32_MAX;
    struct Node {
        uint32_t firstEdge = 0;
        uint32_t edgeCount = 0;
        uint32_t fail = 0;
        uint32_t firstOutput = 0;  // the entries that end here
        uint32_t outputCount = 0;
        uint32_t nextOutput = NONE;  // the nearest node down the fail chain where an entry ends
    };

    // The state after `unit`, through the table when there is one.
    uint32_t next(uint32_t node, char16_t unit) const;
    uint32_t step(uint32_t node, uint32_t cls) const;
    uint32_t child(uint32_t node, uint32_t cls) const;

    std::vector<Node> nodes_;
    std::vector<std::pair<uint32_t, uint32_t>> edges_;  // each node's edges by unit class, sorted
    std::vector<uint32_t> outputs_;                     // entry indices, grouped by node
    std::vector<uint32_t> lengths_;                     // by entry
    // Each unit that occurs in an entry has a class from 1 on; every other unit is class 0 and
    // always leads back to the root.
    std::vector<uint32_t> classOf_;
    size_t classes_ = 1;
    std::vector<uint32_t> table_;  // node * classes + class -> next node, when small enough
};

}  // namespace manager
