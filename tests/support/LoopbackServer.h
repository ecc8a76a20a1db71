// A real HTTP server on a free loopback port, run on its own thread for the test's lifetime.
#pragma once
#include <httplib.h>

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    httplib::Server& server() { return server_; }
    // Starts listening once the routes are in place.
    void start();
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::u16string url16(const std::string& path) const;
    int port() const { return port_; }
    // A loopback port on which nothing listens.
    static int refusingPort();
    // Handlers that wait (a hanging server) return once this is set; the destructor sets it.
    std::atomic<bool> released{false};
    std::atomic<int> requests{0};

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// A loopback port that takes connections (the system completes them) and never reads or answers:
// the server that accepts and then stays silent.
class SilentPort {
public:
    SilentPort();
    ~SilentPort();
    SilentPort(const SilentPort&) = delete;
    SilentPort& operator=(const SilentPort&) = delete;
    int port() const { return port_; }
    std::u16string url16(const std::string& scheme, const std::string& path) const;

private:
    int socket_ = -1;
    int port_ = 0;
};

}  // namespace testsupport
