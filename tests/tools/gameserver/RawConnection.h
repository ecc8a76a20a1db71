// One plain loopback TCP connection, for answers an HTTP client would hide: cut bodies, silence.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace gameservertest {

class RawConnection {
public:
    explicit RawConnection(uint16_t port);  // connects to 127.0.0.1:port, or fails the test
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void send(const std::string& bytes);
    // Reads until the peer closes or the time runs out; returns what arrived meanwhile.
    std::string readFor(std::chrono::milliseconds wait);
    bool closedByPeer() const { return closed_; }

private:
    int fd_ = -1;
    bool closed_ = false;
};

// Sends one request and reads the whole answer (the server closes after it).
std::string exchange(uint16_t port, const std::string& request);

}  // namespace gameservertest
