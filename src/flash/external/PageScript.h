// The script of a hosting web page as the page-script bridge sees it. The app has none; tests
// attach a RecordingPage.
#pragma once
#include <span>
#include <string_view>

#include "flash/core/Value.h"

namespace flash::external {

class PageScript {
public:
    virtual ~PageScript() = default;
    // Runs the page function of that name (or a fixed script function given as its text) with the
    // arguments as data, never pasted into script text; the page's answer, undefined for none.
    virtual Value call(std::u16string_view function, std::span<const Value> args) = 0;
};

}  // namespace flash::external
