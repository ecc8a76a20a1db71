// The configs the stand-in serves: the template filled per platform, its switches, the site key.
#include <httplib.h>
#include <pugixml.hpp>

#include <gtest/gtest.h>

#include "flash/core/Utf8.h"
#include "flash/crypto/RsaPublicKey.h"
#include "gameserver/GameServer.h"
#include "gameserver/RsaKeyPair.h"

using gameserver::ConfigSwitches;
using gameserver::GameServer;
using gameserver::ServerConfig;

namespace {

// Finds the NODE elements by an XPath that starts with "//", so the search covers the whole
// document whichever node is passed in: the root and its config child give the same list. The site
// stands in the expression between apostrophes as it is, so it must hold none itself. The returned
// nodes are handles into the parsed document, which has to outlive them.
std::vector<pugi::xml_node> nodesOfSite(const pugi::xml_node& config, const std::string& site) {
    std::vector<pugi::xml_node> out;
    for (const auto& x : config.select_nodes(("//NODE[@site='" + site + "']").c_str())) out.push_back(x.node());
    return out;
}

// A missing child or attribute yields a null handle in pugixml, and as_string then gives "". An
// absent setting therefore reads like an empty one and shows up as a failed comparison, not as a
// crash.
std::string valueOf(const pugi::xml_node& parent, const char* name) {
    return parent.child(name).attribute("value").as_string();
}

}  // namespace

TEST(ConfigSite, EachPlatformGetsItsSettingsItsNodesAndTheSiteKey) {
    ServerConfig config;
    // The request below still goes to the plain port; only the addresses written into the config
    // move to tlsPort().
    config.tls = true;
    GameServer server(config);
    server.start();
    httplib::Client client("127.0.0.1", server.port());
    auto res = client.Get("/tr/s1/config.xml?rnd=0.5");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // Equality with configOf is what lets the switch tests below read configs straight from the
    // server object without an HTTP request.
    EXPECT_EQ(res->body, server.configOf("tr"));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(res->body.c_str()));
    const auto root = doc.document_element();
    const auto cfg = root.child("config");
    ASSERT_TRUE(cfg);
    // The addresses name the TLS listener, written with "http://" as the game's servers do.
    const std::string origin = "http://127.0.0.1:" + std::to_string(server.tlsPort());
    EXPECT_EQ(valueOf(cfg, "REQUEST_PATH"), origin + "/tr/s1/service/");
    EXPECT_EQ(valueOf(cfg, "ResourcePath"), origin + "/tr/s1/res/");
    EXPECT_EQ(valueOf(cfg, "LANGUAGE"), "tr");
    EXPECT_EQ(std::string(root.attribute("root").as_string()), origin + "/tr/s1/");
    EXPECT_NE(valueOf(cfg, "Backup_ResourcePath").find(":8080/"), std::string::npos);
    EXPECT_TRUE(cfg.child("UPLOAD_PATH").child("UPLOAD_SERVER"));

    const auto own = nodesOfSite(cfg, "tr");
    // An ASSERT, because own[0] is read next and an empty vector must end the test first.
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(valueOf(own[0], "SITE"), origin + "/tr/");
    EXPECT_EQ(std::string(own[0].child("RSAKey").attribute("PublicKeyModulus").as_string()), server.siteKey().modulusBase64());
    EXPECT_EQ(std::string(own[0].child("RSAKey").attribute("publicExponent").as_string()), "AQAB");
    // The config served for "tr" lists the nodes of all configured platforms, one per site, so a
    // client has to pick its own by the site attribute.
    for (const auto& p : config.platforms) EXPECT_EQ(nodesOfSite(cfg, p.site).size(), 1u) << p.site;
}

// Runs one table of switch sets against platform "br" and compares the shape of the parsed XML:
// whether it parses, the root's name, whether a config element lies directly below it, and how
// many nodes the site has. The checks after the table look at the key in a repeated node, at a
// node without a key, and at another platform.
TEST(ConfigSite, SwitchesGiveTheFaultsTestsAskFor) {
    GameServer server(ServerConfig{});
    server.start();
    struct Case {
        const char* what;
        ConfigSwitches switches;
        bool wellFormed;
        const char* rootName;
        bool configBelowRoot;
        size_t siteNodes;
    };
    // Starts from default switches and changes just what the lambda says, so each case differs
    // from the served config by a single fault.
    const auto with = [](auto change) {
        ConfigSwitches s;
        change(s);
        return s;
    };
    // With rootIsConfig the document element itself is named "config", so no config child is found
    // below it, yet the site node is still there. The last row's name, flag and count are
    // placeholders, since the loop leaves a document that does not parse before reading them.
    const std::vector<Case> cases = {
        {"as served", {}, true, "root", true, 1},
        {"no config element", with([](auto& s) { s.configElement = false; }), true, "root", false, 1},
        {"root is the config", with([](auto& s) { s.rootIsConfig = true; }), true, "config", false, 1},
        {"no site node", with([](auto& s) { s.siteNode = false; }), true, "root", true, 0},
        {"two site nodes", with([](auto& s) { s.secondSiteNode = true; }), true, "root", true, 2},
        {"cut short", with([](auto& s) { s.wellFormed = false; }), false, "", false, 0},
    };
    for (const auto& c : cases) {
        // Each call hands over a complete set, which takes the place of the one before: the case
        // with two site nodes expects 2 although the case before it had switched the node off.
        server.setConfigSwitches("br", c.switches);
        pugi::xml_document doc;
        const bool parsed = doc.load_string(server.configOf("br").c_str());
        EXPECT_EQ(parsed, c.wellFormed) << c.what;
        if (!parsed) continue;
        EXPECT_EQ(std::string(doc.document_element().name()), c.rootName) << c.what;
        // The handle converts to a pointer-like truth value, so the cast gives EXPECT_EQ a real
        // bool to compare.
        EXPECT_EQ(bool(doc.document_element().child("config")), c.configBelowRoot) << c.what;
        EXPECT_EQ(nodesOfSite(doc.document_element(), "br").size(), c.siteNodes) << c.what;
    }
    // The repeated node carries the other key; without a key the attributes are empty.
    server.setConfigSwitches("br", with([](auto& s) { s.secondSiteNode = true; }));
    pugi::xml_document twice;
    twice.load_string(server.configOf("br").c_str());
    const auto nodes = nodesOfSite(twice.document_element(), "br");
    // Also covers the unchecked parse above, because a failed load would not yield two nodes.
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(std::string(nodes[1].child("RSAKey").attribute("PublicKeyModulus").as_string()),
              server.otherSiteKey().modulusBase64());
    // Without this the check above would also pass for a server that merely repeated its own key.
    EXPECT_NE(server.otherSiteKey().modulusBase64(), server.siteKey().modulusBase64());
    server.setConfigSwitches("br", with([](auto& s) { s.siteKey = false; }));
    pugi::xml_document keyless;
    keyless.load_string(server.configOf("br").c_str());
    // Indexing with [0] relies on siteKey = false emptying only the key and leaving the NODE in
    // place.
    EXPECT_EQ(std::string(nodesOfSite(keyless.document_element(), "br")[0].child("RSAKey").attribute("PublicKeyModulus").as_string()), "");
    // Other platforms keep theirs.
    pugi::xml_document other;
    // "br" still has its key switched off here, so a switch that leaked to all platforms would be
    // caught if it touched the node.
    ASSERT_TRUE(other.load_string(server.configOf("es").c_str()));
    EXPECT_EQ(nodesOfSite(other.document_element().child("config"), "es").size(), 1u);
    EXPECT_THROW(server.setConfigSwitches("nowhere", {}), std::invalid_argument);
}

TEST(RsaKeyPair, OpensWhatThePublicHalfSealedBlockByBlock) {
    const gameserver::RsaKeyPair pair;
    EXPECT_EQ(pair.modulusBytes(), 128u);
    const auto key = flash::crypto::RsaPublicKey::fromBase64(flash::fromUtf8(pair.modulusBase64()),
                                                             flash::fromUtf8(pair.exponentBase64()));
    // The modulus has 128 bytes, and PKCS #1 v1.5 padding needs at least 11 of them, which leaves
    // 117 for the message. So 117 just fills one such block, 118 spills into a second, and 300
    // makes 117 + 117 + 66.
    for (size_t size : {size_t(0), size_t(117), size_t(118), size_t(300)}) {
        std::string message(size, '\0');
        // The cast wraps at 256, so the blocks differ: byte 117 is 819 mod 256 = 51 and byte 234
        // is 102, while byte 0 is 0. Swapped or repeated blocks would change the message, and zero
        // bytes inside it must survive.
        for (size_t i = 0; i < size; ++i) message[i] = static_cast<char>(i * 7);
        const auto sealed = key->encrypt(std::span(reinterpret_cast<const uint8_t*>(message.data()), message.size()));
        const std::string text(sealed.begin(), sealed.end());
        EXPECT_EQ(pair.decrypt(text), message) << size;
        EXPECT_EQ(pair.decryptBase64(gameserver::RsaKeyPair::base64(text)), message) << size;
        // Dropping one byte needs a non-empty text, as substr(1) throws on an empty string; even
        // the message of size 0 must therefore seal to at least one byte.
        EXPECT_FALSE(pair.decrypt(text.substr(1))) << size;  // no whole number of blocks
    }
    EXPECT_FALSE(pair.decryptBase64("not base64!"));
}

TEST(RequestLog, KeepsEveryRequestWithItsQueryAndFormFieldsInOrder) {
    GameServer server(ServerConfig{});
    server.start();
    httplib::Client client("127.0.0.1", server.port());
    // The answers are ignored, since only the log matters here. The client waits for each answer
    // before it goes on, which fixes the order of the two entries.
    client.Get("/br/s1/service/loginselectlist?username=a%20b&site=br&rnd=0.25");
    client.Post("/br/s1/service/login?v=1", "p=x%2By&site=br&client=false&empty=", "application/x-www-form-urlencoded");
    const auto all = server.requests().all();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].method, "GET");
    EXPECT_EQ(all[0].path, "/br/s1/service/loginselectlist");
    // The query is kept raw, with %20, while the fields below are decoded to "a b".
    EXPECT_EQ(all[0].query, "username=a%20b&site=br&rnd=0.25");
    EXPECT_EQ(all[0].fields, (std::vector<std::pair<std::string, std::string>>{{"username", "a b"}, {"site", "br"}, {"rnd", "0.25"}}));
    EXPECT_EQ(all[1].method, "POST");
    // Fields from the query come before those of the form body. %2B decodes to a plus sign, and a
    // name with nothing after "=" stays in the list with an empty value.
    EXPECT_EQ(all[1].fields, (std::vector<std::pair<std::string, std::string>>{
                                 {"v", "1"}, {"p", "x+y"}, {"site", "br"}, {"client", "false"}, {"empty", ""}}));
    // field() tells a field sent empty ("") from one not sent at all (nullopt).
    EXPECT_EQ(all[1].field("empty"), "");
    EXPECT_EQ(all[1].field("absent"), std::nullopt);
    server.clearRequests();
    EXPECT_EQ(server.requests().size(), 0u);
}
