#pragma once
// Collaborator sessions: the token, the active-session rule, the check that guards the snapshot and the mutations,
// and the comparison of secrets that leaks nothing through its timing.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collab/contexte.hpp"

namespace korval::collab {

inline constexpr std::int64_t kDureeSessionMs = 86'400'000;
inline constexpr std::int64_t kInactiviteMaxMs = 300'000;

// Same length and same bytes, every byte compared; with nonVides, two empty texts do not match.
bool egalSecret(std::string_view a, std::string_view b, bool nonVides = true);

// 64 lower-case hex digits from the system's cryptographic random source; empty when that source fails.
std::string nouveauJeton();

bool sessionActive(const Session& session, std::int64_t maintenant);

// Sessions that can never be used again (revoked, past 24 hours or idle) leave the list once they have been
// silent for more than 5 minutes, so that the device still gets the precise reason at its next requests. Every
// sign-in and every check walks the list: without this it would only grow.
void elaguerSessions(EtatServeur& etat, std::int64_t maintenant);

// Sessions one account may hold; a further sign-in closes its least recently used one.
inline constexpr std::size_t kSessionsParCompte = 20;
// As the owner lists them (the pull and the server's status).
nlohmann::json sessionsActives(const EtatServeur& etat, std::int64_t maintenant);

// First account whose id is the given text.
std::optional<std::size_t> compteParId(const EtatServeur& etat, std::string_view id);
// First account whose lower-cased identifier equals the (already lower-cased) identifier.
std::optional<std::size_t> compteParIdentifiant(const EtatServeur& etat, std::string_view identifiantMinuscule);

struct VerificationSession {
  std::optional<std::size_t> compte;  // index in etat.comptes on success
  std::string message;                // on failure, answered with 401
};
VerificationSession verifierSession(EtatServeur& etat, std::string_view jeton, std::int64_t maintenant);

}  // namespace korval::collab
