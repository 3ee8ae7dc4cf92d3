#pragma once
// Throttle of online PIN guessing. An owner's account is guarded by six digits only, and anyone on the Wi-Fi may
// try: after 5 consecutive failures an account is locked for 60 s, the lock doubling at each further failure up to
// an hour, which keeps an account under a hundred guesses an hour. A success clears it.
#include <cstdint>
#include <optional>
#include <string>

#include "collab/wifi_runtime.hpp"

namespace korval::collab {

inline constexpr int kEchecsTolere = 5;
inline constexpr std::int64_t kBlocageInitialMs = 60'000;
inline constexpr std::int64_t kBlocageMaxMs = 3'600'000;

// Whole seconds left (rounded up) while the account is locked.
std::optional<std::int64_t> secondesDeBlocage(const Tentatives& t, std::int64_t maintenant);
void noterEchec(Tentatives& t, std::int64_t maintenant);
std::string messageBlocage(std::int64_t secondes);

}  // namespace korval::collab
