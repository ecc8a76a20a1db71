/*
 * Exercises the server over real sockets: where its content comes from, which paths it refuses,
 * the faults that can be set on a path, its size limits, and how it starts and stops. Tests that
 * need only status and body use the httplib client. Those that depend on the exact bytes, on
 * silence or on the moment a connection closes write raw requests through RawConnection or
 * exchange and take the answer apart with the small helpers below. Each test runs its own server,
 * and clients are made after start() because the port is known only then.
 */
#include "gameserver/GameServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <fstream>

#include "RawConnection.h"
#include "gameserver/Content.h"
#include "support/TestPaths.h"

using namespace std::chrono_literals;
using gameserver::Fault;
using gameserver::GameServer;
using gameserver::ServerConfig;
using gameservertest::RawConnection;

namespace {

// The path goes out exactly as given, so dots, backslash escapes and double slashes reach the
// server without a client library tidying them. "Connection: close" asks the server to end the
// connection after the answer.
std::string get(const std::string& path) {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
}

// Without a line end, find gives npos and the whole text comes back, so a failed comparison shows
// what did arrive.
std::string statusLine(const std::string& answer) { return answer.substr(0, answer.find("\r\n")); }

// Skips the four bytes of the blank line that ends the headers. An answer without that line gives
// an empty body.
std::string bodyOf(const std::string& answer) {
    const size_t end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

void writeFile(const std::filesystem::path& path, const std::string& content) {
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the content is on disk
    // before a server reads it.
    std::ofstream(path, std::ios::binary) << content;
}

template <class F>
std::chrono::milliseconds timed(F&& f) {
    // The steady clock cannot jump when the system time is set. The cast below cuts off fractions,
    // so 149.9 ms counts as 149 and would fail a minimum of 150.
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace

TEST(GameServer, ServesPutFilesOverRoutesThenFilesUnderTheRoot) {
    testsupport::TempDir dir;
    writeFile(dir.path() / "br/s1/ui/pt/swf/tips.swf", "movie bytes");
    ServerConfig config;
    config.root = dir.path();
    GameServer server(config);
    server.start();
    // The server has a config of its own at this path; the put file must win over it.
    server.putFile("/br/s1/config.xml", "<config/>");
    server.putFileOfSize("/big.bin", 100000);
    server.putFileOfSize("/br/s1/Loading.swf", 1234);  // over the server's own preloader

    httplib::Client client("127.0.0.1", server.port());
    auto xml = client.Get("/br/s1/config.xml");
    ASSERT_TRUE(xml);
    EXPECT_EQ(xml->status, 200);
    EXPECT_EQ(xml->body, "<config/>");
    // The type was not given to putFile, so the server has to supply it.
    EXPECT_EQ(xml->get_header_value("Content-Type"), "text/xml; charset=utf-8");
    auto big = client.Get("/big.bin");
    ASSERT_TRUE(big);
    // filledBytes gives the same bytes for the same size, so the expected content can be built
    // again here.
    EXPECT_EQ(big->body, gameserver::filledBytes(100000));
    // The query plays no part in finding the file.
    auto preloader = client.Get("/br/s1/Loading.swf?rnd=77");
    ASSERT_TRUE(preloader);
    EXPECT_EQ(preloader->body.size(), 1234u);
    auto fromDisk = client.Get("/br/s1/ui/pt/swf/tips.swf");
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->body, "movie bytes");

    // The last two name a directory that exists under the root. It gives 404 with or without the
    // slash, never a listing.
    for (const char* missing : {"/nothing.txt", "/br/s1/ui/", "/br/s1/ui"}) {
        auto res = client.Get(missing);
        ASSERT_TRUE(res) << missing;
        EXPECT_EQ(res->status, 404) << missing;
    }
}

TEST(GameServer, RefusesPathsThatCouldLeaveTheRoot) {
    testsupport::TempDir dir;
    // Lies beside the served root, so one step up from the root would reach it.
    writeFile(dir.path() / "secret.txt", "outside");
    writeFile(dir.path() / "root/a/b.txt", "inside");
    std::filesystem::create_symlink(dir.path() / "secret.txt", dir.path() / "root/a/link.txt");
    ServerConfig config;
    config.root = dir.path() / "root";
    GameServer server(config);
    server.start();

    struct Case { const char* path; const char* status; };
    // Escapes must be decoded before the check: "/a%2f..%2f..%2fsecret.txt" becomes
    // "/a/../../secret.txt", which climbs above the root. Such paths get 400 from their text
    // alone, while the link has a harmless path and is found out only by where it leads.
    for (const Case& c : std::vector<Case>{
             {"/a/b.txt", "HTTP/1.1 200 OK"},
             {"/../secret.txt", "HTTP/1.1 400 Bad Request"},
             {"/a/../../secret.txt", "HTTP/1.1 400 Bad Request"},
             {"/%2e%2e/secret.txt", "HTTP/1.1 400 Bad Request"},
             {"/a/%2E%2E/%2E%2E/secret.txt", "HTTP/1.1 400 Bad Request"},
             {"//etc/passwd", "HTTP/1.1 400 Bad Request"},
             {"/a%2f..%2f..%2fsecret.txt", "HTTP/1.1 400 Bad Request"},
             {"/a/..%5c..%5csecret.txt", "HTTP/1.1 400 Bad Request"},
             {"/a/link.txt", "HTTP/1.1 404 Not Found"},  // a link that leads out is not served
         }) {
        const std::string answer = gameservertest::exchange(server.port(), get(c.path));
        EXPECT_EQ(statusLine(answer), c.status) << c.path;
        // Checks the bytes apart from the status, so an error answer that carried the file's
        // content would fail as well.
        EXPECT_EQ(answer.find("outside"), std::string::npos) << c.path;
    }
}

TEST(GameServer, StatusFaultsAnswerInsteadOfTheContentWhateverTheQuery) {
    GameServer server(ServerConfig{});
    server.start();
    server.putFile("/br/s1/x.dat", "content");
    httplib::Client client("127.0.0.1", server.port());
    for (int status : {403, 404, 410, 500}) {
        // Each call replaces the fault set on this path in the round before.
        server.setFault("/br/s1/x.dat", Fault::withStatus(status));
        auto res = client.Get("/br/s1/x.dat?rnd=12");
        ASSERT_TRUE(res) << status;
        EXPECT_EQ(res->status, status);
        EXPECT_EQ(res->body.find("content"), std::string::npos) << status;
    }
    // A fault on the server's own preloader covers the probe too.
    server.setFault("/br/s1/Loading.swf", Fault::withStatus(404));
    auto probe = client.Get("/br/s1/Loading.swf?rnd=5");
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->status, 404);

    // A fault only covers the content; once it is cleared, the put file is served again without
    // another putFile.
    server.clearFault("/br/s1/x.dat");
    auto res = client.Get("/br/s1/x.dat");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "content");
}

TEST(GameServer, DelayedAndLateAnswersArriveWholeAfterTheirWait) {
    ServerConfig config;
    config.lateAnswerDelay = 300ms;
    GameServer server(config);
    server.start();
    server.putFile("/a.txt", "a");
    server.putFile("/b.txt", "b");
    // This fault brings its own wait, while the late answer takes its wait from
    // config.lateAnswerDelay.
    server.setFault("/a.txt", Fault::delayed(150ms));
    server.setFault("/b.txt", Fault::lateAnswer());
    httplib::Client client("127.0.0.1", server.port());
    struct Case { const char* path; std::chrono::milliseconds atLeast; const char* body; };
    for (const Case& c : std::vector<Case>{{"/a.txt", 150ms, "a"}, {"/b.txt", 300ms, "b"}}) {
        std::string body;
        // Only a lower bound is checked, since a busy machine may add any amount to the wait.
        EXPECT_GE(timed([&] {
                      auto res = client.Get(c.path);
                      if (res) body = res->body;
                  }),
                  c.atLeast)
            << c.path;
        EXPECT_EQ(body, c.body) << c.path;
    }
}

TEST(GameServer, TruncatedBodyAnnouncesTheWholeLengthAndClosesEarly) {
    GameServer server(ServerConfig{});
    server.start();
    server.putFileOfSize("/br/s1/Loading.swf", 1000);
    server.setFault("/br/s1/Loading.swf", Fault::truncated(100));

    // Read raw, because the client library reports the cut as an error and would not hand over the
    // headers and the 100 bytes.
    const std::string answer = gameservertest::exchange(server.port(), get("/br/s1/Loading.swf"));
    EXPECT_EQ(statusLine(answer), "HTTP/1.1 200 OK");
    EXPECT_NE(answer.find("Content-Length: 1000\r\n"), std::string::npos);
    EXPECT_EQ(bodyOf(answer), gameserver::filledBytes(1000).substr(0, 100));

    httplib::Client client("127.0.0.1", server.port());
    EXPECT_FALSE(client.Get("/br/s1/Loading.swf")) << "a client must see the cut";
}

TEST(GameServer, APausedBodyStandsAtHalfWayThenComesWhole) {
    GameServer server(ServerConfig{});
    server.start();
    // An odd size pins down the rounding: half of 1001 is 500, so 501 bytes follow the pause.
    server.putFileOfSize("/br/s1/big.bin", 1001);
    server.setFault("/br/s1/big.bin", Fault::pausedAtHalf(400ms));
    RawConnection c(server.port());
    c.send(get("/br/s1/big.bin"));
    // The 200 ms end well inside the 400 ms pause, so this read holds the headers and the first
    // half only.
    const std::string first = c.readFor(200ms);
    EXPECT_NE(first.find("Content-Length: 1001\r\n"), std::string::npos);
    EXPECT_EQ(bodyOf(first), gameserver::filledBytes(1001).substr(0, 500));
    EXPECT_FALSE(c.closedByPeer());
    const std::string rest = c.readFor(2s);
    // The second read starts in mid-body and has no headers, so it is appended as it is.
    EXPECT_EQ(bodyOf(first) + rest, gameserver::filledBytes(1001));
}

TEST(GameServer, HeldAnswersStaySilentAndStopDropsThemAtOnce) {
    ServerConfig config;
    // Together with the 60 s delay below, this is far longer than the time allowed for the stop,
    // so a stop that waited for any answer would fail.
    config.lateAnswerDelay = 60s;
    GameServer server(config);
    server.start();
    server.putFile("/held.txt", "never");
    server.setFault("/br/s1/Loading.swf", Fault::hanging());
    server.setFault("/held.txt", Fault::delayed(60s));
    // No file is put at this path; the fault alone must hold the answer.
    server.setFault("/late.txt", Fault::lateAnswer());

    std::vector<std::unique_ptr<RawConnection>> held;
    for (const char* path : {"/br/s1/Loading.swf?rnd=1", "/held.txt", "/late.txt"}) {
        held.push_back(std::make_unique<RawConnection>(server.port()));
        held.back()->send(get(path));
    }
    // An idle keep-alive connection of a client must not hold the stop either.
    httplib::Client keepAlive("127.0.0.1", server.port());
    keepAlive.set_keep_alive(true);
    // A completed request leaves the connection open and idle, which is the state the stop has to
    // cope with.
    ASSERT_TRUE(keepAlive.Get("/br/"));

    for (auto& c : held) {
        EXPECT_EQ(c->readFor(300ms), "");
        EXPECT_FALSE(c->closedByPeer());
    }
    // The library's own keep-alive wait is 5 s; a stop that waited for anything would show.
    EXPECT_LT(timed([&] { server.stop(); }), 2000ms);
    for (auto& c : held) {
        // An empty read alone could mean that the server is still holding the answer, so the
        // closed connection is checked too.
        EXPECT_EQ(c->readFor(2s), "") << "no answer after the stop either";
        EXPECT_TRUE(c->closedByPeer());
    }
}

TEST(GameServer, RefusesOversizedRequests) {
    ServerConfig config;
    config.maxRequestBody = 1024;
    config.account = gameserver::Account{"ana", "pw"};
    GameServer server(config);
    server.start();
    httplib::Client client("127.0.0.1", server.port());
    // 2000 bytes exceed the limit of 1024, so the answer is 413 and not the login's own refusal.
    auto post = client.Post("/br/login", std::string(2000, 'x'), "application/octet-stream");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 413);
    auto longTarget = client.Get("/" + std::string(9000, 'a'));
    ASSERT_TRUE(longTarget);
    EXPECT_EQ(longTarget->status, 414);
}

TEST(GameServer, StartsOnAFreePortOrFailsOnATakenOne) {
    GameServer first(ServerConfig{});
    GameServer second(ServerConfig{});
    const uint16_t port = first.start();
    // The first server still holds its port, so the second has to get another.
    EXPECT_NE(second.start(), port);
    EXPECT_EQ(first.origin(), "http://127.0.0.1:" + std::to_string(port));
    EXPECT_EQ(first.loginPageAddress("tr-ascend"), first.origin() + "/tr-ascend/");
    EXPECT_EQ(first.gameDirectoryAddress("br"), first.origin() + "/br/s1/");
    EXPECT_THROW(first.loginPageAddress("xx"), std::invalid_argument);

    ServerConfig taken;
    taken.port = port;
    GameServer third(taken);
    // Construction succeeds with a taken port; the failure comes from start(), where the port is
    // bound.
    EXPECT_THROW(third.start(), std::runtime_error);
}

TEST(GameServer, RefusesPlatformIdsThatAreNotAddressSafe) {
    for (const char* id : {"", "BR", "a/b", "a b", "..", "br"}) {
        ServerConfig config;
        // The entry joins the default platforms, so "br" fails although its characters are fine:
        // that id is already there.
        config.platforms.push_back({id, "x", "1", "0", "0"});
        EXPECT_THROW(GameServer{config}, std::invalid_argument) << '"' << id << '"';
    }
}
