/*
 * Exposes the three data format names to scripts as static fields of a class without a
 * constructor; URLLoader compares its dataFormat with these same strings.
 */
#include "flash/net/URLLoaderDataFormat.h"

#include "flash/core/Registration.h"

namespace flash::net {
namespace {
const auto registration = Registration<URLLoaderDataFormat>(u"flash.net.URLLoaderDataFormat", u"Object")
                              .noConstructor()
                              .staticField(u"BINARY", &URLLoaderDataFormat::BINARY)
                              .staticField(u"TEXT", &URLLoaderDataFormat::TEXT)
                              .staticField(u"VARIABLES", &URLLoaderDataFormat::VARIABLES);
}  // namespace
}  // namespace flash::net
