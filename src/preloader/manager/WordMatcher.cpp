/*
 * Builds an Aho-Corasick automaton from a word list and runs texts through it one unit at a time.
 * The constructor grows a trie, flattens it into contiguous arrays, then adds fail links breadth
 * first and, if the size allows, a full transition table. Scanning keeps a single current node,
 * moved on by next, which reads the table or else walks edges and fail links with the same result.
 * The words ending at a position are those of the current node and of the nodes on its nextOutput
 * chain.
 */
#include "manager/WordMatcher.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <unordered_map>

namespace manager {

namespace {

// A class can be as high as 65536, when every 16-bit unit occurs, so it needs 17 bits; a shift of
// 16 would let keys of neighbouring nodes collide.
uint64_t edgeKey(uint32_t node, uint32_t cls) {
    return (static_cast<uint64_t>(node) << 17) | cls;
}

}  // namespace

WordMatcher::WordMatcher() : nodes_(1) {}

WordMatcher::WordMatcher(const std::vector<std::u16string>& words) : nodes_(1), classOf_(65536, 0) {
    // Classes are numbered in order of first appearance, which keeps a table row as short as the
    // number of distinct units plus one, for class 0.
    for (const auto& word : words)
        for (char16_t unit : word)
            if (!classOf_[unit]) classOf_[unit] = static_cast<uint32_t>(classes_++);
    // The trie, with its edges in a map while it grows.
    std::unordered_map<uint64_t, uint32_t> trie;
    std::vector<std::vector<uint32_t>> ending(1);
    std::vector<std::vector<std::pair<uint32_t, uint32_t>>> children(1);
    lengths_.reserve(words.size());
    for (uint32_t entry = 0; entry < words.size(); ++entry) {
        const std::u16string& word = words[entry];
        lengths_.push_back(static_cast<uint32_t>(word.size()));
        // The length is already recorded, so lengths_ stays indexed by entry. Skipping the word
        // keeps the root free of outputs; otherwise an empty entry would match everywhere.
        if (word.empty()) continue;
        uint32_t node = 0;
        for (char16_t unit : word) {
            const uint32_t cls = classOf_[unit];
            // The new node's number is the current size of children, so children and ending must
            // grow together, exactly once per added edge.
            auto [it, added] = trie.try_emplace(edgeKey(node, cls), static_cast<uint32_t>(children.size()));
            if (added) {
                children[node].emplace_back(cls, it->second);
                children.emplace_back();
                ending.emplace_back();
            }
            node = it->second;
        }
        // Duplicate words end at the same node, and each keeps its own entry index, so both are
        // reported.
        ending[node].push_back(entry);
    }
    nodes_.resize(children.size());
    for (uint32_t n = 0; n < nodes_.size(); ++n) {
        auto& edges = children[n];
        // child searches these edges by bisection, so they must be in class order.
        std::sort(edges.begin(), edges.end());
        nodes_[n].firstEdge = static_cast<uint32_t>(edges_.size());
        nodes_[n].edgeCount = static_cast<uint32_t>(edges.size());
        edges_.insert(edges_.end(), edges.begin(), edges.end());
        nodes_[n].firstOutput = static_cast<uint32_t>(outputs_.size());
        nodes_[n].outputCount = static_cast<uint32_t>(ending[n].size());
        outputs_.insert(outputs_.end(), ending[n].begin(), ending[n].end());
    }
    // Fail links breadth first: a node's fail is the longest proper suffix of its word in the trie.
    // Its table row is its own edges over the row of its fail, which comes earlier in that order.
    const bool tabled = nodes_.size() * classes_ <= TABLE_CELLS;
    if (tabled) {
        table_.assign(nodes_.size() * classes_, 0);
        // The root is flattened first, so its edges start at index 0 of edges_. Classes without a
        // root edge keep the 0 that leads back to the root.
        for (uint32_t e = 0; e < nodes_[0].edgeCount; ++e) table_[edges_[e].first] = edges_[e].second;
    }
    std::deque<uint32_t> queue;
    for (uint32_t e = 0; e < nodes_[0].edgeCount; ++e) queue.push_back(edges_[e].second);
    while (!queue.empty()) {
        const uint32_t n = queue.front();
        queue.pop_front();
        const Node& fail = nodes_[nodes_[n].fail];
        // The fail node is shallower and so already finished, which lets one look at it settle the
        // link. With "she" and "he", the node of "she" fails to the node of "he" and links to it,
        // so both words are found at the same end.
        nodes_[n].nextOutput = fail.outputCount ? nodes_[n].fail : fail.nextOutput;
        if (tabled) {
            std::copy_n(table_.begin() + static_cast<ptrdiff_t>(nodes_[n].fail * classes_), classes_,
                        table_.begin() + static_cast<ptrdiff_t>(n * classes_));
        }
        for (uint32_t e = 0; e < nodes_[n].edgeCount; ++e) {
            const auto [cls, c] = edges_[nodes_[n].firstEdge + e];
            // Only links of shallower nodes are followed here, and those are set. For "she" and
            // "he", the child "sh" of "s" gets step(root, h), the node "h"; its own child "she"
            // then gets step("h", e), the node "he".
            nodes_[c].fail = step(nodes_[n].fail, cls);
            if (tabled) table_[n * classes_ + cls] = c;
            queue.push_back(c);
        }
    }
}

uint32_t WordMatcher::child(uint32_t node, uint32_t cls) const {
    const Node& n = nodes_[node];
    const auto begin = edges_.begin() + n.firstEdge;
    const auto end = begin + n.edgeCount;
    const auto it = std::lower_bound(begin, end, cls, [](const auto& edge, uint32_t c) { return edge.first < c; });
    return it != end && it->first == cls ? it->second : NONE;
}

uint32_t WordMatcher::step(uint32_t node, uint32_t cls) const {
    // No edge carries class 0, so the walk down the fail chain would end at the root anyway.
    if (cls == 0) return 0;
    for (;;) {
        const uint32_t next = child(node, cls);
        if (next != NONE) return next;
        if (node == 0) return 0;
        node = nodes_[node].fail;
    }
}

uint32_t WordMatcher::next(uint32_t node, char16_t unit) const {
    const uint32_t cls = classOf_[unit];
    return table_.empty() ? step(node, cls) : table_[node * classes_ + cls];
}

void WordMatcher::findAll(std::u16string_view text, std::vector<Hit>& hits) const {
    // This guard also covers a default-constructed matcher, whose classOf_ is empty and must not
    // be indexed by next.
    if (nodes_.size() == 1) return;  // no words
    uint32_t node = 0;
    for (uint32_t i = 0; i < text.size(); ++i) {
        node = next(node, text[i]);
        for (uint32_t out = nodes_[node].outputCount ? node : nodes_[node].nextOutput; out != NONE;
             out = nodes_[out].nextOutput) {
            const Node& n = nodes_[out];
            for (uint32_t k = 0; k < n.outputCount; ++k) {
                const uint32_t entry = outputs_[n.firstOutput + k];
                // The word ends at unit i, inclusive. In the text "she", at i = 2, "she" starts at
                // 3 - 3 = 0 and "he" at 3 - 2 = 1.
                hits.push_back({entry, i + 1 - lengths_[entry]});
            }
        }
    }
}

bool WordMatcher::containsAny(std::u16string_view text) const {
    if (nodes_.size() == 1) return false;
    uint32_t node = 0;
    for (char16_t unit : text) {
        node = next(node, unit);
        // Both conditions are needed: the current node may end no word itself while a suffix of it
        // does, as when "xhey" and "he" are listed and the text is "xhe".
        if (nodes_[node].outputCount || nodes_[node].nextOutput != NONE) return true;
    }
    return false;
}

}  // namespace manager
