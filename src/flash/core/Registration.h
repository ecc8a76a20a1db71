// Registers a C++ class as a runtime class record in one short block next to the class:
//
//   const auto registration = Registration<InnerRectangle>(u"com.jostrel.geom.InnerRectangle", u"Object", "preloader")
//       .constructor<int32_t, int32_t, int32_t, int32_t, int32_t>(0, 0, 0, 0, 0)
//       .field(u"para1", &InnerRectangle::para1)
//       .accessor(u"lockDirection", &InnerRectangle::lockDirection, &InnerRectangle::setLockDirection)
//       .method(u"getInnerRect", &InnerRectangle::getInnerRect);
//
// Trailing defaults: `constructor<A, B, C>(b, c)` makes A required and B, C optional.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/ValueTraits.h"

namespace flash {

namespace detail {

// Uses dynamic_cast so that an accessor or method called on an object of another class ends in
// coercionFailed, with the object's text and `label`, instead of touching memory of the wrong
// type. Instances of classes derived from T pass.
template <class T>
T& self(Object& o, const std::u16string& label) {
    if (auto* t = dynamic_cast<T*>(&o)) return *t;
    throw errors::coercionFailed(o.toString(), label);
}

template <class P, size_t I, size_t N, class Defaults>
Stored<P> argumentAt(std::span<const Value> args, const Defaults& defaults) {
    constexpr size_t M = std::tuple_size_v<Defaults>;
    if (I < args.size()) return fromValue<P>(args[I]);
    // Decided at compile time because std::get with an index outside the tuple would not compile.
    // The test also keeps the unsigned I + M - N from wrapping.
    if constexpr (I + M >= N) {
        return static_cast<Stored<P>>(std::get<I + M - N>(defaults));
    } else {
        throw errors::argumentCount(u"function", N - M, args.size());  // callers check the count first
    }
}

// Reads only the first sizeof...(P) arguments, so a surplus goes unnoticed here and has to be
// rejected before the call. With an empty P neither parameter is used, hence the maybe_unused
// marks.
template <class... P, class Defaults, size_t... I>
std::tuple<Stored<P>...> convertArgs([[maybe_unused]] std::span<const Value> args, [[maybe_unused]] const Defaults& d,
                                     std::index_sequence<I...>) {
    // Brace initialisation converts the arguments left to right.
    return std::tuple<Stored<P>...>{argumentAt<P, I, sizeof...(P)>(args, d)...};
}

// Splits the type of a member function pointer into Result and Args. const and noexcept are part
// of that type, so each combination needs its own specialisation, and those inherit both aliases
// from the plain one. The primary template has no body, so a type that matches none of them fails
// to compile.
template <class>
struct MemberFn;
template <class C, class R, class... P>
struct MemberFn<R (C::*)(P...)> {
    using Result = R;
    using Args = std::tuple<P...>;
};
template <class C, class R, class... P>
struct MemberFn<R (C::*)(P...) const> : MemberFn<R (C::*)(P...)> {};
template <class C, class R, class... P>
struct MemberFn<R (C::*)(P...) noexcept> : MemberFn<R (C::*)(P...)> {};
template <class C, class R, class... P>
struct MemberFn<R (C::*)(P...) const noexcept> : MemberFn<R (C::*)(P...)> {};

// The same split for plain function pointers. A lambda object does not match; a captureless one
// has to be turned into a pointer first, for example with a unary plus.
template <class>
struct FreeFn;
template <class R, class... P>
struct FreeFn<R (*)(P...)> {
    using Result = R;
    using Args = std::tuple<P...>;
};

// Lets void and value-returning functions share one call path: toValue cannot take a void
// expression, so a void call is made for its effect and answered with a default Value.
template <class F, class... A>
Value invokeToValue(F&& f, A&&... a) {
    using R = std::invoke_result_t<F, A...>;
    if constexpr (std::is_void_v<R>) {
        std::invoke(std::forward<F>(f), std::forward<A>(a)...);
        return Value();
    } else {
        return toValue(std::invoke(std::forward<F>(f), std::forward<A>(a)...));
    }
}

}  // namespace detail

// The construction path that the class registry uses: construct, take the class being built,
// let it prepare the instance (a movie's art), then the second construction phase.
template <class T, class... A>
std::shared_ptr<T> createAs(const ClassInfo* asClass, A&&... args) {
    // T's constructor has run to its end before finish sees the object, so nothing in that
    // constructor may count on what finish does.
    auto object = std::make_shared<T>(std::forward<A>(args)...);
    Object::Construction::finish(*object, asClass);
    return object;
}

// A builder around one shared ClassInfo. The constructor hands the record to its library at once
// and the chained calls then fill in that same record, so copies of a Registration all describe
// one class. The stored lambdas outlive the chain, which is why they capture labels, defaults and
// member pointers by value.
template <class T>
class Registration {
public:
    Registration(std::u16string name, std::u16string base, std::string_view library = NativeLibrary::RUNTIME)
        : cls_(std::make_shared<ClassInfo>(std::move(name), std::move(base), std::string(library))) {
        // The test accepts instances of derived classes as well as T itself. For T = Object it is
        // true without a cast, since the argument is an Object already.
        cls_->setNativeType(typeid(T), [](const Object& o) {
            if constexpr (std::is_same_v<T, Object>)
                return true;
            else
                return dynamic_cast<const T*>(&o) != nullptr;
        });
        NativeLibrary::named(library).add(cls_);
        // A type that can be default-constructed starts with a constructor without arguments; any
        // other type has none until the chain sets one.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) constructor<>();
    }

    std::shared_ptr<ClassInfo> info() const { return cls_; }

    // P is spelled out by the caller and D is deduced from the defaults. Three types with two
    // defaults give a required count of 3 - 2 = 1, which goes to setConstructor with the type
    // names of all three parameters.
    template <class... P, class... D>
    Registration& constructor(D&&... defaults) {
        static_assert(sizeof...(D) <= sizeof...(P), "more defaults than parameters");
        // make_tuple keeps decayed copies, so a text literal is stored as a pointer and argumentAt
        // converts it to the parameter's stored type on each call that needs it.
        auto defs = std::make_tuple(std::forward<D>(defaults)...);
        cls_->setConstructor(
            [defs](std::span<const Value> args, const ClassInfo* as) -> std::shared_ptr<Object> {
                // All arguments are converted before the object is made, so a conversion that
                // throws leaves no half-built instance behind.
                auto tuple = detail::convertArgs<P...>(args, defs, std::index_sequence_for<P...>{});
                return std::apply([as](auto&&... a) { return createAs<T>(as, std::move(a)...); }, std::move(tuple));
            },
            {typeNameFn<P>()...}, sizeof...(P) - sizeof...(D));
        return *this;
    }

    // A constructor that takes its arguments as they come: `required` or more, at most `params`
    // (any number when `params` is negative), as the runtime's Array(...) does.
    Registration& rawConstructor(size_t required, int params,
                                 std::function<std::shared_ptr<T>(std::span<const Value>, const ClassInfo*)> make) {
        // The number of parameters to describe, each typed as Value. With params = 3 that is 3;
        // with params = -1 and required = 2 it is 2, and the last argument of setConstructor marks
        // the list as open-ended.
        const size_t count = params < 0 ? required : static_cast<size_t>(params);
        cls_->setConstructor(
            [make = std::move(make)](std::span<const Value> args, const ClassInfo* as) -> std::shared_ptr<Object> {
                // createAs is not involved on this path: `make` receives the class being built and
                // is responsible for passing it on to the second construction phase.
                return make(args, as);
            },
            std::vector<TypeNameFn>(count, typeNameFn<Value>()), required, params < 0);
        return *this;
    }

    // Needed for a default-constructible T that must not be created this way, because the
    // Registration constructor has already given it a constructor without arguments.
    Registration& noConstructor() {
        cls_->setConstructor(nullptr, {}, 0);
        return *this;
    }

    Registration& dynamic() {
        cls_->setDynamic(true);
        return *this;
    }

    // `F C::*` also matches member functions, with F as a function type, hence the assertion. C
    // may be a base of T when the field is inherited; the object is checked against T all the
    // same.
    template <class C, class F>
    Registration& field(std::u16string name, F C::*member) {
        static_assert(!std::is_function_v<F>, "use method() for member functions");
        PropertyInfo p;
        p.name = std::move(name);
        p.typeName = typeNameFn<F>();
        p.kind = PropertyInfo::Kind::Field;
        const auto label = cls_->name();
        p.get = [member, label](Object& o) { return toValue(detail::self<T>(o, label).*member); };
        // The right side of an assignment is evaluated first, so a value that does not convert
        // throws before the object is looked up and the field keeps its old content.
        p.set = [member, label](Object& o, const Value& v) { detail::self<T>(o, label).*member = fromValue<F>(v); };
        cls_->addProperty(std::move(p));
        return *this;
    }

    // The property's type name comes from the getter's result, while incoming values are converted
    // to the setter's first parameter type. The two need not be the same C++ type, such as a
    // getter returning a const reference and a setter taking a value.
    template <class G, class S>
    Registration& accessor(std::u16string name, G getter, S setter) {
        using R = typename detail::MemberFn<G>::Result;
        using P = std::tuple_element_t<0, typename detail::MemberFn<S>::Args>;
        PropertyInfo p;
        p.name = std::move(name);
        p.typeName = typeNameFn<R>();
        p.kind = PropertyInfo::Kind::Accessor;
        const auto label = cls_->name();
        p.get = [getter, label](Object& o) { return toValue(std::invoke(getter, detail::self<T>(o, label))); };
        p.set = [setter, label](Object& o, const Value& v) { std::invoke(setter, detail::self<T>(o, label), fromValue<P>(v)); };
        cls_->addProperty(std::move(p));
        return *this;
    }

    // A property that can only be read: p.set stays empty.
    template <class G>
    Registration& getter(std::u16string name, G getter) {
        using R = typename detail::MemberFn<G>::Result;
        PropertyInfo p;
        p.name = std::move(name);
        p.typeName = typeNameFn<R>();
        p.kind = PropertyInfo::Kind::Accessor;
        const auto label = cls_->name();
        p.get = [getter, label](Object& o) { return toValue(std::invoke(getter, detail::self<T>(o, label))); };
        cls_->addProperty(std::move(p));
        return *this;
    }

    // A property that can only be written: p.get stays empty, and the type name has to come from
    // the parameter as there is no result to take it from.
    template <class S>
    Registration& setter(std::u16string name, S setter) {
        using P = std::tuple_element_t<0, typename detail::MemberFn<S>::Args>;
        PropertyInfo p;
        p.name = std::move(name);
        p.typeName = typeNameFn<P>();
        p.kind = PropertyInfo::Kind::Accessor;
        const auto label = cls_->name();
        p.set = [setter, label](Object& o, const Value& v) { std::invoke(setter, detail::self<T>(o, label), fromValue<P>(v)); };
        cls_->addProperty(std::move(p));
        return *this;
    }

    // A member function; trailing defaults as for constructors.
    template <class M, class... D>
        requires std::is_member_function_pointer_v<M>
    Registration& method(std::u16string name, M fn, D&&... defaults) {
        using Args = typename detail::MemberFn<M>::Args;
        // The null pointer is never dereferenced. Its type alone carries the parameter list, from
        // which methodFrom deduces P.
        return methodFrom(std::move(name), fn, static_cast<Args*>(nullptr), std::forward<D>(defaults)...);
    }

    // A method that takes its arguments as they come (rest parameters, optional any-typed tails).
    Registration& rawMethod(std::u16string name, std::function<Value(T&, std::span<const Value>)> fn) {
        // No arity is set and the arguments are not counted here, so `fn` has to check args.size()
        // before it reads an element.
        MethodInfo m;
        m.name = std::move(name);
        m.returnType = typeNameFn<Value>();
        const auto label = cls_->name();
        m.call = [fn = std::move(fn), label](Object& o, std::span<const Value> args) { return fn(detail::self<T>(o, label), args); };
        cls_->addMethod(std::move(m));
        return *this;
    }

    // Keeps the address, not the value: each read sees the variable's current content, and the
    // variable has to live as long as the record. A const variable deduces a const F, which makes
    // it a Constant with no setter.
    template <class F>
    Registration& staticField(std::u16string name, F* variable) {
        StaticInfo s;
        s.name = std::move(name);
        s.typeName = typeNameFn<F>();
        s.kind = std::is_const_v<F> ? StaticInfo::Kind::Constant : StaticInfo::Kind::Variable;
        s.get = [variable] { return toValue(*variable); };
        if constexpr (!std::is_const_v<F>) s.set = [variable](const Value& v) { *variable = fromValue<F>(v); };
        cls_->addStatic(std::move(s));
        return *this;
    }

    // The value is captured in the lambda, so no outside variable is needed. There is no C++ type
    // to name, hence the null typeName.
    Registration& constant(std::u16string name, Value value) {
        StaticInfo s;
        s.name = std::move(name);
        s.typeName = nullptr;
        s.kind = StaticInfo::Kind::Constant;
        s.get = [value] { return value; };
        cls_->addStatic(std::move(s));
        return *this;
    }

    template <class G, class S = std::nullptr_t>
    Registration& staticAccessor(std::u16string name, G getter, S setter = nullptr) {
        using R = typename detail::FreeFn<G>::Result;
        StaticInfo s;
        s.name = std::move(name);
        s.typeName = typeNameFn<R>();
        s.kind = StaticInfo::Kind::Accessor;
        s.get = [getter] { return toValue(getter()); };
        // Without a setter S is nullptr_t, for which FreeFn has no definition, so this block must
        // be discarded at compile time.
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            using P = std::tuple_element_t<0, typename detail::FreeFn<S>::Args>;
            s.set = [setter](const Value& v) { setter(fromValue<P>(v)); };
        }
        cls_->addStatic(std::move(s));
        return *this;
    }

    // Takes function pointers only; trailing defaults work as for constructors.
    template <class F, class... D>
        requires std::is_pointer_v<F>
    Registration& staticMethod(std::u16string name, F fn, D&&... defaults) {
        using Args = typename detail::FreeFn<F>::Args;
        return staticFrom(std::move(name), fn, static_cast<Args*>(nullptr), std::forward<D>(defaults)...);
    }

    // `fn` gets the arguments unconverted and uncounted, so checking their number is its own task.
    Registration& rawStaticMethod(std::u16string name, std::function<Value(std::span<const Value>)> fn) {
        StaticInfo s;
        s.name = std::move(name);
        s.typeName = typeNameFn<Value>();
        s.kind = StaticInfo::Kind::Method;
        s.call = std::move(fn);
        cls_->addStatic(std::move(s));
        return *this;
    }

private:
    template <class M, class... P, class... D>
    Registration& methodFrom(std::u16string name, M fn, std::tuple<P...>*, D&&... defaults) {
        static_assert(sizeof...(D) <= sizeof...(P), "more defaults than parameters");
        using R = typename detail::MemberFn<M>::Result;
        constexpr size_t N = sizeof...(P);
        constexpr size_t required = N - sizeof...(D);
        auto defs = std::make_tuple(std::forward<D>(defaults)...);
        // Built before `name` is moved from below. The result has the form Class/method() and
        // identifies the method in count and coercion errors.
        const std::u16string label = cls_->name() + u"/" + name + u"()";
        MethodInfo m;
        m.name = std::move(name);
        m.returnType = typeNameFn<R>();
        m.arity = Arity{static_cast<int>(required), static_cast<int>(N)};
        m.call = [fn, defs, label](Object& o, std::span<const Value> args) -> Value {
            // Has to come before convertArgs, which ignores a surplus and would otherwise reach
            // argumentAt's throwing branch for a missing argument. Three parameters with two
            // defaults accept 1 to 3 arguments; the error is given N, here 3, whichever bound was
            // missed.
            if (args.size() < required || args.size() > N) throw errors::argumentCount(label, N, args.size());
            T& target = detail::self<T>(o, label);
            auto tuple = detail::convertArgs<P...>(args, defs, std::index_sequence_for<P...>{});
            return std::apply([&](auto&&... a) { return detail::invokeToValue(fn, target, std::move(a)...); }, std::move(tuple));
        };
        cls_->addMethod(std::move(m));
        return *this;
    }

    // The counterpart of methodFrom for functions without a target object, with the same count
    // check, conversion and defaults. Its label has "$/" between class and method, which tells
    // static calls from instance calls in errors.
    template <class F, class... P, class... D>
    Registration& staticFrom(std::u16string name, F fn, std::tuple<P...>*, D&&... defaults) {
        static_assert(sizeof...(D) <= sizeof...(P), "more defaults than parameters");
        using R = typename detail::FreeFn<F>::Result;
        constexpr size_t N = sizeof...(P);
        constexpr size_t required = N - sizeof...(D);
        auto defs = std::make_tuple(std::forward<D>(defaults)...);
        const std::u16string label = cls_->name() + u"$/" + name + u"()";
        StaticInfo s;
        s.name = std::move(name);
        s.typeName = typeNameFn<R>();
        s.kind = StaticInfo::Kind::Method;
        s.arity = Arity{static_cast<int>(required), static_cast<int>(N)};
        s.call = [fn, defs, label](std::span<const Value> args) -> Value {
            if (args.size() < required || args.size() > N) throw errors::argumentCount(label, N, args.size());
            auto tuple = detail::convertArgs<P...>(args, defs, std::index_sequence_for<P...>{});
            return std::apply([&](auto&&... a) { return detail::invokeToValue(fn, std::move(a)...); }, std::move(tuple));
        };
        cls_->addStatic(std::move(s));
        return *this;
    }

    std::shared_ptr<ClassInfo> cls_;
};

}  // namespace flash
