/*
 * Runs a loopback HTTP server, with an optional TLS listener beside it, that stands in for the
 * game's platforms. Impl owns the sites and services and has them enter their handlers in one
 * route table. Both listeners hand requests to serve, which logs them and calls respond; respond
 * applies a scripted answer or a fault switch and otherwise relies on answer for the content.
 * Files, faults and the closed flag share one mutex, while start and stop share another. A server
 * starts at most once, and stop wakes held answers before it joins the threads.
 */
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
#include "gameserver/AccountStore.h"
#include "gameserver/ClientFiles.h"
#include "gameserver/ConfigSite.h"
#include "gameserver/Content.h"
#include "gameserver/ErrorReports.h"
#include "gameserver/LoadingArt.h"
#include "gameserver/LoadingBackground.h"
#include "gameserver/LoginService.h"
#include "gameserver/LoginSite.h"
#include "gameserver/NoviceService.h"
#include "gameserver/NotifySite.h"
#include "gameserver/RegisterService.h"
#include "gameserver/RequestLog.h"
#include "gameserver/ResourceSite.h"
#include "gameserver/RouteScript.h"
#include "gameserver/RouteTable.h"
#include "gameserver/SelectListService.h"
#include "gameserver/ServedRoot.h"
#include "gameserver/TextResources.h"
#include "gameserver/UiPack.h"
#include "gameserver/TlsCredentials.h"
#include "gameserver/VersionTables.h"

namespace gameserver {

namespace {

// Lets the check run in Impl's initializer list, so that a config for which validate throws ends
// construction before a site is built from it.
ServerConfig validated(ServerConfig config) {
    validate(config);
    return config;
}

// Who may sign in at the login sites: the test account and the new players.
std::vector<Account> signIns(const ServerConfig& config) {
    // LoginSite gets this list while Impl's constructor puts the same accounts into AccountStore;
    // a new kind of account has to be added in both places.
    std::vector<Account> out;
    if (config.account) out.push_back(*config.account);
    out.insert(out.end(), config.newAccounts.begin(), config.newAccounts.end());
    return out;
}

}  // namespace

// One listener: a plain or a TLS server on its own thread.
struct Listener {
    // Stays null in the secure listener when TLS is off; GameServer::start tests for that.
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    // Set by the listener's own thread when listening is over and read by the thread that called
    // start, hence atomic.
    std::atomic<bool> ended{false};
    // 0 until start has bound a port. stop leaves the value in place.
    uint16_t port = 0;

    void start(uint16_t wanted);
    void stop();
};

// Members are built in the order of their declaration, not of the initializer list: config comes
// first because the others read it, accounts and resources come before the services that take
// them, and configs before loginService, which gets its siteKey. The request handlers capture
// this, so an Impl must not move; GameServer keeps it behind a unique_ptr.
struct GameServer::Impl {
    explicit Impl(ServerConfig c)
        : config(validated(std::move(c))),
          login(config.platforms, signIns(config), accounts),
          configs(config.platforms),
          selectList(config.platforms, accounts),
          loginService(config.platforms, accounts, configs.siteKey()),
          novice(config.platforms, accounts),
          registration(config.platforms, accounts),
          versionTables(config.platforms, resources),
          errorReports(config.platforms),
          root(config.root) {
        if (config.account) {
            GameAccount account;
            account.user = config.account->user;
            account.userId = AccountStore::kFirstUserId;
            account.hasCharacter = true;
            accounts.put(std::move(account));
        }
        // The new players come next, without a character until they create one.
        int32_t id = AccountStore::kFirstUserId;
        // Ids count on from kFirstUserId whether or not there is a test account: the first new
        // player gets kFirstUserId + 1, the second kFirstUserId + 2.
        for (const Account& a : config.newAccounts) {
            GameAccount account;
            account.user = a.user;
            account.userId = ++id;
            accounts.put(std::move(account));
        }
        // Routes and content are in place before the constructor ends, and so before a listener
        // can take a request.
        login.addRoutes(routes);
        configs.addRoutes(routes);
        resources.addRoutes(routes);
        selectList.addRoutes(routes);
        loginService.addRoutes(routes);
        novice.addRoutes(routes);
        registration.addRoutes(routes);
        notify.addRoutes(routes);
        versionTables.addRoutes(routes);
        errorReports.addRoutes(routes);
        TextResources::publish(resources, config.platforms);
        LoadingArt::publish(resources, config.platforms);
        LoadingBackground::publish(resources, config.platforms);
        ClientFiles::publish(resources, config.platforms);
        UiPack::publish(resources, config.platforms);
    }

    void setUp(httplib::Server& http, bool tls);
    void serve(const httplib::Request& req, httplib::Response& res, bool tls);
    // The answer with its faults; gives the bytes of its body that go out.
    size_t respond(const httplib::Request& req, httplib::Response& res);
    void answer(const httplib::Request& req, httplib::Response& res);
    bool hold(std::chrono::milliseconds wait);
    void pauseBody(httplib::Response& res, std::chrono::milliseconds wait);
    std::optional<Fault> faultFor(const std::string& path);
    std::optional<std::string> fileFor(const std::string& path);
    const Platform& platform(std::string_view id) const;

    // Does not change after construction, so the handler threads read it without a lock.
    const ServerConfig config;
    AccountStore accounts;
    ResourceSite resources;
    LoginSite login;
    ConfigSite configs;
    SelectListService selectList;
    LoginService loginService;
    NoviceService novice;
    RegisterService registration;
    NotifySite notify;
    RouteScript script;
    VersionTables versionTables;
    ErrorReports errorReports;
    RouteTable routes;
    ServedRoot root;
    RequestLog log;
    std::unique_ptr<TlsCredentials> credentials;
    Listener plain;
    Listener secure;
    std::mutex lifecycle;  // start and stop
    // Not set back by stop or by a start that failed, so a second start throws in both cases.
    bool started = false;

    std::mutex mutex;  // everything below
    std::condition_variable closedSignal;
    bool closed = false;  // connections are down: held answers give up
    // Keys here and in faults are compared with req.path, which httplib gives without the query:
    // an entry for "/a" also meets "/a?x=1".
    std::unordered_map<std::string, std::string> files;
    std::unordered_map<std::string, Fault> faults;
};

namespace {

// The announced body goes out only up to `keep` bytes; then the connection closes mid-body.
void truncateBody(httplib::Response& res, size_t keep) {
    // httplib calls the provider after this function has returned, so the body lives on in a
    // shared string that the lambda holds.
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    keep = std::min(keep, body->size());
    const std::string type = res.get_header_value("Content-Type");
    // The full size is announced: for a body of 10 bytes and a keep of 4, the client is promised
    // 10 and gets 4, then the provider returns false and httplib drops the connection. A keep at
    // or above the size lets the body through whole.
    res.set_content_provider(body->size(), type.empty() ? "application/octet-stream" : type,
                             [body, keep](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= keep) return false;
                                 return sink.write(body->data() + offset, keep - offset);
                             });
}

}  // namespace

// The first half of the body goes out, then, after the wait (cut short by a stop), the rest.
void GameServer::Impl::pauseBody(httplib::Response& res, std::chrono::milliseconds wait) {
    auto body = std::make_shared<std::string>(std::move(res.body));
    res.body.clear();
    // Five bytes are sent as two, then three after the wait. A single byte has a half of 0, so the
    // wait comes before it.
    const size_t half = body->size() / 2;
    const std::string type = res.get_header_value("Content-Type");
    res.set_content_provider(body->size(), type.empty() ? "application/octet-stream" : type,
                             [this, body, half, wait](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset < half) return sink.write(body->data() + offset, half - offset);
                                 // The offset equals half just once, because the write after the
                                 // wait sends all that is left. When a stop cuts the wait short,
                                 // false ends the transfer there.
                                 if (offset == half && !hold(wait)) return false;
                                 return sink.write(body->data() + offset, body->size() - offset);
                             });
}

namespace {

// An empty file gives an empty string, while one that cannot be opened or read gives nullopt;
// answer turns just the latter into a 404.
std::optional<std::string> readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return out;
}

}  // namespace

// Waits the full time and gives true, or gives false as soon as the server closes, at once if it
// already has. The mutex is free during the wait, so other requests go on.
bool GameServer::Impl::hold(std::chrono::milliseconds wait) {
    std::unique_lock lock(mutex);
    return !closedSignal.wait_for(lock, wait, [this] { return closed; });
}

std::optional<Fault> GameServer::Impl::faultFor(const std::string& path) {
    std::lock_guard lock(mutex);
    const auto it = faults.find(path);
    if (it == faults.end()) return std::nullopt;
    // A copy, so a fault changed or cleared meanwhile does not affect a request that is already
    // using it.
    return it->second;
}

std::optional<std::string> GameServer::Impl::fileFor(const std::string& path) {
    std::lock_guard lock(mutex);
    const auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    // Copied under the lock, since putFile may replace the content while the answer is being sent.
    return it->second;
}

void GameServer::Impl::serve(const httplib::Request& req, httplib::Response& res, bool tls) {
    // Recorded before the answer is made, so a request that a fault holds back is logged while it
    // still waits.
    const uint64_t id = log.record(req, tls);
    const size_t sent = respond(req, res);
    // A HEAD answer carries no body, whatever size respond reports for it.
    log.noteSent(id, req.method == "HEAD" ? 0 : sent);
}

// Applies the parts of a fault in a fixed order: waiting, hanging, status, then pausing or
// truncating the body. The size given back is what is planned to go out; a stop in the middle of a
// paused body does not lower it.
size_t GameServer::Impl::respond(const httplib::Request& req, httplib::Response& res) {
    // A scripted answer of the route comes before the path's fault switch.
    std::optional<Fault> fault;
    std::optional<std::string> body;
    std::string type;
    if (auto scripted = script.next(req.path)) {
        fault = scripted->fault;
        body = std::move(scripted->body);
        type = std::move(scripted->contentType);
    } else {
        // The fault switch is looked up just when the script has no answer, so a scripted answer
        // without faults goes out undisturbed even on a path with a switch.
        fault = faultFor(req.path);
    }
    if (!fault && !body) {
        answer(req, res);
        return res.body.size();
    }
    // A held answer that the stop interrupts returns into a connection already shut down, so the
    // client sees the connection close with no answer.
    if (fault->delay.count() > 0 && !hold(fault->delay)) return 0;
    // Comes on top of delay: a fault with both set waits for the two times in turn.
    if (fault->late && !hold(config.lateAnswerDelay)) return 0;
    if (fault->hang) {
        std::unique_lock lock(mutex);
        // No time limit here; the wait ends when stop sets closed.
        closedSignal.wait(lock, [this] { return closed; });
        return 0;
    }
    if (fault->status != 0) {
        res.status = fault->status;
        // A status without a scripted body is complete with its short text, for instance "503" and
        // a line break, so pauseAtHalf and truncateAt do not apply to it. With a scripted body,
        // the body goes out under that status.
        if (!body) {
            res.set_content(std::to_string(fault->status) + "\n", "text/plain");
            return res.body.size();
        }
    }
    if (body) res.set_content(std::move(*body), type);
    else answer(req, res);
    if (fault->pauseAtHalf.count() > 0) {
        // Taken before pauseBody moves the body away. A pause also returns before truncateAt is
        // looked at, so it wins when both are set.
        const size_t size = res.body.size();
        pauseBody(res, fault->pauseAtHalf);
        return size;
    }
    if (!fault->truncateAt) return res.body.size();
    // Worked out first as well, because truncateBody empties res.body.
    const size_t sent = std::min(*fault->truncateAt, res.body.size());
    truncateBody(res, *fault->truncateAt);
    return sent;
}

// Looks for content in a fixed order: files put by a test, the route table, its fallback, and for
// GET and HEAD the served root on disk. The first that has an answer ends the search, so a put
// file hides a route of the same path.
void GameServer::Impl::answer(const httplib::Request& req, httplib::Response& res) {
    const bool get = req.method == "GET" || req.method == "HEAD";
    if (get) {
        if (auto content = fileFor(req.path)) return res.set_content(std::move(*content), contentTypeFor(req.path));
    }
    if (const RouteTable::Handler* handler = routes.find(req.method, req.path)) return (*handler)(req, res);
    if (routes.answerByFallback(req, res)) return;
    // Other methods stop here; a POST without a handler never reaches the disk.
    if (!get) {
        res.status = 404;
        return;
    }
    // A path that safeRelative turns down is answered with 400, apart from the 404 for a file that
    // is merely absent.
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

// Gives a reference into config, valid as long as the server. Public methods that take a platform
// id look it up here, so an unknown id throws instead of passing unnoticed.
const Platform& GameServer::Impl::platform(std::string_view id) const {
    for (const Platform& p : config.platforms)
        if (p.id == id) return p;
    throw std::invalid_argument("gameserver: no platform \"" + std::string(id) + "\"");
}

void GameServer::Impl::setUp(httplib::Server& http, bool tls) {
    http.set_payload_max_length(config.maxRequestBody);
    // The library's default also sets SO_REUSEPORT, which would let a second server share a taken
    // port and split the requests between them.
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        // SO_REUSEADDR still allows a port to be bound again while old connections on it are in
        // TIME_WAIT.
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    const auto handler = [this, tls](const httplib::Request& req, httplib::Response& res) { serve(req, res, tls); };
    // httplib sends HEAD requests to the GET handlers too, which is why answer treats the two
    // alike.
    http.Get(".*", handler);
    http.Post(".*", handler);
}

// Binds on the calling thread, so a taken port is reported here as an exception and the port is
// known on return. Accepting then runs on the listener's own thread.
void Listener::start(uint16_t wanted) {
    // A wanted port of 0 lets the system choose a free one; otherwise it is that port or -1.
    const int bound = wanted == 0 ? http->bind_to_any_port("127.0.0.1")
                                  : (http->bind_to_port("127.0.0.1", wanted) ? wanted : -1);
    if (bound <= 0) throw std::runtime_error("gameserver: cannot bind 127.0.0.1:" + std::to_string(wanted));
    port = static_cast<uint16_t>(bound);
    thread = std::thread([this] {
        http->listen_after_bind();
        ended = true;
    });
    // stop() can only end a listen that has begun; so return once it runs.
    while (!http->is_running() && !ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (ended) {
        // The thread must be joined before the throw, since destroying a joinable std::thread ends
        // the program.
        thread.join();
        throw std::runtime_error("gameserver: cannot listen on 127.0.0.1:" + std::to_string(port));
    }
}

// Ends listening and the open connections but does not join: the thread can finish only after held
// answers have been woken, which is the caller's part. Without a running thread it does nothing.
void Listener::stop() {
    if (!thread.joinable()) return;
    http->stop();
    shutDownAcceptedSockets(port);
}

// Prepares the listeners without opening a port; that is left to start. Without TLS in the config,
// secure.http and credentials stay null, and other methods take that as the sign that TLS is off.
GameServer::GameServer(ServerConfig config) : impl_(std::make_unique<Impl>(std::move(config))) {
    Impl& s = *impl_;
    s.plain.http = std::make_unique<httplib::Server>();
    s.setUp(*s.plain.http, false);
    if (!s.config.tls) return;
    s.credentials = std::make_unique<TlsCredentials>();
    const TlsCredentials* credentials = s.credentials.get();
    // httplib runs this callback while it constructs the SSLServer. A certificate or key that
    // OpenSSL does not take, or a pair that does not match, makes it give false, and is_valid
    // reports that below.
    auto secure = std::make_unique<httplib::SSLServer>([credentials](SSL_CTX& ctx) {
        return SSL_CTX_use_certificate(&ctx, credentials->certificate()) == 1 &&
               SSL_CTX_use_PrivateKey(&ctx, credentials->privateKey()) == 1 && SSL_CTX_check_private_key(&ctx) == 1;
    });
    if (!secure->is_valid()) throw std::runtime_error("gameserver: the TLS listener could not be set up");
    s.secure.http = std::move(secure);
    s.setUp(*s.secure.http, true);
}

GameServer::~GameServer() { stop(); }

// Starts the plain listener, then the secure one if there is one, and gives the plain port. The
// origins are set last, because with a configured port of 0 the real ports are known only after
// binding.
uint16_t GameServer::start() {
    Impl& s = *impl_;
    std::lock_guard guard(s.lifecycle);
    if (s.started) throw std::logic_error("gameserver: started twice");
    s.started = true;
    s.plain.start(s.config.port);
    if (s.secure.http) {
        try {
            s.secure.start(s.config.tlsPort);
        } catch (...) {
            // If the secure listener fails, the plain one is already running and has to be stopped
            // and joined, so that a failed start leaves no thread behind.
            s.plain.stop();
            s.plain.thread.join();
            throw;
        }
        s.login.setGameOrigin(tlsOrigin());
    }
    s.configs.setOrigin("http://127.0.0.1:" + std::to_string(s.secure.http ? s.secure.port : s.plain.port));
    return s.plain.port;
}

// May be called repeatedly, or with no start before it: without a joinable thread it returns at
// once. The destructor relies on this.
void GameServer::stop() {
    Impl& s = *impl_;
    std::lock_guard guard(s.lifecycle);
    if (!s.plain.thread.joinable() && !s.secure.thread.joinable()) return;
    // Connections go down before closed is set, so an answer that wakes up early finds its
    // connection shut and cannot reach the client as a normal reply.
    s.plain.stop();
    s.secure.stop();
    {
        std::lock_guard lock(s.mutex);
        s.closed = true;
    }
    s.closedSignal.notify_all();
    // Joining comes after the wake-up, because a listener's thread waits for its workers, and one
    // of them may sit in hold or in a hang.
    for (Listener* l : {&s.plain, &s.secure})
        if (l->thread.joinable()) l->thread.join();
}

uint16_t GameServer::port() const { return impl_->plain.port; }

std::string GameServer::origin() const { return "http://127.0.0.1:" + std::to_string(impl_->plain.port); }

uint16_t GameServer::tlsPort() const { return impl_->secure.port; }

std::string GameServer::tlsOrigin() const {
    // Empty without TLS, and also before start, while the secure port is still 0.
    return impl_->secure.port ? "https://127.0.0.1:" + std::to_string(impl_->secure.port) : std::string();
}

std::string GameServer::certificateAuthorityFile() const {
    return impl_->credentials ? impl_->credentials->authorityFile().string() : std::string();
}

// The TLS origin once that listener has a port, otherwise the plain one, so the result can change
// when start runs.
std::string GameServer::gameOrigin() const { return impl_->secure.port ? tlsOrigin() : origin(); }

// Uses the plain origin even with TLS on, unlike gameDirectoryAddress, which prefers the TLS one.
std::string GameServer::loginPageAddress(std::string_view platformId) const {
    return origin() + "/" + impl_->platform(platformId).id + "/";
}

std::string GameServer::gameDirectoryAddress(std::string_view platformId) const {
    return gameOrigin() + "/" + impl_->platform(platformId).id + "/" + LoginSite::kServerDir;
}

// The path is the full request path with its leading slash. A second call for the same path
// replaces the content, also while the server runs.
void GameServer::putFile(const std::string& path, std::string content) {
    std::lock_guard lock(impl_->mutex);
    impl_->files[path] = std::move(content);
}

// The content is the fixed pattern of filledBytes, so a test can rebuild it from the size and
// compare.
void GameServer::putFileOfSize(const std::string& path, size_t size) { putFile(path, filledBytes(size)); }

// Replaces the path's earlier fault as a whole; two calls do not add up. It stays in force for
// later requests until clearFault.
void GameServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard lock(impl_->mutex);
    impl_->faults[path] = fault;
}

ResourceSite& GameServer::resources() { return impl_->resources; }

AccountStore& GameServer::accounts() { return impl_->accounts; }

const ErrorReports& GameServer::errorReports() const {
    return impl_->errorReports;
}

// Throws std::invalid_argument for an unknown platform, as do the other methods here that take a
// platform id.
std::string GameServer::versionTable(std::string_view platformId, VersionTables::Table table) const {
    return impl_->versionTables.document(impl_->platform(platformId), table);
}


// Scripted answers come before the path's fault switch and before its normal content; see respond.
void GameServer::scriptRoute(const std::string& path, std::vector<ScriptedAnswer> answers) {
    impl_->script.set(path, std::move(answers));
}

size_t GameServer::scriptedLeft(const std::string& path) const { return impl_->script.left(path); }

void GameServer::clearFault(const std::string& path) {
    std::lock_guard lock(impl_->mutex);
    // Does nothing for a path without a fault. Requests already held keep their own copy and wait
    // to the end.
    impl_->faults.erase(path);
}

}  // namespace gameserver

namespace gameserver {

// The log itself, not a copy: it goes on growing while requests arrive, and the reference ends
// with the server.
const RequestLog& GameServer::requests() const { return impl_->log; }

void GameServer::clearRequests() { impl_->log.clear(); }

void GameServer::setConfigSwitches(std::string_view platformId, ConfigSwitches switches) {
    // Looking the platform up first keeps a mistyped id from storing switches that no config would
    // ever read.
    impl_->configs.setSwitches(impl_->platform(platformId).id, switches);
}

std::string GameServer::configOf(std::string_view platformId) const {
    return impl_->configs.configOf(impl_->platform(platformId));
}

const RsaKeyPair& GameServer::siteKey() const { return impl_->configs.siteKey(); }

// Appears in a config just when secondSiteNode is switched on; loginService is built with siteKey,
// not with this one.
const RsaKeyPair& GameServer::otherSiteKey() const { return impl_->configs.otherKey(); }

}  // namespace gameserver
