/*
 * Checks collaborator session tokens against the server state and keeps the session list from
 * growing without end. verifierSession finds the session by comparing tokens byte by byte. It
 * revokes the session once it is past its maximum lifetime, idle beyond kInactiviteMaxMs, or its
 * account is no longer active. It refreshes the last activity only when every check passes.
 * elaguerSessions later drops sessions that are no longer active, but only after they have been
 * silent longer than the idle limit.
 */
#include "collab/sessions.hpp"

#include "collab/json_outils.hpp"
#include "collab/texte.hpp"
#include "platform/random.hpp"

namespace korval::collab {

bool egalSecret(std::string_view a, std::string_view b, bool nonVides) {
  if (a.size() != b.size()) return false;
  // Every byte difference is OR-ed into a volatile accumulator, so the loop always runs the full
  // length instead of stopping at the first mismatch.
  volatile unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    difference =
        difference | static_cast<unsigned char>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
  return difference == 0 && (!nonVides || !a.empty());
}

std::string nouveauJeton() { return platform::hexAleatoire(32); }

namespace {
// Negative clock readings count as 0, so the unsigned comparisons below always receive a
// non-negative time.
std::uint64_t positif(std::int64_t maintenant) { return static_cast<std::uint64_t>(maintenant < 0 ? 0 : maintenant); }
}  // namespace

bool sessionActive(const Session& s, std::int64_t maintenant) {
  if (s.revoquee) return false;
  const auto m = positif(maintenant);
  if (s.expire_le_ms <= m) return false;
  // A last activity later than now counts as active. Otherwise the idle gap may reach 300,000 ms:
  // with m = 1,000,000 and activity at 700,000 the gap is 300,000, still active.
  return s.derniere_activite_ms >= m || m - s.derniere_activite_ms <= static_cast<std::uint64_t>(kInactiviteMaxMs);
}

void elaguerSessions(EtatServeur& etat, std::int64_t maintenant) {
  const auto m = positif(maintenant);
  std::erase_if(etat.sessions, [&](const Session& s) {
    if (sessionActive(s, maintenant)) return false;
    const auto activite = s.derniere_activite_ms;
    // An inactive session silent for only 200,000 ms stays in the list and keeps answering with
    // its reason.
    return activite < m && m - activite > static_cast<std::uint64_t>(kInactiviteMaxMs);
  });
}

json sessionsActives(const EtatServeur& etat, std::int64_t maintenant) {
  json r = json::array();
  for (const auto& s : etat.sessions)
    if (sessionActive(s, maintenant)) r.push_back(ecrireSession(s));
  return r;
}

std::optional<std::size_t> compteParId(const EtatServeur& etat, std::string_view id) {
  for (std::size_t i = 0; i < etat.comptes.size(); ++i)
    if (etat.comptes[i].id == id) return i;
  return std::nullopt;
}

std::optional<std::size_t> compteParIdentifiant(const EtatServeur& etat, std::string_view identifiantMinuscule) {
  for (std::size_t i = 0; i < etat.comptes.size(); ++i) {
    const auto& identifiant = etat.comptes[i].identifiant;
    if (identifiant && minusculesUnicode(*identifiant) == identifiantMinuscule) return i;
  }
  return std::nullopt;
}

VerificationSession verifierSession(EtatServeur& etat, std::string_view jeton, std::int64_t maintenant) {
  if (jeton.empty()) return {std::nullopt, "Jeton de session manquant."};
  Session* session = nullptr;
  for (auto& s : etat.sessions)
    if (egalSecret(s.token, jeton) && !session) session = &s;
  if (!session) return {std::nullopt, "Session inconnue ou expirée."};
  if (session->revoquee) return {std::nullopt, "Session révoquée par le Propriétaire."};
  const auto m = positif(maintenant);
  if (session->expire_le_ms < m) {
    session->revoquee = true;
    return {std::nullopt, "Session expirée (durée maximale de 24 heures atteinte)."};
  }
  const auto activite = session->derniere_activite_ms;
  // An activity time later than now counts as zero idle time.
  const std::uint64_t inactivite = activite > m ? 0 : m - activite;
  if (inactivite > static_cast<std::uint64_t>(kInactiviteMaxMs)) {
    session->revoquee = true;
    return {std::nullopt, "Session expirée après 5 minutes d'inactivité."};
  }
  const auto compte = compteParId(etat, session->compte_id);
  if (!compte) return {std::nullopt, "Compte collaborateur introuvable."};
  if (!etat.comptes[*compte].estActif()) {
    session->revoquee = true;
    return {std::nullopt, "Ce compte a été révoqué par le Propriétaire."};
  }
  // Only this success path moves the activity time forward, which restarts the idle window.
  session->derniere_activite_ms = m;
  return {compte, {}};
}

}  // namespace korval::collab
