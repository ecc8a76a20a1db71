/*
 * Keeps one desktop type number and turns it into a yes or no for its callers. The number is 0
 * until the page answers checkIsDesktop or a caller writes it, so a caller that asks earlier is
 * told "not desktop". The running edition decides which way of writing is allowed and which
 * numbers count. Script code reaches the same single object through the registration at the end.
 */
#include "manager/DesktopManager.h"

#include "edition/AbsentMember.h"
#include "edition/ResetRegistry.h"
#include "edition/RunningPreloader.h"
#include "flash/core/Function.h"
#include "flash/core/Registration.h"
#include "flash/external/ExternalInterface.h"
#include "manager/ExternalInterfaceManager.h"

namespace manager {

using edition::DesktopTypeWrite;

namespace {

const char16_t* const kClassName = u"manager.DesktopManager";

edition::PreloaderStatic<std::shared_ptr<DesktopManager>> single;

void requireWrite(DesktopTypeWrite form, std::u16string_view member) {
    edition::requireMember(edition::launcher().desktopTypeWrite == form, kClassName, member);
}

}  // namespace

DesktopManager::DesktopManager(Token) {}

std::shared_ptr<DesktopManager> DesktopManager::Instance() {
    if (!*single) single = flash::create<DesktopManager>(Token{});
    return *single;
}

void DesktopManager::checkIsDesktop() {
    if (!ExternalInterfaceManager::hasPage()) return;
    std::weak_ptr<DesktopManager> weak = sharedAs<DesktopManager>();
    // The callback holds a weak pointer, so the bridge does not keep the manager alive. What the
    // page passes is ignored: the call itself is the answer, and the number stored is the
    // edition's.
    flash::external::ExternalInterface::addCallback(u"SetIsDesktop", flash::makeFunction([weak](std::span<const flash::Value>) {
        if (auto self = weak.lock()) self->type_ = edition::launcher().pageDesktopType;
        return flash::Value();
    }));
    ExternalInterfaceManager::pageCall(u"IsDesktop");
}

void DesktopManager::setDesktopType(int32_t type) {
    requireWrite(DesktopTypeWrite::Setter, u"desktopType");
    type_ = type;
}

bool DesktopManager::isDesktop() const {
    // A type of 1 shows the difference: it fails here, where 2 and 4 pass, but counts as desktop
    // under the other rule, which takes any positive number.
    if (edition::launcher().desktopOnlyOldOrNew) return type_ == LOGIN_OLD || type_ == LOGIN_NEW;
    return type_ > 0;
}

void DesktopManager::backToLogin() {
    ExternalInterfaceManager::pageCall(u"WindowReturn");
}

void DesktopManager::loginOld() {
    requireWrite(DesktopTypeWrite::OldNew, u"loginOld");
    type_ = LOGIN_OLD;
}

void DesktopManager::loginNew() {
    requireWrite(DesktopTypeWrite::OldNew, u"loginNew");
    type_ = LOGIN_NEW;
}

namespace {

using Manager = DesktopManager;

int32_t oldNewConstant(std::u16string_view name, int32_t value) {
    // The test runs on each read, which is why the registration offers the two constants as
    // accessors and not as plain fields.
    requireWrite(DesktopTypeWrite::OldNew, name);
    return value;
}

const auto registration =
    flash::Registration<Manager>(kClassName, u"Object", "preloader")
        .noConstructor()
        .staticAccessor(u"Instance", &Manager::Instance)
        .staticAccessor(u"LOGIN_OLD", +[] { return oldNewConstant(u"LOGIN_OLD", Manager::LOGIN_OLD); })
        .staticAccessor(u"LOGIN_NEW", +[] { return oldNewConstant(u"LOGIN_NEW", Manager::LOGIN_NEW); })
        .method(u"checkIsDesktop", &Manager::checkIsDesktop)
        .accessor(u"desktopType", &Manager::desktopType, &Manager::setDesktopType)
        .getter(u"isDesktop", &Manager::isDesktop)
        .method(u"backToLogin", &Manager::backToLogin)
        .method(u"loginOld", &Manager::loginOld)
        .method(u"loginNew", &Manager::loginNew);

}  // namespace

}  // namespace manager
