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
#include "flash/utils/MemoryLimits.h"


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

    // A transfer fails as an I/O error when it has not connected (TLS included) within
    // `connectMs`, or when no byte has moved for `stallMs` (counted in whole seconds, rounded up).
    struct Timeouts {
        int32_t connectMs = 20000;
        int32_t stallMs = 30000;
    };
    // The settings below are the running player's engine's, for transfers started from then on;
    // a new player starts with the defaults. Tests use short time-outs.
    static Timeouts timeouts();
    static void setTimeouts(Timeouts timeouts);

    // The running player's engine (one per player, made on first use and gone with the player);
    // IllegalOperationError when no player runs.
    static HttpEngine& instance();
    static std::shared_ptr<HttpEngine> shared();
    HttpEngine();
    ~HttpEngine() override;
    HttpEngine(const HttpEngine&) = delete;
    HttpEngine& operator=(const HttpEngine&) = delete;

    // Starts a transfer on the current player's loop. Redirects are followed within http and
    // https, from an https address only to https ones (a redirect to http is a security error).
    // A response larger than the limit, and a server that stays silent past the time-outs, fail
    // as an I/O error.
    uint64_t start(const HttpRequest& request, Progress progress, Done done);
    // Stops the transfer; nothing more of it is posted.
    void cancel(uint64_t id);
    size_t active() const { return transfers_.size(); }

    // The largest answer a transfer takes (MemoryLimits::HTTP_ANSWER unless set), for transfers
    // started from then on; a larger announced length fails before the body, and the buffer is
    // reserved from the announced length, never beyond the limit.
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
    bool collect();
    // Whether a new transfer may use the connections kept open: only those made under the same
    // certificate setting.
    bool reusesUnder(uint64_t generation);

    void* multi_;  // the libcurl multi handle
    uint64_t poolGeneration_ = 0;
    uint64_t nextId_ = 1;
    size_t responseCap_ = utils::MemoryLimits::HTTP_ANSWER;
    Timeouts timeouts_;
    std::string extraTrust_;
    // Counts the changes of the trust setting: a connection made under another is not reused.
    uint64_t trustGeneration_ = 0;
    std::map<uint64_t, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace flash::net
