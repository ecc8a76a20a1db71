// What an HTTP request asks for: address, method, data (variables, bytes or text) and content type.
#pragma once
#include <memory>
#include <string>

#include "flash/core/Object.h"

namespace flash::net {

class URLRequest : public Object {
public:
    explicit URLRequest(std::u16string url = u"") : url_(std::move(url)) {}

    const std::u16string& url() const { return url_; }
    void setUrl(std::u16string url) { url_ = std::move(url); }
    const std::u16string& method() const { return method_; }
    // "GET" or "POST"; anything else is an ArgumentError.
    void setMethod(std::u16string_view method);
    // A URLVariables (a query for GET, a form body for POST), a ByteArray (the POST body) or any
    // other value as text; null for none.
    const Value& data() const { return data_; }
    void setData(const Value& data) { data_ = data; }
    const std::u16string& contentType() const { return contentType_; }
    void setContentType(std::u16string type) { contentType_ = std::move(type); }

private:
    std::u16string url_;
    std::u16string method_ = u"GET";
    Value data_ = Value(null);
    std::u16string contentType_ = u"application/x-www-form-urlencoded";
};

}  // namespace flash::net
