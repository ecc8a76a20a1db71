// Every request the stand-in received, with its parsed fields, for tests to check what a client
// sent. Written by the server's threads, read by the test's: each call copies under a lock.
#pragma once
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httplib {
struct Request;
}

namespace gameserver {

struct LoggedRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // the raw query, without "?"
    std::string host;   // the Host header, port included
    bool tls = false;   // came in on the TLS listener
    // Query values, then the values of a form body, in the order they came, percent-decoded.
    std::vector<std::pair<std::string, std::string>> fields;
    std::string body;

    // The first value of that name; none when the request has no such field.
    std::optional<std::string> field(std::string_view name) const;
};

class RequestLog {
public:
    void record(const httplib::Request& request, bool tls);
    std::vector<LoggedRequest> all() const;
    // The requests for one path, whatever their query, in arrival order.
    std::vector<LoggedRequest> of(std::string_view path) const;
    size_t countOf(std::string_view path) const { return of(path).size(); }
    size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LoggedRequest> entries_;
};

}  // namespace gameserver
