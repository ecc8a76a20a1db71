/*
 * Exposes the two method names to scripts as static fields; URLRequest checks against these
 * strings and URLLoader picks the body or query by them.
 */
#include "flash/net/URLRequestMethod.h"

#include "flash/core/Registration.h"

namespace flash::net {
namespace {
const auto registration = Registration<URLRequestMethod>(u"flash.net.URLRequestMethod", u"Object")
                              .noConstructor()
                              .staticField(u"GET", &URLRequestMethod::GET)
                              .staticField(u"POST", &URLRequestMethod::POST);
}  // namespace
}  // namespace flash::net
