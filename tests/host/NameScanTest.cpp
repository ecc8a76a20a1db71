#include "host/NameScan.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace host {

namespace {

using Bytes = std::vector<uint8_t>;
using Scan = std::function<size_t(std::span<uint8_t>)>;

const std::string kName = std::string("\x09loadBytes", 10);

// The plain search every lane width must agree with.
size_t plainPatch(Bytes& body) {
    size_t matches = 0;
    for (size_t i = 0; i + kName.size() <= body.size(); ++i)
        if (std::equal(kName.begin(), kName.end(), body.begin() + long(i))) {
            body[i + kName.size() - 1] = 'Z';
            ++matches;
        }
    return matches;
}

std::vector<std::pair<const char*, Scan>> widths() {
    std::vector<std::pair<const char*, Scan>> out = {{"narrow", NameScan::patchNarrow}};
    if (NameScan::wideLanes()) out.emplace_back("wide", NameScan::patchWide);
    out.emplace_back("chosen", NameScan::patch);
    return out;
}

void expectLikePlain(const Bytes& body, const std::string& what) {
    Bytes expected = body;
    const size_t matches = plainPatch(expected);
    for (const auto& [name, scan] : widths()) {
        Bytes patched = body;
        EXPECT_EQ(scan(patched), matches) << name << " " << what;
        EXPECT_EQ(patched, expected) << name << " " << what;
    }
}

}  // namespace

// Names at every offset of every group of lanes, beside near misses: the first and last bytes a name
// apart with something else between, a name cut short by the body's end.
TEST(NameScan, EveryWidthFindsWhatAPlainSearchFinds) {
    std::mt19937 rng(11);
    const std::string nearMiss = std::string("\x09loadBitss", 10);
    for (size_t size : {0u, 9u, 10u, 137u, 138u, 300u, 521u, 4099u}) {
        for (int round = 0; round < 40; ++round) {
            std::string text(size, ' ');
            for (auto& c : text) c = "\x09sxlZ"[rng() % 5];
            for (size_t at = rng() % 11; at + 10 <= size; at += 10 + rng() % 40)
                text.replace(at, 10, rng() % 3 ? kName : nearMiss);
            expectLikePlain(Bytes(text.begin(), text.end()), std::to_string(size) + "/" + std::to_string(round));
        }
    }
}

// A lane that matches in every block keeps its count past what one byte holds.
TEST(NameScan, CountsRunsOfNamesAtAnySpacing) {
    for (size_t spacing : {10u, 11u, 16u, 32u, 64u}) {
        std::string text(200000, 'x');
        for (size_t at = 3; at + 10 <= text.size(); at += spacing) text.replace(at, 10, kName);
        expectLikePlain(Bytes(text.begin(), text.end()), "every " + std::to_string(spacing));
    }
}

}  // namespace host
