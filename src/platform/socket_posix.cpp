#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/socket.hpp"

namespace korval::platform {

void Socket::fermerNatif(intptr_t fd) { ::close(static_cast<int>(fd)); }

std::string texteErreurSysteme(int code) { return std::strerror(code); }
int derniereErreur() { return errno; }
bool rienEncoreALire() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

ResultatSocket ecouterTcp(std::string_view adresseIpv4, std::uint16_t port, int attente) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return {Socket{}, texteErreurSysteme(errno)};
  Socket s(fd);
  int un = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  if (::inet_pton(AF_INET, std::string(adresseIpv4).c_str(), &adresse.sin_addr) != 1)
    return {Socket{}, "adresse invalide"};
  if (::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(fd, attente) != 0)
    return {Socket{}, texteErreurSysteme(errno)};
  return {std::move(s), {}};
}

std::optional<std::uint16_t> portLocal(const Socket& s, std::string* erreur) {
  sockaddr_in adresse{};
  socklen_t longueur = sizeof adresse;
  if (::getsockname(static_cast<int>(s.fd()), reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0) {
    if (erreur) *erreur = texteErreurSysteme(errno);
    return std::nullopt;
  }
  return ntohs(adresse.sin_port);
}

bool nonBloquant(const Socket& s, std::string* erreur) {
  const int fd = static_cast<int>(s.fd());
  const int drapeaux = ::fcntl(fd, F_GETFL, 0);
  if (drapeaux < 0 || ::fcntl(fd, F_SETFL, drapeaux | O_NONBLOCK) != 0) {
    if (erreur) *erreur = texteErreurSysteme(errno);
    return false;
  }
  return true;
}

ResultatAccept accepter(const Socket& ecoute) {
  sockaddr_in pair{};
  socklen_t longueur = sizeof pair;
  const int fd = ::accept4(static_cast<int>(ecoute.fd()), reinterpret_cast<sockaddr*>(&pair), &longueur, SOCK_CLOEXEC);
  if (fd >= 0) {
    char texte[INET_ADDRSTRLEN] = {};
    const bool connue = pair.sin_family == AF_INET && ::inet_ntop(AF_INET, &pair.sin_addr, texte, sizeof texte);
    return {Acceptation::Connexion, Socket(fd), connue ? texte : ""};
  }
  if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return {Acceptation::Rien, Socket{}, {}};
  return {Acceptation::Erreur, Socket{}, {}};
}

bool delais(const Socket& s, int lectureMs, int ecritureMs) {
  const int fd = static_cast<int>(s.fd());
  timeval l{lectureMs / 1000, (lectureMs % 1000) * 1000};
  timeval e{ecritureMs / 1000, (ecritureMs % 1000) * 1000};
  return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &l, sizeof l) == 0 &&
         ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &e, sizeof e) == 0;
}

long lire(const Socket& s, char* tampon, std::size_t taille) {
  for (;;) {
    const ssize_t n = ::recv(static_cast<int>(s.fd()), tampon, taille, 0);
    if (n < 0 && errno == EINTR) continue;
    return static_cast<long>(n);
  }
}

bool ecrireTout(const Socket& s, std::string_view donnees) {
  std::size_t fait = 0;
  while (fait < donnees.size()) {
    const ssize_t n = ::send(static_cast<int>(s.fd()), donnees.data() + fait, donnees.size() - fait, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    fait += static_cast<std::size_t>(n);
  }
  return true;
}

bool attendreLisible(const Socket& s, int timeoutMs) {
  pollfd p{static_cast<int>(s.fd()), POLLIN, 0};
  return ::poll(&p, 1, timeoutMs) > 0;
}

bool bloquant(const Socket& s) {
  const int fd = static_cast<int>(s.fd());
  const int drapeaux = ::fcntl(fd, F_GETFL, 0);
  return drapeaux >= 0 && ::fcntl(fd, F_SETFL, drapeaux & ~O_NONBLOCK) == 0;
}

bool ecrireMorceaux(const Socket& s, std::span<const std::string_view> morceaux) {
  std::vector<iovec> v;
  v.reserve(morceaux.size());
  for (auto m : morceaux)
    if (!m.empty()) v.push_back({const_cast<char*>(m.data()), m.size()});
  std::size_t i = 0;
  while (i < v.size()) {
    msghdr msg{};
    msg.msg_iov = v.data() + i;
    msg.msg_iovlen = std::min<std::size_t>(v.size() - i, IOV_MAX);
    const ssize_t n = ::sendmsg(static_cast<int>(s.fd()), &msg, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    auto reste = static_cast<std::size_t>(n);
    while (i < v.size() && reste >= v[i].iov_len) reste -= v[i++].iov_len;
    if (i < v.size()) {
      v[i].iov_base = static_cast<char*>(v[i].iov_base) + reste;
      v[i].iov_len -= reste;
    }
  }
  return true;
}

int attendreLisibles(std::span<Surveillance> sockets, int timeoutMs) {
  std::vector<pollfd> p(sockets.size());
  for (std::size_t i = 0; i < sockets.size(); ++i) p[i] = {static_cast<int>(sockets[i].fd), POLLIN, 0};
  const int n = ::poll(p.data(), p.size(), timeoutMs);
  for (std::size_t i = 0; i < sockets.size(); ++i) sockets[i].pret = n > 0 && p[i].revents != 0;
  return n;
}

}  // namespace korval::platform
