// The TLS listener: the same answers with a certificate made per run, game pages that lead there,
// and the runtime trusting it through its certificate-authority setting only.
#include <httplib.h>

#include <gtest/gtest.h>

#include <optional>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "flash/core/Player.h"
#include "flash/core/Utf8.h"
#include "flash/events/IOErrorEvent.h"
#include "flash/net/HttpEngine.h"
#include "flash/net/URLLoader.h"
#include "flash/net/URLRequest.h"
#include "gameserver/GameServer.h"

using gameserver::GameServer;
using gameserver::ServerConfig;

namespace {

// The account is there for the login case; the listener cases need only the tls flag.
ServerConfig withTls() {
    ServerConfig config;
    config.tls = true;
    config.account = gameserver::Account{"ana", "secret"};
    return config;
}

// Binary mode keeps the bytes as they are on disk, and a file that cannot be opened reads as empty
// text.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the runtime's loader makes of an address: "complete <body>" or the failure.
// On the running player (whose HTTP settings the case set), or on a player of its own.
std::string fetchWithRuntime(const std::string& address) {
    std::optional<flash::Player> own;
    // A player is made only when none is running. It is declared before the loader, so it outlives
    // the loader on the way out.
    if (!flash::Player::currentOrNull()) own.emplace();
    flash::Player& player = flash::Player::current();
    auto loader = flash::create<flash::net::URLLoader>();
    std::string outcome;
    // The handlers hold outcome and loader by reference. That works because events are delivered
    // inside runUntil below, while both still exist.
    loader->addEventListener(flash::events::Event::COMPLETE, [&](flash::events::Event&) {
        outcome = "complete " + flash::toUtf8(loader->data().toString());
    });
    loader->addEventListener(flash::events::IOErrorEvent::IO_ERROR, [&](flash::events::Event&) { outcome = "ioError"; });
    loader->load(flash::create<flash::net::URLRequest>(flash::fromUtf8(address)));
    // The load is asynchronous, so the player has to run until a handler has set the outcome. If
    // neither fires within the limit, the empty text returned matches no expected result.
    player.runUntil([&] { return !outcome.empty(); }, 20000);
    return outcome;
}

}  // namespace

TEST(GameServerTls, ServesTheSameAnswersOnBothListenersAndLogsWhichOne) {
    GameServer server(withTls());
    server.start();
    server.putFile("/br/s1/a.txt", "over both");
    ASSERT_NE(server.tlsPort(), 0);
    // Two separate listeners, each with its own port, share the files and the request log.
    ASSERT_NE(server.tlsPort(), server.port());
    EXPECT_EQ(server.tlsOrigin(), "https://127.0.0.1:" + std::to_string(server.tlsPort()));
    // With TLS on, the address handed to the game is the secure one, though the plain listener
    // still answers.
    EXPECT_EQ(server.gameDirectoryAddress("br"), server.tlsOrigin() + "/br/s1/");

    httplib::SSLClient secure("127.0.0.1", server.tlsPort());
    secure.set_ca_cert_path(server.certificateAuthorityFile().c_str());
    // With verification on, the request succeeds only if the certificate leads back to the
    // authority file set above.
    secure.enable_server_certificate_verification(true);
    auto overTls = secure.Get("/br/s1/a.txt?x=1");
    ASSERT_TRUE(overTls) << httplib::to_string(overTls.error());
    EXPECT_EQ(overTls->body, "over both");
    httplib::Client plain("127.0.0.1", server.port());
    auto overPlain = plain.Get("/br/s1/a.txt");
    ASSERT_TRUE(overPlain);
    EXPECT_EQ(overPlain->body, "over both");

    const auto log = server.requests().of("/br/s1/a.txt");
    ASSERT_EQ(log.size(), 2u);
    // Entries stand in order of arrival: the secure request first, then the plain one. The query
    // is kept apart from the path, so ?x=1 does not hide the first from the lookup.
    EXPECT_TRUE(log[0].tls);
    EXPECT_EQ(log[0].field("x"), "1");
    EXPECT_FALSE(log[1].tls);
}

TEST(GameServerTls, EachRunHasItsOwnAuthorityWhichGoesWithTheServer) {
    std::string first, second;
    // These outlive the inner block, so the path can still be checked once the servers are gone.
    std::string path;
    {
        GameServer a(withTls()), b(withTls());
        a.start();
        b.start();
        path = a.certificateAuthorityFile();
        // Both files must be read while their servers live, as each is removed with its server.
        first = readFile(path);
        second = readFile(b.certificateAuthorityFile());
        // A search with rfind from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(first.rfind("-----BEGIN CERTIFICATE-----", 0), 0u);
        EXPECT_NE(first, second);
        // A client that trusts the other run's authority is refused.
        httplib::SSLClient client("127.0.0.1", a.tlsPort());
        client.set_ca_cert_path(b.certificateAuthorityFile().c_str());
        client.enable_server_certificate_verification(true);
        // An empty result means the handshake failed and no answer came, not that the server
        // replied with an error status.
        EXPECT_FALSE(client.Get("/br/"));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
    GameServer plainOnly{ServerConfig{}};
    plainOnly.start();
    // Without TLS the port is 0 and the authority file name empty, and the game address falls back
    // to the plain origin.
    EXPECT_EQ(plainOnly.tlsPort(), 0);
    EXPECT_EQ(plainOnly.certificateAuthorityFile(), "");
    EXPECT_EQ(plainOnly.gameDirectoryAddress("br"), plainOnly.origin() + "/br/s1/");
}

TEST(GameServerTls, TheLoginSiteLeadsToTheGamePageOnTheTlsListener) {
    GameServer server(withTls());
    server.start();
    httplib::Client plain("127.0.0.1", server.port());
    auto signedIn = plain.Post("/br/login", "user=ana&password=secret", "application/x-www-form-urlencoded");
    ASSERT_TRUE(signedIn);
    const std::string set = signedIn->get_header_value("Set-Cookie");
    // Only the name=value pair before the first semicolon goes back; the rest of Set-Cookie is
    // attributes meant for the client.
    auto play = plain.Get("/br/play", {{"Cookie", set.substr(0, set.find(';'))}});
    ASSERT_TRUE(play);
    // The client does not follow redirects by default, so the redirect itself can be examined.
    EXPECT_EQ(play->status, 302);
    // Only the start of the address is compared, since more parameters follow the user.
    EXPECT_EQ(play->get_header_value("Location").rfind(server.tlsOrigin() + "/br/s1/game.html?user=ana&", 0), 0u)
        << play->get_header_value("Location");
}

TEST(GameServerTls, TheRuntimeTrustsTheListenerThroughItsAuthoritySettingOnly) {
    // Created here so that both fetches run on this one player and the authority setting made
    // between them applies to the second.
    flash::Player player;
    GameServer server(withTls());
    server.start();
    server.putFile("/br/s1/hello.txt", "hello");
    const std::string address = server.tlsOrigin() + "/br/s1/hello.txt";
    // The authority is not known yet, so the load ends in the error event.
    EXPECT_EQ(fetchWithRuntime(address), "ioError");
    flash::net::HttpEngine::setExtraCertificateAuthority(server.certificateAuthorityFile());
    EXPECT_EQ(fetchWithRuntime(address), "complete hello");
    // The setting is static and would otherwise go on naming a file that disappears with this
    // server.
    flash::net::HttpEngine::setExtraCertificateAuthority("");
    // Just the second fetch got as far as a request; the first broke off in the handshake and left
    // no entry.
    EXPECT_EQ(server.requests().of("/br/s1/hello.txt").size(), 1u);
}
