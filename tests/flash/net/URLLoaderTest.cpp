/*
 * Runs a URLLoader against small HTTP and TLS servers on the loopback address and checks which
 * events it dispatches, in what order, and what data it holds afterwards. A load begun with load()
 * reports nothing until the player's loop is run, so the cases attach a Recorder, call load(),
 * pump the loop until the recorder has seen a final event, and then compare. The fixture's routes
 * stand for the good, failing, slow and endless answers, while the HTTPS cases build their own
 * server and go through fetch(). HttpEngine's limits, time-outs and extra authority are shared by
 * all loaders, so a case that changes one puts it back at its end.
 */
#include <gtest/gtest.h>

#include <optional>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "support/LoopbackServer.h"
#include "support/TestPaths.h"
#include "flash/core/Utf8.h"
#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/events/HTTPStatusEvent.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/events/ProgressEvent.h"
#include "flash/events/SecurityErrorEvent.h"
#include "flash/net/HttpEngine.h"
#include "flash/net/URLLoader.h"
#include "flash/net/URLRequest.h"
#include "flash/net/URLVariables.h"
#include "flash/utils/MemoryLimits.h"
#include "flash/utils/Timing.h"

using flash::Player;
using flash::net::URLLoader;
using flash::net::URLRequest;
using flash::net::URLVariables;
namespace ev = flash::events;

namespace {

// This is 1,048,576 bytes, exactly sixteen chunks of 64 KiB. Keep it a multiple of the chunk size:
// the "/big" route writes whole chunks and does not trim the last one to the announced length.
constexpr size_t kBig = 1 << 20;

// Every event of a loader, as short texts in arrival order.
struct Recorder {
    // A run of neighbouring progress events takes up one entry here, so the whole log can be
    // compared exactly however many pieces the body came in.
    std::vector<std::string> log;
    // Holds bytes loaded and bytes total for each progress event, with none collapsed.
    std::vector<std::pair<double, double>> progress;
    // Stays -1 until a status event arrives, which keeps "no event" apart from the status 0 that a
    // failed connection reports.
    int32_t status = -1;
    std::u16string responseURL;
    // Set by complete, ioError and securityError, the events that end a load. Progress and status
    // leave it alone, so waiting on it means waiting for the outcome.
    bool finished = false;

    // The listeners capture this object's address and are not removed again. The recorder must
    // therefore stay where it was built, and the loader must not dispatch anything after the
    // recorder is gone.
    explicit Recorder(URLLoader& loader) {
        loader.addEventListener(ev::ProgressEvent::PROGRESS, [this](ev::Event& e) {
            auto& p = static_cast<ev::ProgressEvent&>(e);
            progress.emplace_back(p.bytesLoaded(), p.bytesTotal());
            if (log.empty() || log.back() != "progress") log.push_back("progress");
        });
        loader.addEventListener(ev::HTTPStatusEvent::HTTP_STATUS, [this](ev::Event& e) {
            auto& s = static_cast<ev::HTTPStatusEvent&>(e);
            status = s.status();
            responseURL = s.responseURL();
            log.push_back("httpStatus " + std::to_string(s.status()));
        });
        loader.addEventListener(ev::Event::COMPLETE, [this](ev::Event&) {
            log.push_back("complete");
            finished = true;
        });
        loader.addEventListener(ev::IOErrorEvent::IO_ERROR, [this](ev::Event& e) {
            log.push_back("ioError " + std::to_string(static_cast<ev::IOErrorEvent&>(e).errorID()));
            finished = true;
        });
        loader.addEventListener(ev::SecurityErrorEvent::SECURITY_ERROR, [this](ev::Event&) {
            log.push_back("securityError");
            finished = true;
        });
    }
};

std::shared_ptr<URLRequest> request(const std::u16string& url) {
    return flash::create<URLRequest>(url);
}

// Members are destroyed in reverse order, so the player goes before the server that its loaders
// talk to.
class URLLoaderTest : public ::testing::Test {
protected:
    // Every route is registered before start() at the end, so no request can meet a half-filled
    // table.
    URLLoaderTest() {
        auto& s = server.server();
        s.Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("hello ação", "text/plain"); });
        // Sends each byte value once, including zero and sequences that are not valid UTF-8, so a
        // binary answer that passed through text decoding would come out different.
        s.Get("/bytes", [](const httplib::Request&, httplib::Response& r) {
            std::string b;
            for (int i = 0; i < 256; ++i) b.push_back(static_cast<char>(i));
            r.set_content(b, "application/octet-stream");
        });
        // Holds a space in both its encoded forms, "%20" and "+", so b must decode to "x y z".
        s.Get("/vars", [](const httplib::Request&, httplib::Response& r) { r.set_content("a=1&b=x%20y+z", "text/plain"); });
        // The status comes from the address: "/status/404" answers 404. The body is not empty, so
        // a case can tell whether an error page was taken for data.
        s.Get(R"(/status/(\d+))", [](const httplib::Request& q, httplib::Response& r) {
            r.status = std::stoi(q.matches[1]);
            r.set_content("error page", "text/plain");
        });
        s.Get("/redirect", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/hello"); });
        s.Get("/redirect-chain", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/redirect"); });
        s.Get("/redirect-loop", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/redirect-loop"); });
        s.Get("/redirect-file", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("file:///etc/passwd"); });
        s.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            // Giving a length up front makes the server announce Content-Length, which is where
            // the loader's total comes from.
            r.set_content_provider(kBig, "application/octet-stream", [](size_t offset, size_t, httplib::DataSink& sink) {
                // Each chunk has its own letter: offset 0 gives 'a', offset 65536 gives 'b', and
                // the sixteenth chunk gives 'p'.
                const std::string chunk(64 * 1024, static_cast<char>('a' + offset / (64 * 1024) % 26));
                // Spreads the body over at least 32 ms, so that it reaches the loader in several
                // pieces rather than in one.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                return sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/big-unannounced", [](const httplib::Request&, httplib::Response& r) {
            // Chunked transfer carries no total length, so the receiver can learn the size only by
            // counting. The body ends with sink.done() once kBig bytes are out.
            r.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= kBig) {
                    sink.done();
                    return true;
                }
                const std::string chunk(64 * 1024, 'u');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        s.Get("/cut", [](const httplib::Request&, httplib::Response& r) {
            // Promises 100000 bytes, sends 1000 and closes.
            r.set_content_provider(100000, "text/plain", [](size_t offset, size_t, httplib::DataSink& sink) {
                // The second call comes with offset 1000. Returning false there aborts the answer,
                // and the connection closes with 99,000 promised bytes unsent.
                if (offset > 0) return false;
                const std::string part(1000, 'x');
                sink.write(part.data(), part.size());
                return true;
            });
        });
        // Keeps its handler thread waiting until server.released turns true; only then does the
        // late answer go out.
        s.Get("/hang", [this](const httplib::Request&, httplib::Response& r) {
            while (!server.released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            r.set_content("late", "text/plain");
        });
        // Answers after about 200 ms (40 waits of 5 ms), or sooner if the server is released.
        s.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            for (int i = 0; i < 40 && !server.released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            r.set_content("slow", "text/plain");
        });
        // Answers "method|content type|body|name=value;...". The parameters come from a map sorted
        // by name and include those parsed from a form body, so their order can differ from the
        // order in the raw body.
        auto echo = [](const httplib::Request& q, httplib::Response& r) {
            std::string query;
            for (const auto& [k, v] : q.params) query += k + "=" + v + ";";
            r.set_content(q.method + "|" + q.get_header_value("Content-Type") + "|" + q.body + "|" + query, "text/plain");
        };
        s.Get("/echo", echo);
        s.Post("/echo", echo);
        server.start();
    }

    // Runs the player's loop until done() holds and returns false if ms milliseconds pass first.
    // The loader's events are delivered from this loop, so waiting by sleeping alone would show
    // nothing.
    bool run(const std::function<bool()>& done, double ms = 20000) { return player.runUntil(done, ms); }

    testsupport::LoopbackServer server;
    Player player;
};

}  // namespace

TEST_F(URLLoaderTest, AnswersArriveAsTextBytesOrVariablesAfterTheStatus) {
    struct Case {
        std::u16string format;
        std::string path;
    };
    for (const auto& c : std::vector<Case>{{u"text", "/hello"}, {u"binary", "/bytes"}, {u"variables", "/vars"}}) {
        auto loader = flash::create<URLLoader>();
        loader->setDataFormat(c.format);
        Recorder rec(*loader);
        loader->load(request(server.url16(c.path)));
        EXPECT_TRUE(rec.log.empty()) << "nothing is sent inside load";
        ASSERT_TRUE(run([&] { return rec.finished; }));
        // Progress comes before the status, and complete comes last. The exact comparison also
        // rules out a second status or a stray error.
        EXPECT_EQ(rec.log, (std::vector<std::string>{"progress", "httpStatus 200", "complete"}));
        if (c.format == u"text") {
            EXPECT_EQ(loader->data().toString(), u"hello ação");
        } else if (c.format == u"binary") {
            ASSERT_TRUE(loader->bytes());
            EXPECT_EQ(loader->bytes()->length(), 256u);
            EXPECT_EQ((*loader->bytes())[255], 255);
        } else {
            auto vars = loader->data().as<URLVariables>();
            ASSERT_TRUE(vars);
            EXPECT_EQ(vars->getProperty(u"b").toString(), u"x y z");
        }
        EXPECT_EQ(loader->bytesLoaded(), loader->bytesTotal());
    }
    // Wrong arguments throw at the call itself, whereas a failing transfer is reported later
    // through events.
    EXPECT_THROW(flash::create<URLLoader>()->setDataFormat(u"json"), flash::ArgumentError);
    EXPECT_THROW(flash::create<URLLoader>()->load(nullptr), flash::TypeError);
}

TEST_F(URLLoaderTest, ErrorStatusesGiveTheStatusThenAnIOError) {
    for (int code : {403, 404, 410, 500, 503}) {
        auto loader = flash::create<URLLoader>();
        // Data set beforehand shows whether a failed load overwrites it; an empty loader could not
        // tell the two apart.
        loader->setData(flash::Value(u"before"));
        Recorder rec(*loader);
        loader->load(request(server.url16("/status/" + std::to_string(code))));
        ASSERT_TRUE(run([&] { return rec.finished; }));
        EXPECT_EQ(rec.log.back(), "ioError 2032") << code;
        EXPECT_EQ(rec.status, code);
        EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "complete"), 0);
        EXPECT_EQ(loader->data().toString(), u"before");  // an error page is no answer
    }
}

TEST_F(URLLoaderTest, RedirectsAreFollowedWithinHttp) {
    struct Case {
        std::string path;
        std::string last;
    };
    // "/redirect-chain" takes two hops, by way of "/redirect", to "/hello". The loop has no end of
    // its own, so the load has to give up by itself, and the file address must be refused as a
    // security matter and not as an I/O failure.
    for (const auto& c : std::vector<Case>{{"/redirect", "complete"}, {"/redirect-chain", "complete"},
                                           {"/redirect-loop", "ioError 2032"}, {"/redirect-file", "securityError"}}) {
        auto loader = flash::create<URLLoader>();
        Recorder rec(*loader);
        loader->load(request(server.url16(c.path)));
        ASSERT_TRUE(run([&] { return rec.finished; }));
        EXPECT_EQ(rec.log.back(), c.last) << c.path;
        if (c.last == "complete") {
            EXPECT_EQ(loader->data().toString(), u"hello ação");
            EXPECT_EQ(rec.status, 200);
            // The address reported is the one that finally answered, not the one asked for.
            EXPECT_EQ(rec.responseURL, server.url16("/hello"));
        }
    }
}

TEST_F(URLLoaderTest, AddressesThatAreNotHttpNeverReachTheNetwork) {
    const int freePort = testsupport::LoopbackServer::refusingPort();
    struct Case {
        std::u16string url;
        std::string last;
    };
    const std::string refused = "http://127.0.0.1:" + std::to_string(freePort) + "/x";
    // Three outcomes are told apart: a scheme that is not allowed gives a security error, an
    // address with no scheme gives an I/O error, and so does a proper address whose port takes no
    // connection. The last one is pure ASCII, so widening it character by character is correct.
    for (const auto& c : std::vector<Case>{{u"file:///etc/passwd", "securityError"},
                                           {u"xmlsocket://127.0.0.1:843", "securityError"},
                                           {u"javascript:alert(1)", "securityError"},
                                           {u"relative/path.png", "ioError 2032"},
                                           {u"", "ioError 2032"},
                                           {std::u16string(refused.begin(), refused.end()), "ioError 2032"}}) {
        auto loader = flash::create<URLLoader>();
        Recorder rec(*loader);
        loader->load(request(c.url));
        // Even an address that can be refused on sight is not reported from inside load(), so a
        // caller may still add its listeners afterwards.
        EXPECT_TRUE(rec.log.empty());
        ASSERT_TRUE(run([&] { return rec.finished; }));
        EXPECT_EQ(rec.log.back(), c.last);
        if (c.last != "securityError") {
            // The recorder starts at -1, so 0 proves that a status event was dispatched although
            // no HTTP answer came.
            EXPECT_EQ(rec.status, 0);
        }
    }
    EXPECT_EQ(server.requests, 0);
}

TEST_F(URLLoaderTest, ProgressGrowsToTheTotal) {
    auto loader = flash::create<URLLoader>();
    loader->setDataFormat(u"binary");
    Recorder rec(*loader);
    loader->load(request(server.url16("/big")));
    ASSERT_TRUE(run([&] { return rec.finished; }));
    ASSERT_EQ(rec.log.back(), "complete");
    // With fewer than two events the growth check below would pass without comparing anything.
    ASSERT_GE(rec.progress.size(), 2u);
    // Growth is strict: a repeated count, such as a second event for the full size, would fail
    // here.
    for (size_t i = 1; i < rec.progress.size(); ++i) EXPECT_GT(rec.progress[i].first, rec.progress[i - 1].first);
    // The announced length must be known from the first event on, not only at the end.
    for (const auto& p : rec.progress) EXPECT_EQ(p.second, double(kBig));
    EXPECT_EQ(rec.progress.back().first, double(kBig));
    EXPECT_EQ(loader->bytes()->length(), kBig);
}

TEST_F(URLLoaderTest, FormsAndBodiesArePostedAndQueriesAppended) {
    auto vars = flash::create<URLVariables>();
    vars->set(u"p", flash::Value(u"a+b/c="));
    vars->set(u"site", flash::Value(u"br"));
    vars->set(u"name", flash::Value(u"ação x"));

    auto post = request(server.url16("/echo"));
    post->setMethod(u"POST");
    post->setData(flash::Value(vars));
    auto bytes = request(server.url16("/echo"));
    bytes->setMethod(u"POST");
    // The line break is dropped and the text after it stays within the one header value. The echo
    // therefore shows "application/octet-streamX-Injected: 1", and no second header comes into
    // being.
    bytes->setContentType(u"application/octet-stream\r\nX-Injected: 1");
    bytes->setData(flash::Value(flash::utils::ByteArray::fromText("raw")));
    auto get = request(server.url16("/echo?first=1"));
    // A GET has no body, so the variables are added to the query after the existing "first=1", and
    // both the content type and the body are echoed empty.
    get->setData(flash::Value(vars));

    struct Case {
        std::shared_ptr<URLRequest> request;
        std::u16string answer;
    };
    // In the posted body the variables keep the order they were set in: p, site, name. "a+b/c="
    // becomes "a%2Bb%2Fc%3D", a space becomes "%20", and other letters are encoded as their UTF-8
    // bytes. The part after the last bar is what the server decoded, sorted by name. The raw bytes
    // are not a form, so they give no parameters.
    for (const auto& c : std::vector<Case>{
             {post, u"POST|application/x-www-form-urlencoded|p=a%2Bb%2Fc%3D&site=br&name=a%C3%A7%C3%A3o%20x|name=ação x;p=a+b/c=;site=br;"},
             {bytes, u"POST|application/octet-streamX-Injected: 1|raw|"},
             {get, u"GET|||first=1;name=ação x;p=a+b/c=;site=br;"},
         }) {
        auto loader = flash::create<URLLoader>();
        Recorder rec(*loader);
        loader->load(c.request);
        ASSERT_TRUE(run([&] { return rec.finished; }));
        EXPECT_EQ(loader->data().toString(), c.answer);
    }
}

TEST_F(URLLoaderTest, AHangingServerBlocksNothingAndCanBeAbandoned) {
    auto loader = flash::create<URLLoader>();
    Recorder rec(*loader);
    loader->load(request(server.url16("/hang")));
    int ticks = 0;
    // The interval is not cleared, so ticks has to outlive the last turn of the loop in this case.
    flash::utils::setInterval([&] { ++ticks; }, 100);
    EXPECT_FALSE(run([&] { return rec.finished; }, 1000));  // well within the time-outs
    // One second at 100 ms allows about ten ticks; nine leaves room for one that falls just past
    // the end.
    EXPECT_GE(ticks, 9);  // the loop went on meanwhile
    EXPECT_TRUE(rec.log.empty());
    EXPECT_EQ(flash::net::HttpEngine::instance().active(), 1u);
    loader->close();
    // close() must give up the transfer at once, without waiting for another turn of the loop.
    EXPECT_EQ(flash::net::HttpEngine::instance().active(), 0u);
    // Lets the handler send its late answer, and the loop then runs on for a while. If the closed
    // loader were still attached, its events would now show in the log.
    server.released = true;
    player.advance(200);
    EXPECT_TRUE(rec.log.empty());
}

// A server that takes the connection and never answers, or never finishes the TLS handshake, ends
// the load with an I/O error once the time-out has passed, and the loop runs on meanwhile.
TEST_F(URLLoaderTest, ASilentServerIsAnIOErrorWithinTheTimeOut) {
    // The time-outs belong to the engine and not to a loader, so the old pair is kept and set
    // again after the loop for the cases that follow.
    const auto saved = flash::net::HttpEngine::timeouts();
    flash::net::HttpEngine::setTimeouts({500, 1000});
    testsupport::SilentPort silent;
    // "/hang" is the third way to be silent: this server reads the whole request and then does not
    // answer.
    for (const auto& url : {silent.url16("http", "/a.swf"), silent.url16("https", "/a.swf"), server.url16("/hang")}) {
        auto loader = flash::create<URLLoader>();
        Recorder rec(*loader);
        const auto start = std::chrono::steady_clock::now();
        loader->load(request(url));
        ASSERT_TRUE(run([&] { return rec.finished; }, 8000)) << flash::toUtf8(url);
        EXPECT_EQ(rec.log.back(), "ioError 2032") << flash::toUtf8(url);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << flash::toUtf8(url);
        EXPECT_EQ(flash::net::HttpEngine::instance().active(), 0u);
    }
    flash::net::HttpEngine::setTimeouts(saved);
}

TEST_F(URLLoaderTest, AServerThatClosesMidBodyIsAnIOError) {
    auto loader = flash::create<URLLoader>();
    Recorder rec(*loader);
    loader->load(request(server.url16("/cut")));
    ASSERT_TRUE(run([&] { return rec.finished; }));
    EXPECT_EQ(rec.log.back(), "ioError 2032");
    // The 1000 bytes that did arrive are not handed over as a shortened answer.
    EXPECT_TRUE(loader->data().isUndefined());
}

TEST_F(URLLoaderTest, ANewLoadOrCloseSilencesTheOldOne) {
    auto loader = flash::create<URLLoader>();
    Recorder rec(*loader);
    loader->load(request(server.url16("/slow")));
    // Replaces the load to "/slow", whose events must not reach the same recorder from here on.
    loader->load(request(server.url16("/hello")));
    ASSERT_TRUE(run([&] { return rec.finished; }));
    EXPECT_EQ(loader->data().toString(), u"hello ação");
    // Long enough for the slow answer to have come, had it not been cancelled.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The condition is never true, so this simply runs the loop for 300 ms and gives a leftover
    // event its chance to be dispatched.
    player.runUntil([] { return false; }, 300);
    EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "complete"), 1);

    // A load started from the status listener replaces the one that reported it.
    auto retry = flash::create<URLLoader>();
    Recorder again(*retry);
    bool retried = false;
    // Added after the recorder's own listener, so "httpStatus 500" is logged before the new load
    // starts. The error that would normally follow a 500 must not appear, since that load has been
    // replaced.
    retry->addEventListener(ev::HTTPStatusEvent::HTTP_STATUS, [&](ev::Event&) {
        // Without the flag the 200 of the second load would start a third, and so on without end.
        if (!retried) retry->load(request(server.url16("/hello")));
        retried = true;
    });
    retry->load(request(server.url16("/status/500")));
    ASSERT_TRUE(run([&] { return again.finished; }));
    EXPECT_EQ(again.log, (std::vector<std::string>{"httpStatus 500", "progress", "httpStatus 200", "complete"}));

    // Closed before anything arrived: nothing at all, even for an address refused at once.
    for (const std::u16string& url : {server.url16("/hello"), std::u16string(u"file:///x")}) {
        auto closed = flash::create<URLLoader>();
        Recorder none(*closed);
        closed->load(request(url));
        closed->close();
        player.runUntil([] { return false; }, 300);
        EXPECT_TRUE(none.log.empty());
    }
}

TEST_F(URLLoaderTest, OversizedAnswersAndDroppedLoadersAreSafe) {
    // Checks the default before the case lowers it; the same value is set again after the loop.
    EXPECT_EQ(flash::net::HttpEngine::responseLimit(), flash::utils::MemoryLimits::HTTP_ANSWER);
    const size_t limit = flash::net::HttpEngine::responseLimit();
    // Well below kBig. The unannounced body passes it within its second chunk, at 131,072 bytes.
    flash::net::HttpEngine::setResponseLimit(100000);
    // An answer that announces its length beyond the limit is refused before any of its body;
    // one that announces nothing is cut off at the limit.
    for (const std::string path : {"/big", "/big-unannounced"}) {
        auto loader = flash::create<URLLoader>();
        Recorder rec(*loader);
        loader->load(request(server.url16(path)));
        ASSERT_TRUE(run([&] { return rec.finished; }));
        EXPECT_EQ(rec.log.back(), "ioError 2032") << path;
        if (path == "/big") {
            // No progress shows that the length alone was enough to refuse. The unannounced answer
            // is not checked this way, because it may report progress before it reaches the limit.
            EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "progress"), 0);
        }
    }
    flash::net::HttpEngine::setResponseLimit(limit);

    // A loader that goes away mid-transfer takes its transfer with it.
    {
        auto dropped = flash::create<URLLoader>(request(server.url16("/big")));
        player.runUntil([] { return false; }, 50);
    }
    // The loader's last reference went at the end of the block, and its transfer must already be
    // gone, before the loop turns again.
    EXPECT_EQ(flash::net::HttpEngine::instance().active(), 0u);
    // Runs the loop once more so that a callback still aimed at the destroyed loader would have
    // its chance to fire.
    player.runUntil([] { return false; }, 200);
}

namespace {

// A loopback TLS server with a self-signed certificate for 127.0.0.1, made for the test; it
// redirects "/to-https" to its own "/hello" and "/to-http" to the plain address it is given.
class TlsServer {
public:
    // Builds the certificate, then binds, then listens, and returns only once the server is
    // running, so url() can be used straight away.
    explicit TlsServer(std::string plainAddress = "") : key_(EVP_RSA_gen(2048)), cert_(X509_new()) {
        ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert_), 0);
        // Valid for one hour from now, and never stored beyond the test's own folders.
        X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
        X509_set_pubkey(cert_, key_);
        X509_NAME* name = X509_get_subject_name(cert_);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Using the subject as the issuer makes the certificate its own authority, which is why
        // the client can be told to trust this very file. The name pointer belongs to the
        // certificate and is not freed separately.
        X509_set_issuer_name(cert_, name);
        // The signature covers all the fields, so it has to come after the last of them is set.
        X509_sign(cert_, key_, EVP_sha256());
        tls_ = std::make_unique<httplib::SSLServer>(cert_, key_);
        tls_->set_keep_alive_max_count(1);  // an idle kept-alive connection would hold stop() for seconds
        tls_->Get("/hello", [this](const httplib::Request&, httplib::Response& r) {
            ++served;
            r.set_content("secret", "text/plain");
        });
        tls_->Get("/to-https", [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/hello"); });
        tls_->Get("/to-http", [plainAddress](const httplib::Request&, httplib::Response& r) { r.set_redirect(plainAddress); });
        // The system picks a free port. Binding happens here, before the thread starts, so port_
        // is settled by the time anyone asks for an address.
        port_ = tls_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { tls_->listen_after_bind(); });
        while (!tls_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes the listening call return, which lets the thread be joined. The server is
    // destroyed after that, and the certificate and key it was built from are freed last.
    ~TlsServer() {
        tls_->stop();
        thread_.join();
        tls_.reset();
        X509_free(cert_);
        EVP_PKEY_free(key_);
    }
    std::u16string url(const std::string& path = "/hello") const {
        const std::string u = "https://127.0.0.1:" + std::to_string(port_) + path;
        return std::u16string(u.begin(), u.end());
    }
    // The certificate as PEM, at that path.
    void writeCertificate(const std::filesystem::path& path) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        PEM_write_X509(f, cert_);
        std::fclose(f);
    }
    // The name a folder of authorities gives it: its subject hash.
    std::string hashedName() const {
        char name[16];
        // OpenSSL looks in a folder of authorities for eight hex digits of the subject hash,
        // followed by a number that starts at 0 and tells equal hashes apart. That makes ten
        // characters and the terminator, within the 16 available.
        std::snprintf(name, sizeof name, "%08lx.0", X509_subject_name_hash(cert_));
        return name;
    }

    // Counts answers from "/hello" alone. It is atomic because the server's threads raise it while
    // the test's thread reads it.
    std::atomic<int> served{0};

private:
    EVP_PKEY* key_;
    X509* cert_;
    std::unique_ptr<httplib::SSLServer> tls_;
    std::thread thread_;
    int port_ = 0;
};

// On the running player (whose HTTP settings the case set), or on a player of its own.
std::string fetch(const std::u16string& url, std::string* body = nullptr) {
    std::optional<Player> own;
    // Created before the loader, and so destroyed after it when the function returns.
    if (!Player::currentOrNull()) own.emplace();
    Player& player = Player::current();
    auto loader = flash::create<URLLoader>();
    Recorder rec(*loader);
    loader->load(request(url));
    // This text matches no event, so a comparison with an expected outcome fails and shows why.
    if (!player.runUntil([&] { return rec.finished; }, 20000)) return "timeout";
    // When there is no data the caller's string is left as it was, so a string used for several
    // fetches has to be cleared in between.
    if (body && !loader->data().isUndefined()) *body = flash::toUtf8(loader->data().toString());
    return rec.log.back();
}

}  // namespace

TEST(URLLoaderHttps, AnUntrustedCertificateIsRefused) {
    TlsServer tls;
    std::string body;
    EXPECT_EQ(fetch(tls.url(), &body), "ioError 2032");
    EXPECT_EQ(body, "");
    // The load must fail in the handshake, before any request is sent.
    EXPECT_EQ(tls.served, 0);
}

TEST(URLLoaderHttps, TheExtraAuthorityOfTheSettingIsTrustedAsAFileOrAFolder) {
    // Lives through all the cases, so fetch() uses this player each time and does not make its
    // own.
    Player player;
    TlsServer tls;
    testsupport::TempDir dir;
    tls.writeCertificate(dir.path() / "authority.pem");
    std::filesystem::create_directory(dir.path() / "folder");
    tls.writeCertificate(dir.path() / "folder" / tls.hashedName());
    struct Case {
        std::filesystem::path setting;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {dir.path() / "authority.pem", "complete"},
        {dir.path() / "folder", "complete"},
        {dir.path() / "missing.pem", "ioError 2032"},  // an unreadable setting trusts nothing more
        {"", "ioError 2032"},                          // cleared: refused again
    };
    for (const auto& c : cases) {
        // The setting changes while the same player runs, and each change must hold for the very
        // next load. The last case would fail if the trust given earlier were still in force.
        flash::net::HttpEngine::setExtraCertificateAuthority(c.setting.string());
        std::string body;
        EXPECT_EQ(fetch(tls.url(), &body), c.outcome) << c.setting;
        EXPECT_EQ(body, c.outcome == "complete" ? "secret" : "") << c.setting;
    }
    flash::net::HttpEngine::setExtraCertificateAuthority("");
    // One answer for the file and one for the folder; the two refused loads never got as far as
    // the handler.
    EXPECT_EQ(tls.served, 2);
}

// A secure address is never led on to a plain one, where what comes back could have been changed.
TEST(URLLoaderHttps, RedirectsFromHttpsStayOnHttps) {
    testsupport::LoopbackServer plain;
    // Its body differs from the TLS server's "secret", so an answer from the wrong server would
    // show.
    plain.server().Get("/hello", [](const httplib::Request&, httplib::Response& r) { r.set_content("plain", "text/plain"); });
    plain.start();
    // The plain server must be started by now, because its address is copied into the redirect.
    TlsServer tls(plain.url("/hello"));
    Player player;
    testsupport::TempDir dir;
    tls.writeCertificate(dir.path() / "authority.pem");
    // Without this trust both fetches would end in the handshake with an I/O error, and no
    // redirect would be tested at all.
    flash::net::HttpEngine::setExtraCertificateAuthority((dir.path() / "authority.pem").string());
    std::string body;
    EXPECT_EQ(fetch(tls.url("/to-https"), &body), "complete");
    EXPECT_EQ(body, "secret");
    // fetch() leaves the string alone when a load yields no data, so "secret" would otherwise
    // still be in it for the check below.
    body.clear();
    EXPECT_EQ(fetch(tls.url("/to-http"), &body), "securityError");
    EXPECT_EQ(body, "");
    EXPECT_EQ(plain.requests, 0) << "the plain address is never asked";
    flash::net::HttpEngine::setExtraCertificateAuthority("");
}
