#include <sys/random.h>

#include <cerrno>

#include "platform/random.hpp"

namespace korval::platform {

bool octetsAleatoires(std::span<std::uint8_t> sortie) {
  std::size_t fait = 0;
  while (fait < sortie.size()) {
    const ssize_t n = getrandom(sortie.data() + fait, sortie.size() - fait, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    fait += static_cast<std::size_t>(n);
  }
  return true;
}

std::string hexAleatoire(std::size_t n) {
  std::string octets(n, '\0');
  if (!octetsAleatoires({reinterpret_cast<std::uint8_t*>(octets.data()), n})) return {};
  static constexpr char chiffres[] = "0123456789abcdef";
  std::string r;
  r.reserve(2 * n);
  for (unsigned char c : octets) {
    r += chiffres[c >> 4];
    r += chiffres[c & 15];
  }
  return r;
}

}  // namespace korval::platform
