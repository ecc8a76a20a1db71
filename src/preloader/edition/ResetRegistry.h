// The one place where every static and singleton of a preloader class registers its reset, so that a
// new preloader in the same process starts each of them from its default.
#pragma once
#include <cstdint>
#include <functional>

namespace edition {

class ResetRegistry {
public:
    using Reset = std::function<void()>;

    // Removes its reset when it goes away (a static of a test, an unloaded library).
    class Entry {
    public:
        Entry() = default;
        explicit Entry(uint64_t id) : id_(id) {}
        Entry(Entry&& other) noexcept : id_(other.id_) { other.id_ = 0; }
        Entry& operator=(Entry&& other) noexcept;
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        ~Entry();

    private:
        uint64_t id_ = 0;
    };

    [[nodiscard]] static Entry add(Reset reset);
    // Runs every reset in registration order; a reset added meanwhile runs too.
    static void resetAll();
};

// A static of a preloader class that goes back to its default at every preloader start.
template <class T>
class PreloaderStatic {
public:
    explicit PreloaderStatic(T initial = T())
        : initial_(initial), value_(std::move(initial)), entry_(ResetRegistry::add([this] { value_ = initial_; })) {}
    // The reset refers to this object: it stays where it was made.
    PreloaderStatic(const PreloaderStatic&) = delete;
    PreloaderStatic& operator=(const PreloaderStatic&) = delete;

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }
    PreloaderStatic& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

private:
    T initial_;
    T value_;
    ResetRegistry::Entry entry_;
};

}  // namespace edition
