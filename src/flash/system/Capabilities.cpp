/*
 * Keeps one process-wide record of the version text, operating system name and screen size, which
 * the setters overwrite and the getters and registered static accessors read. The record is made
 * on first use, so it needs no set-up call.
 */
#include "flash/system/Capabilities.h"

#include <sys/utsname.h>

#include "flash/core/Registration.h"
#include "flash/core/Utf8.h"

namespace flash::system {
namespace {

struct Report {
    std::u16string version = u"AND 32,0,0,0";
    // Asks uname once, when the record is built: sysname "Linux" and release "6.1" give "Linux
    // 6.1".
    std::u16string os = [] {
        utsname u{};
        if (uname(&u) != 0) return std::u16string(u"Linux");
        return fromUtf8(std::string(u.sysname) + " " + u.release);
    }();
    int32_t width = 1920;
    int32_t height = 1080;
};

Report& report() {
    static Report r;
    return r;
}

// Gives the registration an Object type, as Capabilities itself does not derive from Object.
class CapabilitiesClass : public Object {};

}  // namespace

const std::u16string& Capabilities::version() {
    // Refers into the live record, so a later setVersion changes what a kept reference reads.
    return report().version;
}
const std::u16string& Capabilities::os() {
    return report().os;
}
int32_t Capabilities::screenResolutionX() {
    return report().width;
}
int32_t Capabilities::screenResolutionY() {
    return report().height;
}
void Capabilities::setVersion(std::u16string version) {
    report().version = std::move(version);
}
void Capabilities::setOs(std::u16string os) {
    report().os = std::move(os);
}
void Capabilities::setScreenResolution(int32_t width, int32_t height) {
    report().width = width;
    report().height = height;
}

namespace {
const auto registration = Registration<CapabilitiesClass>(u"flash.system.Capabilities", u"Object")
                              .noConstructor()
                              .staticAccessor(u"version", &Capabilities::version)
                              .staticAccessor(u"os", &Capabilities::os)
                              .staticAccessor(u"screenResolutionX", &Capabilities::screenResolutionX)
                              .staticAccessor(u"screenResolutionY", &Capabilities::screenResolutionY);
}  // namespace

}  // namespace flash::system
