#include "gameserver/GameServer.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>

#include "gameserver/AcceptedSockets.h"
#include "gameserver/Content.h"
#include "gameserver/LoginSite.h"
#include "gameserver/RequestLog.h"
#include "gameserver/ResourceSite.h"
#include "gameserver/RouteTable.h"
#include "gameserver/ServedRoot.h"
#include "gameserver/TextResources.h"

namespace gameserver {

namespace {

ServerConfig validated(ServerConfig config) {
    validate(config);
    return config;
}

}  // namespace

struct GameServer::Impl {
    explicit Impl(ServerConfig c)
        : config(validated(std::move(c))), login(config.platforms, config.account), root(config.root) {
        login.addRoutes(routes);
        resources.addRoutes(routes);
        TextResources::publish(resources, config.platforms);
    }

    void serve(const httplib::Request& req, httplib::Response& res);
    void answer(const httplib::Request& req, httplib::Response& res);
    bool hold(std::chrono::milliseconds wait);
    std::optional<Fault> faultFor(const std::string& path);
    std::optional<std::string> fileFor(const std::string& path);
    const Platform& platform(std::string_view id) const;

    const ServerConfig config;
    LoginSite login;
    ResourceSite resources;
    RequestLog requests;
    RouteTable routes;
    ServedRoot root;
    httplib::Server http;
    std::thread thread;
    std::mutex lifecycle;  // start and stop
    std::atomic<bool> listenEnded{false};
    uint16_t port = 0;

    std::mutex mutex;  // everything below
    std::condition_variable closedSignal;
    bool closed = false;  // connections are down: held answers give up
    std::unordered_map<std::string, std::string> files;
    std::unordered_map<std::string, Fault> faults;
};

namespace {

// The announced body goes out only up to `keep` bytes; then the connection closes mid-body.
void truncateBody(httplib::Response& res, size_t keep) {
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    keep = std::min(keep, body->size());
    const std::string type = res.get_header_value("Content-Type");
    res.set_content_provider(body->size(), type.empty() ? "application/octet-stream" : type,
                             [body, keep](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= keep) return false;
                                 return sink.write(body->data() + offset, keep - offset);
                             });
}

std::optional<std::string> readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return out;
}

}  // namespace

bool GameServer::Impl::hold(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex);
    return !closedSignal.wait_for(lock, wait, [this] { return closed; });
}

std::optional<Fault> GameServer::Impl::faultFor(const std::string& path) {
    std::lock_guard lock(mutex);
    const auto it = faults.find(path);
    if (it == faults.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> GameServer::Impl::fileFor(const std::string& path) {
    std::lock_guard lock(mutex);
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second;
}

void GameServer::Impl::serve(const httplib::Request& req, httplib::Response& res) {
    const size_t queryAt = req.target.find('?');
    requests.add({req.method, req.path, queryAt == std::string::npos ? std::string() : req.target.substr(queryAt + 1),
                  req.body});
    const std::optional<Fault> fault = faultFor(req.path);
    if (!fault) return answer(req, res);
    // A held answer that the stop interrupts returns into a connection already shut down, so the
    // client sees the connection close with no answer.
    if (fault->delay.count() > 0 && !hold(fault->delay)) return;
    if (fault->late && !hold(config.lateAnswerDelay)) return;
    if (fault->hang) {
        std::unique_lock lock(mutex);
        closedSignal.wait(lock, [this] { return closed; });
        return;
    }
    if (fault->status != 0) {
        res.status = fault->status;
        res.set_content(std::to_string(fault->status) + "\n", "text/plain");
        return;
    }
    answer(req, res);
    if (fault->truncateAt) truncateBody(res, *fault->truncateAt);
}

void GameServer::Impl::answer(const httplib::Request& req, httplib::Response& res) {
    const bool get = req.method == "GET" || req.method == "HEAD";
    if (get) {
        if (auto content = fileFor(req.path)) return res.set_content(std::move(*content), contentTypeFor(req.path));
    }
    if (const RouteTable::Handler* handler = routes.find(req.method, req.path)) return (*handler)(req, res);
    if (routes.answerByFallback(req, res)) return;
    if (!get) {
        res.status = 404;
        return;
    }
    const auto relative = ServedRoot::safeRelative(req.path);
    if (!relative) {
        res.status = 400;
        res.set_content("refused path\n", "text/plain");
        return;
    }
    const auto file = root.locate(*relative);
    const auto content = file ? readWhole(*file) : std::nullopt;
    if (!content) {
        res.status = 404;
        return;
    }
    res.set_content(*content, contentTypeFor(req.path));
}

const Platform& GameServer::Impl::platform(std::string_view id) const {
    for (const Platform& p : config.platforms)
        if (p.id == id) return p;
    throw std::invalid_argument("gameserver: no platform \"" + std::string(id) + "\"");
}

GameServer::GameServer(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {
    httplib::Server& http = impl_->http;
    http.set_payload_max_length(impl_->config.maxRequestBody);
    // The library's default also sets SO_REUSEPORT, which would let a second server share a taken
    // port and split the requests between them.
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    const auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
        impl->serve(req, res);
    };
    http.Get(".*", handler);
    http.Post(".*", handler);
}

GameServer::~GameServer() { stop(); }

uint16_t GameServer::start() {
    Impl& s = *impl_;
    std::lock_guard guard(s.lifecycle);
    if (s.thread.joinable() || s.port != 0) throw std::logic_error("gameserver: started twice");
    const int port = s.config.port == 0 ? s.http.bind_to_any_port("127.0.0.1")
                                        : (s.http.bind_to_port("127.0.0.1", s.config.port) ? s.config.port : -1);
    if (port <= 0) throw std::runtime_error("gameserver: cannot bind 127.0.0.1:" + std::to_string(s.config.port));
    s.port = static_cast<uint16_t>(port);
    s.thread = std::thread([&s] {
        s.http.listen_after_bind();
        s.listenEnded = true;
    });
    // stop() can only end a listen that has begun; so return once it runs.
    while (!s.http.is_running() && !s.listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (s.listenEnded) {
        s.thread.join();
        throw std::runtime_error("gameserver: cannot listen on 127.0.0.1:" + std::to_string(s.port));
    }
    return s.port;
}

void GameServer::stop() {
    Impl& s = *impl_;
    std::lock_guard guard(s.lifecycle);
    if (!s.thread.joinable()) return;
    s.http.stop();
    shutDownAcceptedSockets(s.port);
    {
        std::lock_guard lock(s.mutex);
        s.closed = true;
    }
    s.closedSignal.notify_all();
    s.thread.join();
}

uint16_t GameServer::port() const { return impl_->port; }

std::string GameServer::origin() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

std::string GameServer::loginPageAddress(std::string_view platformId) const {
    return origin() + "/" + impl_->platform(platformId).id + "/";
}

std::string GameServer::gameDirectoryAddress(std::string_view platformId) const {
    return loginPageAddress(platformId) + LoginSite::kServerDir;
}

void GameServer::putFile(const std::string& path, std::string content) {
    std::lock_guard lock(impl_->mutex);
    impl_->files[path] = std::move(content);
}

void GameServer::putFileOfSize(const std::string& path, size_t size) { putFile(path, filledBytes(size)); }

void GameServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard lock(impl_->mutex);
    impl_->faults[path] = fault;
}

ResourceSite& GameServer::resources() { return impl_->resources; }

const RequestLog& GameServer::requests() const { return impl_->requests; }

void GameServer::clearFault(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.erase(path);
}

}  // namespace gameserver
