// A table of classes by full dotted name with a parent chain; movies load their classes into one.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "flash/core/ClassInfo.h"
#include "flash/core/Object.h"
#include "flash/core/TextMap.h"

namespace flash {
class NativeLibrary;
}

namespace flash::system {

class ApplicationDomain : public Object {
public:
    // A new domain whose parent is `parent`, or the system domain when none is given.
    explicit ApplicationDomain(std::shared_ptr<ApplicationDomain> parent = nullptr);

    // The root domain: the runtime's own classes.
    static std::shared_ptr<ApplicationDomain> systemDomain();
    // The domain of the code that is running: the player sets it to the running movie's domain.
    // It belongs to the running player; a new player (or none) starts in the system domain.
    static std::shared_ptr<ApplicationDomain> currentDomain();
    static void setCurrentDomain(std::shared_ptr<ApplicationDomain> domain);

    std::shared_ptr<ApplicationDomain> parentDomain() const { return parent_; }

    // Lookups search the parent chain first, as the runtime does. Names are full dotted names;
    // the qualified form "pkg::Name" is accepted too.
    bool hasDefinition(std::u16string_view name) const;
    // Unregistered name -> ReferenceError naming it.
    std::shared_ptr<ClassInfo> getDefinition(std::u16string_view name) const;
    std::shared_ptr<ClassInfo> findDefinition(std::u16string_view name) const;
    // The full name of a class's direct base; "" for Object. Unregistered name -> ReferenceError.
    std::u16string baseNameOf(std::u16string_view name) const;

    // Adds a class unless this domain or a parent holds the name already (the first class stays).
    bool define(std::shared_ptr<ClassInfo> cls);
    // Defines every class of a native library.
    void bind(const NativeLibrary& library);

private:
    struct SystemTag {};
    explicit ApplicationDomain(SystemTag);

    std::shared_ptr<ClassInfo> findHere(std::u16string_view name) const;

    std::shared_ptr<ApplicationDomain> parent_;
    bool system_ = false;
    TextMap<std::shared_ptr<ClassInfo>> classes_;
};

}  // namespace flash::system
