// The stand-in game web and resource servers: one loopback HTTP port, served from a background
// thread, with files of chosen sizes and contents and fault switches per address.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gameserver/AccountStore.h"
#include "gameserver/ConfigTemplate.h"
#include "gameserver/ErrorReports.h"
#include "gameserver/Fault.h"
#include "gameserver/RequestLog.h"
#include "gameserver/RsaKeyPair.h"
#include "gameserver/ScriptedAnswer.h"
#include "gameserver/ServerConfig.h"
#include "gameserver/VersionTables.h"

namespace gameserver {

class ResourceSite;

class GameServer {
public:
    // Throws std::invalid_argument for a configuration that validate() refuses.
    explicit GameServer(ServerConfig config);
    ~GameServer();  // stops
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Binds 127.0.0.1 at the configured port (0: a free one) and serves until stop(); returns the
    // port. Throws std::runtime_error when it cannot bind. Once per server.
    uint16_t start();
    // Stops serving and drops every open connection, also those a fault holds. Safe to repeat.
    void stop();

    uint16_t port() const;
    std::string origin() const;  // "http://127.0.0.1:<port>"
    // With ServerConfig::tls: the TLS listener's port and "https://127.0.0.1:<port>"; it serves
    // the same answers. 0 and "" without.
    uint16_t tlsPort() const;
    std::string tlsOrigin() const;
    // The PEM file of the authority that signed this run's certificate, for the client to trust;
    // empty without TLS.
    std::string certificateAuthorityFile() const;
    // The origin game pages and configs lead to: the TLS one when there is one.
    std::string gameOrigin() const;
    // A platform's login page, origin + "/<id>/"; std::invalid_argument for an unknown id.
    std::string loginPageAddress(std::string_view platformId) const;
    // The directory of a platform's game page, origin + "/<id>/s1/": its "Loading.swf" lives there.
    std::string gameDirectoryAddress(std::string_view platformId) const;

    // Serves content at a request path ("/br/s1/config.xml") for GET, before any route or disk file.
    void putFile(const std::string& path, std::string content);
    void putFileOfSize(const std::string& path, size_t size);  // filledBytes(size)
    // Fault switches by request path; the query of a request does not matter.
    void setFault(const std::string& path, Fault fault);
    void clearFault(const std::string& path);
    // The next requests of a path take these answers in turn, before its fault switch; then the
    // path answers as before. A new script replaces what was left of the old one.
    void scriptRoute(const std::string& path, std::vector<ScriptedAnswer> answers);
    size_t scriptedLeft(const std::string& path) const;

    // Every request received, with its parsed fields.
    const RequestLog& requests() const;
    void clearRequests();
    // The switches of a platform's config.xml; std::invalid_argument for an unknown id.
    void setConfigSwitches(std::string_view platformId, ConfigSwitches switches);
    // The config a platform's game directory serves, as it stands now.
    std::string configOf(std::string_view platformId) const;
    // The RSA key of the configs' site nodes, and the other key of a repeated site node.
    const RsaKeyPair& siteKey() const;
    const RsaKeyPair& otherSiteKey() const;
    // The game's resource files, by plain and by version-named address.
    ResourceSite& resources();
    // The game's accounts, which the web service answers for; the test account of the config
    // (if any) is in it from the start, with a character.
    AccountStore& accounts();
    // The launcher's error reports that the web service accepted.
    const ErrorReports& errorReports() const;
    // A platform's version table as it stands now, before its zlib layers.
    std::string versionTable(std::string_view platformId, VersionTables::Table table) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace gameserver
