#pragma once
// How many files and sockets the process may hold open at once. Every connection the servers keep costs one, and
// so does every file the host opens: a server that admits more connections than the process may hold leaves the
// host unable to open its own files or answer its own window.
#include <cstddef>

namespace korval::platform {

// Raises the process's soft limit to its hard limit (once, at start) and returns the limit in force afterwards.
std::size_t leverLimiteDescripteurs();

// The limit in force now. Windows has no such per-process limit on sockets: a fixed budget stands for it there.
std::size_t limiteDescripteurs();

}  // namespace korval::platform
