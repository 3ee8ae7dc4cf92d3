// Winsock variant of udp_posix.cpp.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <charconv>

#include "platform/texte_win.hpp"
#include "platform/udp.hpp"

namespace korval::platform {

std::optional<std::string> adresseLocaleVers(std::string_view candidat) {
  const auto dp = candidat.rfind(':');
  if (dp == std::string_view::npos) return std::nullopt;
  sockaddr_in cible{};
  cible.sin_family = AF_INET;
  unsigned port = 0;
  const auto p = candidat.substr(dp + 1);
  auto [fin, ec] = std::from_chars(p.data(), p.data() + p.size(), port);
  if (ec != std::errc{} || fin != p.data() + p.size() || port > 65535) return std::nullopt;
  cible.sin_port = htons(static_cast<u_short>(port));
  if (InetPtonA(AF_INET, std::string(candidat.substr(0, dp)).c_str(), &cible.sin_addr) != 1) return std::nullopt;
  demarrerWinsock();
  SOCKET s = ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return std::nullopt;
  std::optional<std::string> r;
  sockaddr_in locale{};
  locale.sin_family = AF_INET;
  int longueur = sizeof locale;
  char texte[INET_ADDRSTRLEN] = {};
  if (::bind(s, reinterpret_cast<const sockaddr*>(&locale), sizeof locale) == 0 &&
      ::connect(s, reinterpret_cast<const sockaddr*>(&cible), sizeof cible) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&locale), &longueur) == 0 && locale.sin_family == AF_INET &&
      InetNtopA(AF_INET, &locale.sin_addr, texte, sizeof texte) != nullptr)
    r = texte;
  ::closesocket(s);
  return r;
}

}  // namespace korval::platform
