/*
 * Answers class lookups by name along a chain of domains that ends at one system domain, made on
 * first use and filled from the runtime's native library. A lookup climbs to the root before it
 * tries a domain's own table, and define runs the same lookup before it inserts, so a name that a
 * parent answers cannot be taken again below it. The current domain is kept in the running
 * player's state rather than in a global. The registration at the end runs at start-up.
 */
#include "flash/system/ApplicationDomain.h"

#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/core/Player.h"
#include "flash/core/Registration.h"

namespace flash::system {
namespace {
// The running player's current domain; null stands for the system domain.
struct CurrentDomain {
    std::shared_ptr<ApplicationDomain> domain;
};
}  // namespace

ApplicationDomain::ApplicationDomain(std::shared_ptr<ApplicationDomain> parent)
    : parent_(parent ? std::move(parent) : systemDomain()) {}

// Leaves parent_ null, which is what ends the climb in findDefinition. The public constructor
// would not do here, since with no parent it asks systemDomain() for the very object being built.
ApplicationDomain::ApplicationDomain(SystemTag) : system_(true) {
    if (const auto* runtime = NativeLibrary::find(NativeLibrary::RUNTIME)) bind(*runtime);
}

std::shared_ptr<ApplicationDomain> ApplicationDomain::systemDomain() {
    static const std::shared_ptr<ApplicationDomain> system(new ApplicationDomain(SystemTag{}));
    return system;
}

std::shared_ptr<ApplicationDomain> ApplicationDomain::currentDomain() {
    const auto* current = Player::currentStateOrNull<CurrentDomain>();
    return current && current->domain ? current->domain : systemDomain();
}

void ApplicationDomain::setCurrentDomain(std::shared_ptr<ApplicationDomain> domain) {
    if (!domain && !Player::currentOrNull()) return;  // a new player starts in the system domain
    // A null domain is stored as it is; currentDomain() then answers with the system domain.
    Player::currentState<CurrentDomain>().domain = std::move(domain);
}

std::shared_ptr<ClassInfo> ApplicationDomain::findHere(std::u16string_view name) const {
    if (auto it = classes_.find(name); it != classes_.end()) return it->second;
    // The system domain also answers runtime classes registered after it was made.
    if (system_)
        if (const auto* runtime = NativeLibrary::find(NativeLibrary::RUNTIME)) return runtime->find(name);
    return nullptr;
}

std::shared_ptr<ClassInfo> ApplicationDomain::findDefinition(std::u16string_view name) const {
    if (const auto sep = name.find(u"::"); sep != std::u16string_view::npos) {
        // A qualified name is rewritten and looked up again: in "flash.system::Security" sep is
        // 12, so "flash.system" and "Security" are joined with a dot.
        std::u16string dotted(name.substr(0, sep));
        dotted.append(u".").append(name.substr(sep + 2));
        return findDefinition(dotted);
    }
    if (parent_)
        if (auto c = parent_->findDefinition(name)) return c;
    return findHere(name);
}

bool ApplicationDomain::hasDefinition(std::u16string_view name) const {
    return findDefinition(name) != nullptr;
}

std::shared_ptr<ClassInfo> ApplicationDomain::getDefinition(std::u16string_view name) const {
    if (auto c = findDefinition(name)) return c;
    throw errors::undefinedVariable(name);
}

std::u16string ApplicationDomain::baseNameOf(std::u16string_view name) const {
    // getDefinition throws rather than return null, so the result can be dereferenced unchecked.
    return getDefinition(name)->baseName();
}

bool ApplicationDomain::define(std::shared_ptr<ClassInfo> cls) {
    if (!cls || hasDefinition(cls->name())) return false;
    // The move takes place inside emplace, after cls->name() has been evaluated.
    classes_.emplace(cls->name(), std::move(cls));
    return true;
}

void ApplicationDomain::bind(const NativeLibrary& library) {
    for (const auto& cls : library.classes()) define(cls);
}

namespace {
const auto registration = Registration<ApplicationDomain>(u"flash.system.ApplicationDomain", u"Object")
                              .constructor<std::shared_ptr<ApplicationDomain>>(nullptr)
                              .getter(u"parentDomain", &ApplicationDomain::parentDomain)
                              .method(u"hasDefinition", &ApplicationDomain::hasDefinition)
                              .method(u"getDefinition", &ApplicationDomain::getDefinition)
                              .staticAccessor(u"currentDomain", &ApplicationDomain::currentDomain);
}  // namespace

}  // namespace flash::system
