// Winsock variant of socket_posix.cpp, with the same contract. Two Windows habits are undone here so that the
// shared server code sees POSIX behaviour: an accepted socket inherits the listener's non-blocking mode (it is put
// back to blocking), and SO_REUSEADDR would let a second listener take a port already in use (the exclusive option
// is used instead, so a busy port fails to bind and the server moves to the next one).
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "platform/socket.hpp"
#include "platform/texte_win.hpp"

namespace korval::platform {

namespace {
SOCKET natif(const Socket& s) { return static_cast<SOCKET>(s.fd()); }

bool modeNonBloquant(SOCKET s, bool oui) {
  u_long v = oui ? 1 : 0;
  return ::ioctlsocket(s, FIONBIO, &v) == 0;
}

int attendre(std::vector<WSAPOLLFD>& p, int timeoutMs) {
  if (p.empty()) {  // WSAPoll refuses an empty set where poll() simply sleeps
    Sleep(static_cast<DWORD>(std::max(timeoutMs, 0)));
    return 0;
  }
  return ::WSAPoll(p.data(), static_cast<ULONG>(p.size()), timeoutMs);
}
}  // namespace

void Socket::fermerNatif(intptr_t fd) { ::closesocket(static_cast<SOCKET>(fd)); }

std::string texteErreurSysteme(int code) { return messageSysteme(static_cast<unsigned long>(code)); }
int derniereErreur() { return ::WSAGetLastError(); }
bool rienEncoreALire() {
  const int e = ::WSAGetLastError();
  return e == WSAEWOULDBLOCK || e == WSAEINTR;
}

ResultatSocket ecouterTcp(std::string_view adresseIpv4, std::uint16_t port, int attente) {
  demarrerWinsock();
  // Not inherited: an opened PDF viewer must not keep our listening port alive.
  const SOCKET fd = ::WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (fd == INVALID_SOCKET) return {Socket{}, texteErreurSysteme(derniereErreur())};
  Socket s(static_cast<intptr_t>(fd));
  BOOL un = TRUE;
  ::setsockopt(fd, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&un), sizeof un);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_port = htons(port);
  if (::InetPtonA(AF_INET, std::string(adresseIpv4).c_str(), &adresse.sin_addr) != 1)
    return {Socket{}, "adresse invalide"};
  if (::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(fd, attente) != 0)
    return {Socket{}, texteErreurSysteme(derniereErreur())};
  return {std::move(s), {}};
}

std::optional<std::uint16_t> portLocal(const Socket& s, std::string* erreur) {
  sockaddr_in adresse{};
  int longueur = sizeof adresse;
  if (::getsockname(natif(s), reinterpret_cast<sockaddr*>(&adresse), &longueur) != 0) {
    if (erreur) *erreur = texteErreurSysteme(derniereErreur());
    return std::nullopt;
  }
  return ntohs(adresse.sin_port);
}

bool nonBloquant(const Socket& s, std::string* erreur) {
  if (modeNonBloquant(natif(s), true)) return true;
  if (erreur) *erreur = texteErreurSysteme(derniereErreur());
  return false;
}

ResultatAccept accepter(const Socket& ecoute) {
  sockaddr_in pair{};
  int longueur = sizeof pair;
  const SOCKET fd = ::accept(natif(ecoute), reinterpret_cast<sockaddr*>(&pair), &longueur);
  if (fd != INVALID_SOCKET) {
    Socket s(static_cast<intptr_t>(fd));
    SetHandleInformation(reinterpret_cast<HANDLE>(fd), HANDLE_FLAG_INHERIT, 0);
    if (!modeNonBloquant(fd, false)) return {Acceptation::Erreur, Socket{}, {}};
    // The per-address connection cap of the server keys on this text: an empty one would put every client together.
    char texte[INET_ADDRSTRLEN] = {};
    const bool connue = pair.sin_family == AF_INET && ::InetNtopA(AF_INET, &pair.sin_addr, texte, sizeof texte);
    return {Acceptation::Connexion, std::move(s), connue ? texte : ""};
  }
  const int e = derniereErreur();
  if (e == WSAEWOULDBLOCK || e == WSAEINTR || e == WSAECONNRESET) return {Acceptation::Rien, Socket{}, {}};
  return {Acceptation::Erreur, Socket{}, {}};
}

bool delais(const Socket& s, int lectureMs, int ecritureMs) {
  const DWORD l = static_cast<DWORD>(std::max(lectureMs, 0));
  const DWORD e = static_cast<DWORD>(std::max(ecritureMs, 0));
  return ::setsockopt(natif(s), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&l), sizeof l) == 0 &&
         ::setsockopt(natif(s), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&e), sizeof e) == 0;
}

long lire(const Socket& s, char* tampon, std::size_t taille) {
  const int n = ::recv(natif(s), tampon, static_cast<int>(std::min<std::size_t>(taille, INT_MAX)), 0);
  return n == SOCKET_ERROR ? -1 : static_cast<long>(n);
}

bool ecrireTout(const Socket& s, std::string_view donnees) {
  std::size_t fait = 0;
  while (fait < donnees.size()) {
    const int n = ::send(natif(s), donnees.data() + fait,
                         static_cast<int>(std::min<std::size_t>(donnees.size() - fait, INT_MAX)), 0);
    if (n == SOCKET_ERROR) return false;
    fait += static_cast<std::size_t>(n);
  }
  return true;
}

bool attendreLisible(const Socket& s, int timeoutMs) {
  std::vector<WSAPOLLFD> p{{natif(s), POLLRDNORM, 0}};
  return attendre(p, timeoutMs) > 0;
}

bool bloquant(const Socket& s) { return modeNonBloquant(natif(s), false); }

bool ecrireMorceaux(const Socket& s, std::span<const std::string_view> morceaux) {
  std::vector<WSABUF> v;
  v.reserve(morceaux.size());
  for (auto m : morceaux)
    if (!m.empty()) v.push_back({static_cast<ULONG>(m.size()), const_cast<char*>(m.data())});
  std::size_t i = 0;
  while (i < v.size()) {
    DWORD envoye = 0;
    if (::WSASend(natif(s), v.data() + i, static_cast<DWORD>(v.size() - i), &envoye, 0, nullptr, nullptr) != 0)
      return false;
    std::size_t reste = envoye;
    while (i < v.size() && reste >= v[i].len) reste -= v[i++].len;
    if (i < v.size()) {
      v[i].buf += reste;
      v[i].len -= static_cast<ULONG>(reste);
    }
  }
  return true;
}

int attendreLisibles(std::span<Surveillance> sockets, int timeoutMs) {
  std::vector<WSAPOLLFD> p(sockets.size());
  for (std::size_t i = 0; i < sockets.size(); ++i) p[i] = {static_cast<SOCKET>(sockets[i].fd), POLLRDNORM, 0};
  const int n = attendre(p, timeoutMs);
  for (std::size_t i = 0; i < sockets.size(); ++i) sockets[i].pret = n > 0 && p[i].revents != 0;
  return n == SOCKET_ERROR ? -1 : n;
}

}  // namespace korval::platform
