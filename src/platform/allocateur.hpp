#pragma once
// The C library's allocator, set for a server that serves each request on a thread of its own.

namespace korval::platform {

// At most two heap arenas for the whole process. Left to itself, glibc gives each new thread an arena of its own up
// to eight per core, and each arena keeps what it once held after it is freed: with a new thread per request, the
// resident memory then keeps rising with the requests served (the copy of the tables, hundreds of KiB, is built on a
// different arena each time) while the live heap stays the same. No effect where the C library is not glibc.
void limiterAllocateurAuxArenesPartagees();

}  // namespace korval::platform
