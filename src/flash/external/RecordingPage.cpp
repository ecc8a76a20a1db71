/*
 * Stands in for a web page: outward calls are logged and answered from a table, and callBack goes
 * through the same bridge entry a page would use.
 */
#include "flash/external/RecordingPage.h"

#include "flash/external/ExternalInterface.h"

namespace flash::external {

// The log entry is stored before the answer runs, so a call whose answer throws is still recorded.
// The log holds texts, while the answer gets the original values.
Value RecordingPage::call(std::u16string_view function, std::span<const Value> args) {
    Call c{std::u16string(function), {}};
    for (const Value& a : args) c.args.push_back(a.toString());
    calls_.push_back(std::move(c));
    auto it = answers_.find(function);
    return it != answers_.end() && it->second ? it->second(args) : Value();
}

std::vector<std::u16string> RecordingPage::functions() const {
    std::vector<std::u16string> out;
    for (const auto& c : calls_) out.push_back(c.function);
    return out;
}

Value RecordingPage::callBack(std::u16string_view name, std::span<const Value> args) {
    return ExternalInterface::invokeCallback(name, args);
}

}  // namespace flash::external
