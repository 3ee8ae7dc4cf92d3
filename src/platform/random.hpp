#pragma once
// Cryptographic random bytes from the operating system (getrandom on Linux, BCryptGenRandom on Windows).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace korval::platform {

bool octetsAleatoires(std::span<std::uint8_t> sortie);

// n random bytes as 2n lower-case hex digits; empty when the system source fails.
std::string hexAleatoire(std::size_t n);

}  // namespace korval::platform
