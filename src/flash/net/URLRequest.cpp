/*
 * Holds the parts of a request for URLLoader and navigateToURL to read, and registers them as
 * script properties; storing a value here sends nothing.
 */
#include "flash/net/URLRequest.h"

#include "flash/core/Error.h"
#include "flash/core/Registration.h"
#include "flash/net/URLRequestMethod.h"

namespace flash::net {

// The comparison is exact, so "post" in lower case throws. The check comes before the assignment,
// which leaves the previous method in place on failure.
void URLRequest::setMethod(std::u16string_view method) {
    if (method != URLRequestMethod::GET && method != URLRequestMethod::POST)
        throw errors::notAcceptedValue(u"method");
    method_ = std::u16string(method);
}

namespace {
const auto registration = Registration<URLRequest>(u"flash.net.URLRequest", u"Object")
                              .constructor<std::u16string>(std::u16string())
                              .accessor(u"url", &URLRequest::url, &URLRequest::setUrl)
                              .accessor(u"method", &URLRequest::method, &URLRequest::setMethod)
                              .accessor(u"data", &URLRequest::data, &URLRequest::setData)
                              .accessor(u"contentType", &URLRequest::contentType, &URLRequest::setContentType);
}  // namespace

}  // namespace flash::net
