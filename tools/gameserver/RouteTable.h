// The server's answers by method and exact path; a GET route also answers HEAD.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace gameserver {

class RouteTable {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;
    // Answers what it knows and gives true; otherwise false, and the request passes on.
    using Fallback = std::function<bool(const httplib::Request&, httplib::Response&)>;

    // Adds or replaces the answer for method ("GET", "POST") and path ("/br/login").
    void add(std::string_view method, std::string_view path, Handler handler);
    // The answer for a request, or nullptr.
    const Handler* find(std::string_view method, std::string_view path) const;
    // Answers for paths not known in advance (published at run time), asked in the order added
    // after the exact routes.
    void addFallback(Fallback fallback);
    bool answerByFallback(const httplib::Request& req, httplib::Response& res) const;

private:
    static std::string keyOf(std::string_view method, std::string_view path);
    std::unordered_map<std::string, Handler> handlers_;
    std::vector<Fallback> fallbacks_;
};

}  // namespace gameserver
