// A callable runtime value: closures, bound methods and the dynamic functions installed on classes.
#pragma once
#include <functional>
#include <memory>
#include <span>

#include "flash/core/Object.h"

namespace flash {

class Function : public Object {
public:
    using Body = std::function<Value(std::span<const Value> args)>;

    explicit Function(Body body, int length = 0) : body_(std::move(body)), length_(length) {}

    Value call(std::span<const Value> args = {}) const { return body_(args); }
    template <class... A>
    Value operator()(A&&... args) const {
        const Value list[] = {Value(std::forward<A>(args))..., Value()};
        return body_(std::span<const Value>(list, sizeof...(A)));
    }
    // The declared parameter count (the runtime's Function.length).
    int length() const { return length_; }
    std::u16string toString() const override { return u"function Function() {}"; }

private:
    Body body_;
    int length_;
};

inline std::shared_ptr<Function> makeFunction(Function::Body body, int length = 0) {
    return std::make_shared<Function>(std::move(body), length);
}

}  // namespace flash
