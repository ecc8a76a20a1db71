/*
 * Checks the system services that a movie can call: security, fscommand and navigation requests
 * are kept as records that a host can read back in order, and Capabilities describes the player
 * and screen. The records are shared by the whole process, so the first test clears them before it
 * makes any request. Some calls go through the runtime library's class lookup, the way a script
 * reaches them, and the results are read through the native functions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "flash/core/ClassInfo.h"
#include "flash/core/Error.h"
#include "flash/core/NativeLibrary.h"
#include "flash/net/URLRequest.h"
#include "flash/net/navigateToURL.h"
#include "flash/system/Capabilities.h"
#include "flash/system/Security.h"
#include "flash/system/fscommand.h"

using flash::Value;
namespace sys = flash::system;

TEST(SystemServices, RequestsOfMoviesAreRecordedInOrder) {
    sys::Security::clearRecords();
    sys::clearFscommands();
    flash::net::clearNavigations();
    auto security = flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"flash.system.Security");
    ASSERT_TRUE(security);
    const Value hosts[] = {Value(u"a.example"), Value(u"b.example:8080")};
    // One call with two hosts has to leave two records, in the order of the arguments.
    security->callProperty(u"allowDomain", hosts);
    sys::Security::loadPolicyFile(u"xmlsocket://10.0.0.1:843");
    sys::Security::showSettings();
    sys::fscommand(u"initNews", u"title|content");
    flash::net::navigateToURL(flash::create<flash::net::URLRequest>(u"http://site/return"), Value(u"_self"));
    // No window is given, so the record must show the default, _blank.
    flash::net::navigateToURL(flash::create<flash::net::URLRequest>(u"http://site/new"));

    EXPECT_EQ(sys::Security::allowedDomains(), (std::vector<std::u16string>{u"a.example", u"b.example:8080"}));
    EXPECT_EQ(sys::Security::policyFiles(), (std::vector<std::u16string>{u"xmlsocket://10.0.0.1:843"}));
    EXPECT_EQ(sys::Security::settingsShown(), (std::vector<std::u16string>{u"default"}));
    ASSERT_EQ(sys::fscommands().size(), 1u);
    EXPECT_EQ(sys::fscommands()[0].second, u"title|content");
    ASSERT_EQ(flash::net::navigations().size(), 2u);
    EXPECT_EQ(flash::net::navigations()[0].window, u"_self");
    EXPECT_EQ(flash::net::navigations()[1].window, u"_blank");
    EXPECT_THROW(flash::net::navigateToURL(nullptr), flash::TypeError);
}

TEST(SystemServices, CapabilitiesReportVersionSystemAndScreen) {
    const auto& v = sys::Capabilities::version();
    const auto blank = v.find(u' ');
    ASSERT_NE(blank, std::u16string::npos);
    // Counting starts at the blank, so a comma in the platform part would not count. Three commas
    // separate four numbers.
    EXPECT_EQ(std::count(v.begin() + blank, v.end(), u','), 3);  // four numbers after the platform
    EXPECT_FALSE(sys::Capabilities::os().empty());
    // Set natively and read back through the script property, which shows that both share one
    // value.
    sys::Capabilities::setScreenResolution(2340, 1080);
    auto cls = flash::NativeLibrary::named(flash::NativeLibrary::RUNTIME).find(u"flash.system.Capabilities");
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->getProperty(u"screenResolutionX").toInt32(), 2340);
    EXPECT_EQ(cls->getProperty(u"version").toString(), v);
}
