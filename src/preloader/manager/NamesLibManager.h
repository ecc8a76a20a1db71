// The names library: random character names, a family name followed by a given name of the chosen sex.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "flash/core/Object.h"

namespace com::jostrel::loader {
class NamesLibAnalyzer;
}

namespace manager {

class NamesLibManager final : public flash::Object {
public:
    static bool hasSetup();
    // Takes the analyzer's own three lists; a later call replaces them.
    static void setup(const std::shared_ptr<com::jostrel::loader::NamesLibAnalyzer>& analyzer);
    // A random family name and a random given name (of givenNameG for sex 0, of givenNameB for any
    // other), each entry as likely as any other; "" from lists of empty entries.
    static std::u16string newName(int32_t sexs);
    // Uniform from min to max, both included; min when max is below it; never below 0.
    static int32_t random(int32_t min, int32_t max);
};

}  // namespace manager
