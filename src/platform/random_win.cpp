#include <windows.h>
// after windows.h, whose types it uses
#include <bcrypt.h>

#include <algorithm>
#include <climits>

#include "platform/random.hpp"

namespace korval::platform {

bool octetsAleatoires(std::span<std::uint8_t> sortie) {
  std::size_t fait = 0;
  while (fait < sortie.size()) {
    const ULONG n = static_cast<ULONG>(std::min<std::size_t>(sortie.size() - fait, ULONG_MAX));
    if (BCryptGenRandom(nullptr, sortie.data() + fait, n, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return false;
    fait += n;
  }
  return true;
}

}  // namespace korval::platform
