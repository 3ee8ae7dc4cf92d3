#pragma once
// A bare loopback HTTP client for tests: sends the exact bytes given and reads until the server closes.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace korval::test {

struct ReponseClient {
  int statut = 0;
  std::map<std::string, std::string> entetes;  // lower-case names
  std::string corps;
  std::string brut;
};

inline int connecter(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  timeval t{15, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
  return fd;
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
    std::string_view ligne = tete.substr(pos + 2, suivant == std::string_view::npos ? std::string_view::npos : suivant - pos - 2);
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
  const int fd = connecter(port);
  if (fd < 0) return {};
  std::size_t fait = 0;
  while (fait < octets.size()) {
    const ssize_t n = ::send(fd, octets.data() + fait, octets.size() - fait, MSG_NOSIGNAL);
    if (n <= 0) break;
    fait += static_cast<std::size_t>(n);
  }
  std::string brut;
  char tampon[16384];
  ssize_t n;
  while ((n = ::recv(fd, tampon, sizeof tampon, 0)) > 0) brut.append(tampon, static_cast<std::size_t>(n));
  ::close(fd);
  return analyser(std::move(brut));
}

}  // namespace korval::test
