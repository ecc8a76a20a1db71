// The page-script bridge: calls of the hosting page's functions and callbacks the page may call.
// Without a page (as in the app) it is not available and its calls are an Error, as in the runtime.
#pragma once
#include <memory>
#include <span>
#include <string>

#include "flash/core/Function.h"
#include "flash/external/PageScript.h"

namespace flash::external {

class ExternalInterface {
public:
    static bool available();
    // The page that hosts the movie; none detaches it (the callbacks are forgotten with it).
    static void setPage(std::shared_ptr<PageScript> page);

    // Error #2067 without a page.
    static Value call(std::u16string_view function, std::span<const Value> args = {});
    // Error #2067 without a page. A second callback of one name replaces the first.
    static void addCallback(std::u16string_view name, std::shared_ptr<Function> closure);

    // For the page: runs the callback of that name; undefined when there is none.
    static Value invokeCallback(std::u16string_view name, std::span<const Value> args = {});
};

}  // namespace flash::external
