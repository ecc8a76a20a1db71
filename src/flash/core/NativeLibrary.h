// A named group of class records compiled into the app; a movie's code names its library.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "flash/core/TextMap.h"

namespace flash {

class ClassInfo;

class NativeLibrary {
public:
    // The runtime's own classes (flash.*, Object, Array, ...), bound into the system domain.
    static constexpr std::string_view RUNTIME = "runtime";

    static NativeLibrary& named(std::string_view name);
    static const NativeLibrary* find(std::string_view name);
    // Every library, by name.
    static std::vector<const NativeLibrary*> all();

    const std::string& name() const { return name_; }
    void add(std::shared_ptr<ClassInfo> cls);
    std::shared_ptr<ClassInfo> find(std::u16string_view className) const;
    const std::vector<std::shared_ptr<ClassInfo>>& classes() const { return classes_; }

    explicit NativeLibrary(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
    std::vector<std::shared_ptr<ClassInfo>> classes_;
    TextMap<size_t> index_;
};

}  // namespace flash
