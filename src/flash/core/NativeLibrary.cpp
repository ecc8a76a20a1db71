/*
 * Keeps the process-wide table of class libraries and, within each, its classes in order of
 * registration with an index by name. named() creates a library on first mention, while the static
 * find() only looks and gives null for an unknown name.
 */
#include "flash/core/NativeLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "flash/core/ClassInfo.h"
#include "flash/core/Utf8.h"

namespace flash {
namespace {
std::map<std::string, std::unique_ptr<NativeLibrary>, std::less<>>& libraries() {
    // Built on the first call, so it is ready even for code that runs during static
    // initialization. The transparent comparator lets find() take a string_view without building a
    // string.
    static std::map<std::string, std::unique_ptr<NativeLibrary>, std::less<>> all;
    return all;
}
}  // namespace

NativeLibrary& NativeLibrary::named(std::string_view name) {
    auto& all = libraries();
    auto it = all.find(name);
    if (it == all.end()) it = all.emplace(std::string(name), std::make_unique<NativeLibrary>(std::string(name))).first;
    return *it->second;
}

const NativeLibrary* NativeLibrary::find(std::string_view name) {
    auto& all = libraries();
    auto it = all.find(name);
    return it == all.end() ? nullptr : it->second.get();
}

std::vector<const NativeLibrary*> NativeLibrary::all() {
    std::vector<const NativeLibrary*> out;
    for (const auto& [name, library] : libraries()) out.push_back(library.get());
    return out;
}

void NativeLibrary::add(std::shared_ptr<ClassInfo> cls) {
    if (find(cls->name())) {
        // Two registrations of one name in one library is a build mistake; stop at start-up.
        std::fprintf(stderr, "class %s registered twice in library %s\n", toUtf8(cls->name()).c_str(), name_.c_str());
        std::abort();
    }
    // The size before the push is the position the class is about to get, so this line must come
    // first; it also reads cls before the move empties it.
    index_.emplace(cls->name(), classes_.size());
    classes_.push_back(std::move(cls));
}

std::shared_ptr<ClassInfo> NativeLibrary::find(std::u16string_view className) const {
    auto it = index_.find(className);
    return it == index_.end() ? nullptr : classes_[it->second];
}

}  // namespace flash
