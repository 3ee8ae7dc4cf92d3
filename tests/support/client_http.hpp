#pragma once
// A bare loopback HTTP client for tests: sends the exact bytes given and reads until the server closes.
#ifdef _WIN32
#include <winsock2.h>

#include "platform/texte_win.hpp"
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace korval::test {

#ifdef _WIN32
using DescripteurClient = SOCKET;
using EntierClient = long long;  // a SOCKET, or -1
inline void fermerClient(SOCKET fd) { ::closesocket(fd); }
inline constexpr int kSansSigpipe = 0;
#else
using DescripteurClient = int;
using EntierClient = int;
inline void fermerClient(int fd) { ::close(fd); }
inline constexpr int kSansSigpipe = MSG_NOSIGNAL;
#endif

struct ReponseClient {
  int statut = 0;
  std::map<std::string, std::string> entetes;  // lower-case names
  std::string corps;
  std::string brut;
};

inline EntierClient connecter(std::uint16_t port) {
#ifdef _WIN32
  platform::demarrerWinsock();
#endif
  const DescripteurClient fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    fermerClient(fd);
    return -1;
  }
#ifdef _WIN32
  const DWORD t = 15000;
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&t), sizeof t);
#else
  timeval t{15, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
#endif
  return static_cast<EntierClient>(fd);
}

inline ReponseClient analyser(std::string brut) {
  ReponseClient r;
  r.brut = brut;
  const auto fin = brut.find("\r\n\r\n");
  if (fin == std::string::npos) return r;
  std::string_view tete(brut.data(), fin);
  if (tete.size() > 12) r.statut = std::stoi(std::string(tete.substr(9, 3)));
  std::size_t pos = tete.find("\r\n");
  while (pos != std::string_view::npos && pos < tete.size()) {
    const auto suivant = tete.find("\r\n", pos + 2);
    std::string_view ligne =
        tete.substr(pos + 2, suivant == std::string_view::npos ? std::string_view::npos : suivant - pos - 2);
    const auto dp = ligne.find(':');
    if (dp != std::string_view::npos) {
      std::string nom(ligne.substr(0, dp));
      for (auto& c : nom) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::string_view v = ligne.substr(dp + 1);
      while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
      r.entetes[nom] = std::string(v);
    }
    pos = suivant;
  }
  r.corps = brut.substr(fin + 4);
  return r;
}

inline ReponseClient envoyer(std::uint16_t port, std::string_view octets) {
  const EntierClient c = connecter(port);
  if (c < 0) return {};
  const auto fd = static_cast<DescripteurClient>(c);
  std::size_t fait = 0;
  while (fait < octets.size()) {
    const auto n = ::send(fd, octets.data() + fait, static_cast<int>(octets.size() - fait), kSansSigpipe);
    if (n <= 0) break;
    fait += static_cast<std::size_t>(n);
  }
  std::string brut;
  char tampon[16384];
  for (;;) {
    const auto n = ::recv(fd, tampon, sizeof tampon, 0);
    if (n <= 0) break;
    brut.append(tampon, static_cast<std::size_t>(n));
  }
  fermerClient(fd);
  return analyser(std::move(brut));
}

}  // namespace korval::test
