// Every request the stand-in server received, in arrival order, so that tests can check what the
// client sent: how often, with which method, query and body.
#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace gameserver {

struct LoggedRequest {
    std::string method;
    std::string path;   // without the query
    std::string query;  // the raw query text after "?", "" without one
    std::string body;
};

class RequestLog {
public:
    void add(LoggedRequest request);
    std::vector<LoggedRequest> all() const;
    // The requests of one path, whatever their query.
    std::vector<LoggedRequest> of(const std::string& path) const;
    size_t countOf(const std::string& path) const { return of(path).size(); }
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<LoggedRequest> requests_;
};

}  // namespace gameserver
