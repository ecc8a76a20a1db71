/*
 * Gives tests loopback endpoints that answer, refuse or stay silent. The HTTP server counts
 * requests and listens on its own thread; a test sets its routes first, then calls start(), and
 * only then uses the port. Every socket is bound without a fixed port, so tests running side by
 * side do not collide.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

LoopbackServer::LoopbackServer() {
    // One request per connection: an idle kept-alive connection would hold stop() for seconds.
    server_.set_keep_alive_max_count(1);
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        // This runs before routing, so requests without a matching route count too; Unhandled lets
        // routing go on as usual.
        ++requests;
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

void LoopbackServer::start() {
    // Bound on the caller's thread, so the port is known before the listener starts, and the wait
    // below holds start() back until the server runs.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::u16string LoopbackServer::url16(const std::string& path) const {
    const std::string u = url(path);
    // Widens byte by byte, which is right only for ASCII paths.
    return std::u16string(u.begin(), u.end());
}

int LoopbackServer::refusingPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed port asks the system for a free one, and getsockname then tells which it chose.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);  // bound, never listened: connections to it are refused
    return ntohs(a.sin_port);
}

SilentPort::SilentPort() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(socket_, 16);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
}

SilentPort::~SilentPort() {
    ::close(socket_);
}

std::u16string SilentPort::url16(const std::string& scheme, const std::string& path) const {
    const std::string u = scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    return std::u16string(u.begin(), u.end());
}

LoopbackServer::~LoopbackServer() {
    // Must come before the stop and the join: a handler still waiting on this flag would keep the
    // listener thread from ending.
    released = true;
    server_.stop();
    // Not joinable when start() was never called.
    if (thread_.joinable()) thread_.join();
}

}  // namespace testsupport
