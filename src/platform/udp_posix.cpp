#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <charconv>

#include "platform/udp.hpp"

namespace korval::platform {

namespace {
std::optional<sockaddr_in> lireCandidat(std::string_view candidat) {
  const auto dp = candidat.rfind(':');
  if (dp == std::string_view::npos) return std::nullopt;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  unsigned port = 0;
  const auto p = candidat.substr(dp + 1);
  auto [fin, ec] = std::from_chars(p.data(), p.data() + p.size(), port);
  if (ec != std::errc{} || fin != p.data() + p.size() || port > 65535) return std::nullopt;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  if (::inet_pton(AF_INET, std::string(candidat.substr(0, dp)).c_str(), &a.sin_addr) != 1) return std::nullopt;
  return a;
}
}  // namespace

std::optional<std::string> adresseLocaleVers(std::string_view candidat) {
  const auto cible = lireCandidat(candidat);
  if (!cible) return std::nullopt;
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> r;
  sockaddr_in locale{};
  locale.sin_family = AF_INET;
  locale.sin_addr.s_addr = htonl(INADDR_ANY);
  socklen_t longueur = sizeof locale;
  char texte[INET_ADDRSTRLEN] = {};
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&locale), sizeof locale) == 0 &&
      ::connect(fd, reinterpret_cast<const sockaddr*>(&*cible), sizeof *cible) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&locale), &longueur) == 0 && locale.sin_family == AF_INET &&
      ::inet_ntop(AF_INET, &locale.sin_addr, texte, sizeof texte) != nullptr)
    r = texte;
  ::close(fd);
  return r;
}

}  // namespace korval::platform
