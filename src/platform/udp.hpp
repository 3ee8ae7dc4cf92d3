#pragma once
// Which local IPv4 address the system would use to reach a peer. A UDP "connect" only selects the outgoing
// route: no datagram is ever sent. POSIX here, Winsock in udp_win.cpp.
#include <optional>
#include <string>
#include <string_view>

namespace korval::platform {

// candidat: "a.b.c.d:port". The socket's local address after the connect, in dotted decimal; nullopt when the
// socket cannot be opened, bound or connected, or the candidate is not an IPv4 "address:port".
std::optional<std::string> adresseLocaleVers(std::string_view candidat);

}  // namespace korval::platform
