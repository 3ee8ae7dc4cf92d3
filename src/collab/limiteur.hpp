#pragma once
// Throttle of online guessing. An account is guarded by six digits and an invitation by a six-digit code, and anyone
// on the Wi-Fi may try. Failures are counted per client: for sign-in per client address and account, for code
// checks per client address. After 5 consecutive failures that client is held off for 60 s, the delay doubling at
// each further failure up to an hour, which keeps one client under a hundred guesses an hour; the real user on
// another device is never locked out by it. A success clears the client's sign-in count; 15 minutes without a
// failure forget it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "collab/contexte.hpp"

namespace korval::collab {

inline constexpr int kEchecsTolere = 5;
inline constexpr std::int64_t kBlocageInitialMs = 60'000;
inline constexpr std::int64_t kBlocageMaxMs = 3'600'000;
inline constexpr std::int64_t kOubliMs = 900'000;
inline constexpr std::size_t kClientsSuivis = 4096;  // beyond this, forgotten clients are swept out

using Tentes = std::map<std::string, Tentatives>;

// Whole seconds left (rounded up) while this client is held off.
std::optional<std::int64_t> secondesDeBlocage(const Tentes& tentes, const std::string& client, std::int64_t maintenant);
void noterEchec(Tentes& tentes, const std::string& client, std::int64_t maintenant);
void oublier(Tentes& tentes, const std::string& client);
std::string messageBlocage(std::int64_t secondes);

// Key of a sign-in client: its address and the lower-cased identifier it tries.
std::string clientConnexion(const std::string& adresse, const std::string& identifiant);

}  // namespace korval::collab
