/*
 * Finds a port's connections by asking the kernel about each descriptor listed in /proc/self/fd,
 * which ties it to Linux. The list is complete before the first shutdown. Matching sockets are
 * shut down but not closed, so their descriptors stay with their owner.
 */
#include "gameserver/AcceptedSockets.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#include <vector>

namespace gameserver {

namespace {

std::vector<int> openDescriptors() {
    std::vector<int> fds;
    DIR* dir = opendir("/proc/self/fd");
    if (dir == nullptr) return fds;
    while (const dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor of the listing itself,
        // which closedir ends.
        if (end != entry->d_name && *end == '\0' && fd != dirfd(dir)) fds.push_back(static_cast<int>(fd));
    }
    closedir(dir);
    return fds;
}

bool acceptedOnPort(int fd, uint16_t port) {
    sockaddr_storage local{};
    socklen_t len = sizeof local;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &len) != 0) return false;
    uint16_t localPort = 0;
    if (local.ss_family == AF_INET) localPort = ntohs(reinterpret_cast<const sockaddr_in&>(local).sin_port);
    else if (local.ss_family == AF_INET6) localPort = ntohs(reinterpret_cast<const sockaddr_in6&>(local).sin6_port);
    if (localPort != port) return false;
    int listening = 0;
    len = sizeof listening;
    // The listening socket has the same local port and must be left alone.
    if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &len) != 0 || listening != 0) return false;
    sockaddr_storage peer{};
    len = sizeof peer;
    // Fails for a socket without a connected peer.
    return getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &len) == 0;
}

}  // namespace

void shutDownAcceptedSockets(uint16_t port) {
    for (int fd : openDescriptors())
        if (acceptedOnPort(fd, port)) shutdown(fd, SHUT_RDWR);
}

}  // namespace gameserver
