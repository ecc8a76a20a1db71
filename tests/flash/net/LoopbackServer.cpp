/*
 * Runs an HTTP server on a free loopback port, counting requests, in a thread that start()
 * launches and the destructor joins.
 */
#include "LoopbackServer.h"

#include <chrono>

namespace testsupport {

LoopbackServer::LoopbackServer() {
    server_.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
        ++requests;
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

void LoopbackServer::start() {
    // Binding first fixes the port before the thread starts; start() then returns only once the
    // server is running.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::u16string LoopbackServer::url16(const std::string& path) const {
    const std::string u = url(path);
    return std::u16string(u.begin(), u.end());
}

LoopbackServer::~LoopbackServer() {
    released = true;
    server_.stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace testsupport
