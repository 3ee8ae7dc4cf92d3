#pragma once
// The few socket operations the host needs, behind one seam: POSIX sockets here, Winsock in socket_win.cpp.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace korval::platform {

class Socket {
 public:
  Socket() = default;
  explicit Socket(intptr_t fd) : fd_(fd) {}
  Socket(Socket&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
  Socket& operator=(Socket&& o) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  ~Socket();

  bool valide() const { return fd_ >= 0; }
  intptr_t fd() const { return fd_; }
  void fermer();

 private:
  static void fermerNatif(intptr_t fd);  // the one system call that differs (close, closesocket)
  intptr_t fd_ = -1;
};

struct ResultatSocket {
  Socket socket;
  std::string erreur;  // system error text when !socket.valide()
};

// TCP listening socket on address:port (port 0: the system chooses). Reuses the address for quick restarts.
ResultatSocket ecouterTcp(std::string_view adresseIpv4, std::uint16_t port, int attente = 128);

std::optional<std::uint16_t> portLocal(const Socket& s, std::string* erreur = nullptr);

bool nonBloquant(const Socket& s, std::string* erreur = nullptr);

enum class Acceptation { Connexion, Rien, Erreur };
struct ResultatAccept {
  Acceptation etat;
  Socket socket;
  std::string adresse;  // the peer's IPv4 address in dotted decimal (empty when unknown)
};
ResultatAccept accepter(const Socket& ecoute);

// Blocking with time-outs on each read and write; 0 disables.
bool delais(const Socket& s, int lectureMs, int ecritureMs);

// Bytes read (0 at end of stream), or -1 on error/time-out.
long lire(const Socket& s, char* tampon, std::size_t taille);
// After lire() answered -1 on a non-blocking socket: true when nothing had arrived yet (try again later).
bool rienEncoreALire();
bool ecrireTout(const Socket& s, std::string_view donnees);

// Waits until a connection may be accepted or timeoutMs elapses; true when ready.
bool attendreLisible(const Socket& s, int timeoutMs);

// Back to blocking mode (an accepted connection must not inherit the listener's non-blocking mode).
bool bloquant(const Socket& s);

// Writes every piece in order with as few system calls as possible; false on error or write time-out.
bool ecrireMorceaux(const Socket& s, std::span<const std::string_view> morceaux);

// Waits until any of the sockets is readable (data, end of stream or error) or timeoutMs elapses; sets pret for
// each one. Returns the number of ready sockets, 0 on time-out, -1 on error.
struct Surveillance {
  intptr_t fd = -1;
  bool pret = false;
};
int attendreLisibles(std::span<Surveillance> sockets, int timeoutMs);

std::string texteErreurSysteme(int code);
int derniereErreur();

}  // namespace korval::platform
