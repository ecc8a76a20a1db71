// A hosting page for tests: records every call with its arguments as texts, answers from a table,
// and can call the movie's callbacks back.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "flash/external/PageScript.h"

namespace flash::external {

class RecordingPage : public PageScript {
public:
    struct Call {
        std::u16string function;
        std::vector<std::u16string> args;
    };
    using Answer = std::function<Value(std::span<const Value> args)>;

    Value call(std::u16string_view function, std::span<const Value> args) override;

    // The answer of a page function; functions without one answer undefined.
    void answer(std::u16string function, Answer answer) { answers_[std::move(function)] = std::move(answer); }
    const std::vector<Call>& calls() const { return calls_; }
    // Function names in call order.
    std::vector<std::u16string> functions() const;
    void clear() { calls_.clear(); }
    // As the page would: runs the movie's callback of that name.
    Value callBack(std::u16string_view name, std::span<const Value> args = {});

private:
    std::vector<Call> calls_;
    std::map<std::u16string, Answer, std::less<>> answers_;
};

}  // namespace flash::external
