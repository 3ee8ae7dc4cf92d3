#include "platform/allocateur.hpp"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace korval::platform {

void limiterAllocateurAuxArenesPartagees() {
#ifdef __GLIBC__
  // The server's threads spend their time under one lock or on the network, not in malloc: two arenas cost them
  // nothing measurable, and hold a long event's memory flat.
  mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace korval::platform
