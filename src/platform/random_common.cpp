#include "platform/random.hpp"

namespace korval::platform {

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
