// Every request the stand-in received, with its parsed fields, for tests to check what a client
// sent. Written by the server's threads, read by the test's: each call copies under a lock.
#pragma once
#include <cstddef>
#include <cstdint>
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
    // Bytes of the answer's body that went out (what a client downloaded of it).
    size_t bytesSent = 0;
    uint64_t id = 0;  // the record's number in the log's life

    // The first value of that name; none when the request has no such field.
    std::optional<std::string> field(std::string_view name) const;
};

class RequestLog {
public:
    // Gives the record's number, by which its answer's size is noted once it has gone out.
    uint64_t record(const httplib::Request& request, bool tls);
    void noteSent(uint64_t id, size_t bytes);
    // The bytes of every answer body sent since the last clear.
    size_t bytesSent() const;
    std::vector<LoggedRequest> all() const;
    // The requests for one path, whatever their query, in arrival order.
    std::vector<LoggedRequest> of(std::string_view path) const;
    size_t countOf(std::string_view path) const { return of(path).size(); }
    size_t size() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LoggedRequest> entries_;
    uint64_t next_ = 1;
};

}  // namespace gameserver
