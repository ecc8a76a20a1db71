// Ends the connections a server accepted on a port, so that none outlives the server's stop.
#pragma once
#include <cstdint>

namespace gameserver {

// Shuts down, both ways, every connected socket of this process whose local port is port.
// The HTTP library keeps its accepted sockets to itself: idle keep-alive connections would hold
// its stop for seconds, and an answer held back by a fault would still go out after the stop.
void shutDownAcceptedSockets(uint16_t port);

}  // namespace gameserver
