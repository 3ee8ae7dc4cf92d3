#include <sys/resource.h>

#include <limits>

#include "platform/descripteurs.hpp"

namespace korval::platform {

namespace {
// An unlimited hard limit cannot be the soft one: the kernel then holds the soft limit to its own ceiling instead.
constexpr rlim_t kPlafondSansLimite = 65'536;

std::size_t enTaille(rlim_t v) {
  if (v == RLIM_INFINITY || v > std::numeric_limits<std::size_t>::max()) return std::numeric_limits<std::size_t>::max();
  return static_cast<std::size_t>(v);
}
}  // namespace

std::size_t leverLimiteDescripteurs() {
  rlimit r{};
  if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return 1024;
  const rlim_t voulu = r.rlim_max == RLIM_INFINITY ? kPlafondSansLimite : r.rlim_max;
  if (r.rlim_cur != RLIM_INFINITY && r.rlim_cur < voulu) {
    rlimit leve = r;
    leve.rlim_cur = voulu;
    if (::setrlimit(RLIMIT_NOFILE, &leve) == 0) r = leve;
  }
  return enTaille(r.rlim_cur);
}

std::size_t limiteDescripteurs() {
  rlimit r{};
  if (::getrlimit(RLIMIT_NOFILE, &r) != 0) return 1024;
  return enTaille(r.rlim_cur);
}

}  // namespace korval::platform
