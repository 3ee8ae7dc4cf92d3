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

}  // namespace korval::platform
