#include "collab/sessions.hpp"

#include "collab/json_outils.hpp"
#include "collab/texte.hpp"
#include "platform/random.hpp"

namespace korval::collab {

bool egalSecret(std::string_view a, std::string_view b, bool nonVides) {
  if (a.size() != b.size()) return false;
  volatile unsigned char difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i)
    difference =
        difference | static_cast<unsigned char>(static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]));
  return difference == 0 && (!nonVides || !a.empty());
}

std::string nouveauJeton() { return platform::hexAleatoire(32); }

bool sessionActive(const json& s, std::int64_t maintenant) {
  if (estVrai(s, "revoquee")) return false;
  const auto expire = entierNonNegatif(s, "expire_le_ms");
  const auto activite = entierNonNegatif(s, "derniere_activite_ms");
  if (!expire || !activite) return false;
  const auto m = static_cast<std::uint64_t>(maintenant < 0 ? 0 : maintenant);
  if (*expire <= m) return false;
  return *activite >= m || m - *activite <= static_cast<std::uint64_t>(kInactiviteMaxMs);
}

void elaguerSessions(EtatServeur& etat, std::int64_t maintenant) {
  const auto m = static_cast<std::uint64_t>(maintenant < 0 ? 0 : maintenant);
  std::erase_if(etat.sessions, [&](const json& s) {
    if (sessionActive(s, maintenant)) return false;
    const auto activite = entierNonNegatif(s, "derniere_activite_ms");
    return !activite || (*activite < m && m - *activite > static_cast<std::uint64_t>(kInactiviteMaxMs));
  });
}

json sessionsActives(const EtatServeur& etat, std::int64_t maintenant) {
  json r = json::array();
  for (const auto& s : etat.sessions)
    if (sessionActive(s, maintenant)) r.push_back(s);
  return r;
}

json vueCompte(const json& compte) {
  json v = compte;
  if (v.is_object()) {
    v.erase("sel_hex");
    v.erase("pin_hash_hex");
    v.erase("mot_de_passe_hash_hex");
  }
  return v;
}

std::optional<std::size_t> compteParId(const EtatServeur& etat, std::string_view id) {
  for (std::size_t i = 0; i < etat.comptes.size(); ++i) {
    const json* v = membre(etat.comptes[i], "id");
    if (v && v->is_string() && v->get_ref<const std::string&>() == id) return i;
  }
  return std::nullopt;
}

std::optional<std::size_t> compteParIdentifiant(const EtatServeur& etat, std::string_view identifiantMinuscule) {
  for (std::size_t i = 0; i < etat.comptes.size(); ++i) {
    const json* v = membre(etat.comptes[i], "identifiant");
    if (v && v->is_string() && minusculesUnicode(v->get_ref<const std::string&>()) == identifiantMinuscule) return i;
  }
  return std::nullopt;
}

VerificationSession verifierSession(EtatServeur& etat, std::string_view jeton, std::int64_t maintenant) {
  if (jeton.empty()) return {std::nullopt, "Jeton de session manquant."};
  json* session = nullptr;
  for (auto& s : etat.sessions)
    if (egalSecret(texteDe(s, "token"), jeton) && !session) session = &s;
  if (!session) return {std::nullopt, "Session inconnue ou expirée."};
  if (estVrai(*session, "revoquee")) return {std::nullopt, "Session révoquée par le Propriétaire."};
  const auto m = static_cast<std::uint64_t>(maintenant < 0 ? 0 : maintenant);
  if (entierNonNegatif(*session, "expire_le_ms").value_or(0) < m) {
    (*session)["revoquee"] = true;
    return {std::nullopt, "Session expirée (durée maximale de 24 heures atteinte)."};
  }
  const auto activite = entierNonNegatif(*session, "derniere_activite_ms");
  const std::uint64_t inactivite = !activite ? m : (*activite > m ? 0 : m - *activite);
  if (inactivite > static_cast<std::uint64_t>(kInactiviteMaxMs)) {
    (*session)["revoquee"] = true;
    return {std::nullopt, "Session expirée après 5 minutes d'inactivité."};
  }
  const auto compte = compteParId(etat, texteDe(*session, "compte_id"));
  if (!compte) return {std::nullopt, "Compte collaborateur introuvable."};
  if (!estVrai(etat.comptes[*compte], "actif")) {
    (*session)["revoquee"] = true;
    return {std::nullopt, "Ce compte a été révoqué par le Propriétaire."};
  }
  (*session)["derniere_activite_ms"] = maintenant;
  return {compte, {}};
}

}  // namespace korval::collab
