// The server's answers by method and exact path; a GET route also answers HEAD.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace gameserver {

class RouteTable {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Adds or replaces the answer for method ("GET", "POST") and path ("/br/login").
    void add(std::string_view method, std::string_view path, Handler handler);
    // The answer for a request, or nullptr.
    const Handler* find(std::string_view method, std::string_view path) const;

private:
    static std::string keyOf(std::string_view method, std::string_view path);
    std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace gameserver
