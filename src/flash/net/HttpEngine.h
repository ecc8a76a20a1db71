// The runtime's HTTP transfers on libcurl's multi interface, moved on by the player's loop (no
// threads of ours); progress and completions reach their owners as tasks posted to the player.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "flash/core/Player.h"
#include "flash/utils/Compression.h"


namespace flash::net {

struct HttpRequest {
    std::string url;  // an absolute http or https address
    bool post = false;
    std::string body;
    std::string contentType;
};

struct HttpResult {
    enum class Outcome { Done, IoError, SecurityError };
    Outcome outcome = Outcome::IoError;
    int32_t status = 0;       // the final response's code; 0 when none came
    std::string responseUrl;  // where the last redirect led
    utils::Bytes body;        // Done only
    std::string error;        // what failed, for the failures
};

class HttpEngine : public IoSource {
public:
    using Progress = std::function<void(uint64_t loaded, uint64_t total)>;
    using Done = std::function<void(HttpResult result)>;

    static HttpEngine& instance();

    // Starts a transfer on the current player's loop. Redirects are followed within http and
    // https; nothing times out. A response larger than the limit fails as an I/O error.
    uint64_t start(const HttpRequest& request, Progress progress, Done done);
    // Stops the transfer; nothing more of it is posted.
    void cancel(uint64_t id);
    size_t active() const { return transfers_.size(); }

    static size_t responseLimit();
    static void setResponseLimit(size_t bytes);
    // A certificate authority that https transfers trust besides the system's: a PEM file, or a
    // folder of PEM files named by their subject hash; empty for none. Peers are always verified.
    static std::string extraCertificateAuthority();
    static void setExtraCertificateAuthority(std::string path);

    bool busy() const override { return !transfers_.empty(); }
    void poll(int waitMs) override;

private:
    struct Transfer;
    HttpEngine();
    bool collect();
    // Whether a new transfer may use the connections kept open: only those made under the same
    // certificate setting.
    bool reusesUnder(uint64_t generation);

    void* multi_;  // the libcurl multi handle
    uint64_t poolGeneration_ = 0;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace flash::net
