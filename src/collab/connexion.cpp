#include "collab/connexion.hpp"

#include <algorithm>
#include <vector>

#include "collab/champs_en_attente.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/json_outils.hpp"
#include "collab/limiteur.hpp"
#include "collab/sel_fictif.hpp"
#include "collab/sessions.hpp"
#include "collab/texte.hpp"
#include "platform/random.hpp"

namespace korval::collab {

namespace {
std::string nouveauSecretSel() { return platform::hexAleatoire(kOctetsSecretSel); }

// The role a collaborator signs in with when the owner's list names none.
std::string roleDe(const Compte& compte) { return compte.role.value_or("operateur"); }

// Makes room for one more session of this account by closing its least recently used ones.
void limiterSessions(EtatServeur& etat, const std::string& compteId) {
  std::vector<std::size_t> siennes;
  for (std::size_t i = 0; i < etat.sessions.size(); ++i)
    if (etat.sessions[i].compte_id == compteId) siennes.push_back(i);
  if (siennes.size() < kSessionsParCompte) return;
  auto activite = [&](std::size_t i) { return etat.sessions[i].derniere_activite_ms; };
  std::stable_sort(siennes.begin(), siennes.end(),
                   [&](std::size_t a, std::size_t b) { return activite(a) < activite(b); });
  std::vector<bool> retirer(etat.sessions.size(), false);
  for (std::size_t k = 0; k + kSessionsParCompte <= siennes.size(); ++k) retirer[siennes[k]] = true;
  std::size_t i = 0;
  std::vector<Session> gardees;
  gardees.reserve(etat.sessions.size());
  for (auto& s : etat.sessions)
    if (!retirer[i++]) gardees.push_back(std::move(s));
  etat.sessions = std::move(gardees);
}
}  // namespace

std::string valeurRequete(std::string_view requete, std::string_view cle) {
  while (true) {
    const auto et = requete.find('&');
    const auto morceau = requete.substr(0, et);
    if (const auto egal = morceau.find('='); egal != std::string_view::npos && morceau.substr(0, egal) == cle)
      return decoderPourcent(morceau.substr(egal + 1));
    if (et == std::string_view::npos) return {};
    requete.remove_prefix(et + 1);
  }
}

Reponse demanderSel(EtatServeur& etat, const Demande& requete, const Environnement& env) {
  const std::int64_t maintenant = env.maintenantMs();
  Fenetre& demandes = etat.limiteurs.sel.toucher(requete.adresse);
  if (auto ms = attenteQuota(demandes, kQuotaSel, maintenant)) return refus(429, messageQuotaSel(*ms));
  noterEvenement(demandes, kQuotaSel, maintenant);
  // Same members and same form whether the account exists, is revoked or waits for its first access: the first
  // access shows at sign-in, once the initial secrets have been given.
  const std::string identifiant = minusculesUnicode(rogner(valeurRequete(requete.requete, "identifiant")));
  const auto i = compteParIdentifiant(etat, identifiant);
  if (!i) {
    if (etat.secretSel.empty()) etat.secretSel = nouveauSecretSel();
    return reponseJson(200, {{"ok", true},
                             {"sel_hex", selFictif(etat.secretSel, identifiant)},
                             {"a_mot_de_passe", true},
                             {"premier_acces", false}});
  }
  const Compte& compte = etat.comptes[*i];
  return reponseJson(200, {{"ok", true},
                           {"sel_hex", compte.sel_hex.value_or("")},
                           {"a_mot_de_passe", compte.aMotDePasse()},
                           {"premier_acces", false}});
}

Reponse verifierCode(EtatServeur& etat, const Demande& requete, const Environnement& env) {
  const json& corps = requete.corps;
  const std::string code(rogner(texteDe(corps, "code")));
  const std::int64_t maintenant = env.maintenantMs();
  if (auto s = secondesDeBlocage(etat.limiteurs.code, requete.adresse, maintenant))
    return refus(400, messageBlocage(*s));
  Invitation* invitation = nullptr;
  for (auto& inv : etat.invitations)
    if (inv.code == code) {
      invitation = &inv;
      break;
    }
  if (!invitation) {
    // Only a code that names nothing counts: a guesser meets nothing else. A hit does not clear the count, or one
    // invitation of one's own would reset it at will.
    noterEchec(etat.limiteurs.code, requete.adresse, maintenant);
    return refus(404, "Code d'invitation introuvable sur l'appareil maître.");
  }
  if (invitation->statut == "consommee") return refus(400, "Cette invitation a déjà été utilisée.");
  const auto expire = invitation->expire_le_ms;
  if (expire && *expire > 0 && *expire < static_cast<std::uint64_t>(maintenant < 0 ? 0 : maintenant)) {
    invitation->statut = "expiree";
    return refus(400, "Cette invitation de 15 minutes a expiré. Demandez-en une nouvelle au propriétaire.");
  }
  const std::string& collaborateur = invitation->collaborateur_id;
  const std::string identifiant = minusculesUnicode(invitation->identifiant);
  const Compte* compte = nullptr;
  for (const auto& c : etat.comptes) {
    const bool parId = !collaborateur.empty() && c.id == collaborateur;
    const bool parIdentifiant = !identifiant.empty() && minusculesUnicode(c.identifiant.value_or("")) == identifiant;
    if (parId || parIdentifiant) {
      compte = &c;
      break;
    }
  }
  if (!compte) return refus(404, "Compte collaborateur associé introuvable.");
  if (!compte->estActif()) return refus(403, "Ce compte collaborateur a été révoqué.");
  invitation->statut = "reservee";
  return reponseJson(200, {{"ok", true},
                           {"identifiant", compte->identifiant.value_or("")},
                           {"nom_complet", compte->nom_complet.value_or("")},
                           {"role", roleDe(*compte)},
                           {"premier_acces", compte->enPremierAcces()},
                           {"a_mot_de_passe", compte->aMotDePasse()},
                           {"sel_hex", compte->sel_hex.value_or("")}});
}

Reponse ouvrirSession(EtatServeur& etat, const Demande& requete, const Environnement& env) {
  const json& corps = requete.corps;
  const std::string identifiant = minusculesUnicode(rogner(texteDe(corps, "identifiant")));
  const std::string codeInvite(rogner(texteDe(corps, "code_invite")));
  const std::string nouveauSel = texteDe(corps, "nouveau_sel_hex");
  const std::string nouveauPin = texteDe(corps, "nouveau_pin_hash_hex");
  const std::string nouveauMdp = texteDe(corps, "nouveau_mdp_hash_hex");
  const json* label = membre(corps, "device_label");
  const std::string appareil = label && label->is_string()
                                   ? premiersCaracteres(label->get_ref<const std::string&>(), 80)
                                   : "Appareil collaborateur";

  const std::int64_t maintenant = env.maintenantMs();
  const std::string client = clientConnexion(requete.adresse, identifiant);
  if (auto s = secondesDeBlocage(etat.limiteurs.connexion, client, maintenant)) return refus(401, messageBlocage(*s));
  const auto i = compteParIdentifiant(etat, identifiant);
  if (auto ms = attenteBudget(etat.limiteurs.comptes, identifiant, i.has_value(), maintenant))
    return refus(429, messageBudgetCompte(*ms));
  // One answer for every wrong factor, and for a name that matches no account: a guesser learns nothing from the
  // failure but the failure itself, so the PIN cannot be found apart from the password.
  // Both factors are compared whatever the first gives, so that the time taken does not tell them apart either.
  static const Compte kAucunCompte{};
  const Compte& candidat = i ? etat.comptes[*i] : kAucunCompte;
  const bool pinJuste = egalSecret(texteDe(corps, "pin_hash_hex"), candidat.pin_hash_hex.value_or(""));
  const bool mdpJuste =
      egalSecret(texteDe(corps, "mot_de_passe_hash_hex"), candidat.mot_de_passe_hash_hex.value_or(""));
  const bool reconnu = i && pinJuste && (mdpJuste || !candidat.aMotDePasse());
  if (!reconnu) {
    noterEchec(etat.limiteurs.connexion, client, maintenant);
    noterEchecCompte(etat.limiteurs.comptes, identifiant, i.has_value(), maintenant);
    return refus(401, std::string(kEchecConnexion));
  }
  Compte& compte = etat.comptes[*i];
  // Said only to whoever holds the account's secrets.
  if (!compte.estActif()) return refus(403, "Ce compte collaborateur a été révoqué par le Propriétaire.");
  const bool premierAcces = compte.enPremierAcces();
  if (premierAcces && (nouveauSel.empty() || nouveauPin.empty() || nouveauMdp.empty())) {
    // The salt lookup does not tell a first access: the sign-in form learns it here, from the right secrets.
    return reponseJson(400, {{"ok", false},
                             {"erreur",
                              "Premier accès : vous devez définir votre nouveau mot de passe personnel (6+ "
                              "caractères) et votre nouveau PIN à 6 chiffres."},
                             {"premier_acces", true}});
  }
  // Drawn before anything changes, so that a failing random source leaves the state as it was.
  const std::string jeton = nouveauJeton();
  if (jeton.size() != 64) return refus(500, "Générateur aléatoire du système indisponible.");

  oublier(etat.limiteurs.connexion, client);
  if (premierAcces) {
    compte.sel_hex = nouveauSel;
    compte.pin_hash_hex = nouveauPin;
    compte.mot_de_passe_hash_hex = nouveauMdp;
    compte.premier_acces = false;
    noterPremierAcces(etat.comptes_en_attente, compte);
  }
  if (!codeInvite.empty())
    for (auto& inv : etat.invitations)
      if (inv.code == codeInvite) {
        inv.statut = "consommee";
        noterCodeConsomme(etat.invitations_en_attente, inv);
      }
  elaguerSessions(etat, maintenant);
  const std::string compteId = compte.id.value_or("");
  limiterSessions(etat, compteId);
  const auto m = static_cast<std::uint64_t>(maintenant < 0 ? 0 : maintenant);
  etat.sessions.push_back({.token = jeton,
                           .compte_id = compteId,
                           .identifiant = compte.identifiant.value_or(""),
                           .nom_complet = compte.nom_complet.value_or(""),
                           .role = roleDe(compte),
                           .device_label = appareil,
                           .cree_le_ms = m,
                           .derniere_activite_ms = m,
                           .expire_le_ms = m + static_cast<std::uint64_t>(kDureeSessionMs),
                           .revoquee = false});
  ecrireEtat(etat, env);
  return reponseJson(200, {{"ok", true},
                           {"token", jeton},
                           {"compte", vueCompte(compte)},
                           {"structure", etat.structure},
                           {"revision", etat.revision}});
}

void revoquerSessions(EtatServeur& etat, std::string_view jeton, const Environnement& env) {
  for (auto& s : etat.sessions)
    if (egalSecret(s.token, jeton)) s.revoquee = true;
  ecrireEtat(etat, env);
}

Reponse fermerSession(EtatServeur& etat, const Demande& requete, const Environnement& env) {
  revoquerSessions(etat, requete.jeton, env);
  return reponseJson(200, {{"ok", true}});
}

}  // namespace korval::collab
