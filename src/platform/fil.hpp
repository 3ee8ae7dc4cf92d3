#pragma once
// A thread with a stack of a chosen size: the default differs between systems (8 MiB on Linux, 1 MiB on Windows),
// and the work run on it needs the same room on both.
#include <cstddef>
#include <functional>

namespace korval::platform {

// Runs `travail` on a new thread whose stack holds `octetsPile` bytes, and waits until it is done. False when the
// system refuses such a thread (then `travail` did not run). `travail` must not throw.
bool executerAvecPile(std::size_t octetsPile, const std::function<void()>& travail);

}  // namespace korval::platform
