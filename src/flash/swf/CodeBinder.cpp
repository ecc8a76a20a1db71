#include "flash/swf/CodeBinder.h"

#include <map>
#include <set>

#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Utf8.h"

namespace flash::swf {
namespace {

struct Pending {
    std::u16string name;
    std::vector<std::u16string> bases;  // what the base's name may stand for, tried in order
    const NativeLibrary* library;
    std::string libraryName;
};

class Binding {
public:
    Binding(const MovieDefinition& movie, system::ApplicationDomain& domain, std::shared_ptr<const ArtProvider> art)
        : movie_(movie), domain_(domain), art_(std::move(art)) {}

    CodeBinder::Result run() {
        for (const auto& block : movie_.code()) {
            const std::string library = toUtf8(block.library);
            const NativeLibrary* native = NativeLibrary::find(library);
            for (size_t i = 0; i < block.abc.instances.size(); ++i) {
                Pending p{block.abc.className(i), block.abc.baseNames(i), native, library};
                if (p.bases.empty()) p.bases = {u"Object"};
                if (!pending_.count(p.name)) {
                    order_.push_back(p.name);
                    pending_.emplace(p.name, std::move(p));
                }
            }
        }
        for (const auto& name : order_) resolve(name);
        // Every record is made before any is defined, so that a failure defines nothing.
        for (auto& cls : made_)
            if (domain_.define(cls)) result_.defined.push_back(cls);
        return std::move(result_);
    }

private:
    std::shared_ptr<const ClassInfo> resolve(const std::u16string& name) {
        if (auto it = records_.find(name); it != records_.end()) return it->second;
        auto it = pending_.find(name);
        // The domain's classes come first: a name already there keeps its first class.
        if (auto existing = domain_.findDefinition(name)) {
            if (it != pending_.end()) result_.kept.push_back(name);
            records_.emplace(name, existing);
            return existing;
        }
        if (it == pending_.end()) return nullptr;
        if (!visiting_.insert(name).second)
            throw ReferenceError(u"Error #1014: Class " + name + u" could not be found.", 1014);  // a base cycle
        const Pending& p = it->second;
        std::shared_ptr<ClassInfo> record;
        if (p.library) record = p.library->find(name);
        // A native class whose base lies in another library (the framework's, say) takes that base
        // from the domain, where the movie's code finds it.
        if (record && !record->base() && !record->baseName().empty())
            if (auto base = resolve(record->baseName())) record->setBase(base);
        if (!record) {
            // A base named through a namespace set is the first of its names that is defined.
            std::shared_ptr<const ClassInfo> base;
            for (const auto& candidate : p.bases)
                if ((base = resolve(candidate))) break;
            if (!base) throw ReferenceError(u"Error #1014: Class " + p.bases.front() + u" could not be found.", 1014);
            record = std::make_shared<ArtClass>(name, std::move(base), p.libraryName, art_, movie_.symbolOf(name));
        }
        visiting_.erase(name);
        records_.emplace(name, record);
        made_.push_back(record);
        return record;
    }

    const MovieDefinition& movie_;
    system::ApplicationDomain& domain_;
    std::shared_ptr<const ArtProvider> art_;
    std::map<std::u16string, Pending> pending_;
    std::vector<std::u16string> order_;
    std::map<std::u16string, std::shared_ptr<const ClassInfo>> records_;
    std::vector<std::shared_ptr<ClassInfo>> made_;
    std::set<std::u16string> visiting_;
    CodeBinder::Result result_;
};

}  // namespace

CodeBinder::Result CodeBinder::bind(const MovieDefinition& movie, system::ApplicationDomain& domain,
                                    std::shared_ptr<const ArtProvider> art) {
    return Binding(movie, domain, std::move(art)).run();
}

}  // namespace flash::swf
