/*
 * Opens a blocking socket to the loopback address, pushes out whole requests and collects whatever
 * bytes come back, with no HTTP parsing in between. The read ends on a deadline or when the peer
 * closes, and closed_ remembers which of the two it was. The exchange helper runs one such
 * connection from start to finish and expects the close.
 */
#include "RawConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace gameservertest {

RawConnection::RawConnection(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        ADD_FAILURE() << "cannot connect to 127.0.0.1:" << port;
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

void RawConnection::send(const std::string& bytes) {
    size_t sent = 0;
    // The kernel may take only part of the buffer, so the loop goes on from the first unsent byte.
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a closed peer return an error; otherwise SIGPIPE would end
        // the test process.
        const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            ADD_FAILURE() << "send failed";
            return;
        }
        sent += static_cast<size_t>(n);
    }
}

std::string RawConnection::readFor(std::chrono::milliseconds wait) {
    std::string out;
    const auto until = std::chrono::steady_clock::now() + wait;
    while (!closed_) {
        // Worked out anew each round, so the wait bounds the whole read and not each pause between
        // pieces.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        // Zero is the peer's orderly close and a negative result an error such as a reset; both
        // count as closed.
        if (n <= 0) closed_ = true;
        else out.append(buffer, static_cast<size_t>(n));
    }
    return out;
}

std::string exchange(uint16_t port, const std::string& request) {
    RawConnection c(port);
    c.send(request);
    std::string answer = c.readFor(std::chrono::seconds(10));
    EXPECT_TRUE(c.closedByPeer()) << "the server kept the connection open";
    return answer;
}

}  // namespace gameservertest
