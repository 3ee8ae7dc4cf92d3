#pragma once
// What the parser targets share: a failed property stops the run like a crash, so libFuzzer keeps the input, and
// one input may carry several bodies in a row (a NUL byte separates them: JSON text never holds a raw one), so that
// a later body meets the state the earlier ones left.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace korval::fuzz {

inline void exiger(bool condition, const char* quoi) {
  if (condition) return;
  std::fprintf(stderr, "Propriété violée : %s\n", quoi);
  std::abort();
}

inline std::vector<std::string_view> morceaux(std::string_view octets, std::size_t maximum) {
  std::vector<std::string_view> r;
  while (r.size() + 1 < maximum) {
    const auto nul = octets.find('\0');
    if (nul == std::string_view::npos) break;
    r.push_back(octets.substr(0, nul));
    octets.remove_prefix(nul + 1);
  }
  r.push_back(octets);
  return r;
}

}  // namespace korval::fuzz
