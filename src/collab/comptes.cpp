#include "collab/comptes.hpp"

#include "collab/json_outils.hpp"

namespace korval::collab {

namespace {
// Moves the member out of `objet` into `champ` when it has the type the field holds; otherwise leaves it there.
void prendreTexte(json& objet, const char* cle, std::optional<std::string>& champ) {
  const auto it = objet.find(cle);
  if (it == objet.end() || !it->is_string()) return;
  champ = std::move(it->get_ref<std::string&>());
  objet.erase(it);
}

void prendreBooleen(json& objet, const char* cle, std::optional<bool>& champ) {
  const auto it = objet.find(cle);
  if (it == objet.end() || !it->is_boolean()) return;
  champ = it->get<bool>();
  objet.erase(it);
}

template <class T>
void poser(json& objet, const char* cle, const std::optional<T>& champ) {
  if (champ) objet[cle] = *champ;
}
}  // namespace

std::optional<Compte> lireCompte(json entree) {
  if (!entree.is_object()) return std::nullopt;
  Compte c;
  prendreTexte(entree, "id", c.id);
  prendreTexte(entree, "identifiant", c.identifiant);
  prendreTexte(entree, "nom_complet", c.nom_complet);
  prendreTexte(entree, "role", c.role);
  prendreBooleen(entree, "actif", c.actif);
  prendreBooleen(entree, "premier_acces", c.premier_acces);
  prendreTexte(entree, "sel_hex", c.sel_hex);
  prendreTexte(entree, "pin_hash_hex", c.pin_hash_hex);
  prendreTexte(entree, "mot_de_passe_hash_hex", c.mot_de_passe_hash_hex);
  c.reste = std::move(entree);
  return c;
}

std::vector<Compte> lireComptes(json liste) {
  std::vector<Compte> r;
  if (!liste.is_array()) return r;
  r.reserve(liste.size());
  for (auto& e : liste)
    if (auto c = lireCompte(std::move(e))) r.push_back(std::move(*c));
  return r;
}

json ecrireCompte(const Compte& c) {
  json r = c.reste.is_object() ? c.reste : json::object();
  poser(r, "id", c.id);
  poser(r, "identifiant", c.identifiant);
  poser(r, "nom_complet", c.nom_complet);
  poser(r, "role", c.role);
  poser(r, "actif", c.actif);
  poser(r, "premier_acces", c.premier_acces);
  poser(r, "sel_hex", c.sel_hex);
  poser(r, "pin_hash_hex", c.pin_hash_hex);
  poser(r, "mot_de_passe_hash_hex", c.mot_de_passe_hash_hex);
  return r;
}

json vueCompte(const Compte& c) {
  json v = ecrireCompte(c);
  // Also when the owner's list held them with another type: a derivation never leaves the server.
  v.erase("sel_hex");
  v.erase("pin_hash_hex");
  v.erase("mot_de_passe_hash_hex");
  return v;
}

std::optional<Invitation> lireInvitation(const json& e) {
  if (!e.is_object()) return std::nullopt;
  return Invitation{texteDe(e, "code"), texteDe(e, "statut"), texteDe(e, "collaborateur_id"), texteDe(e, "identifiant"),
                    entierNonNegatif(e, "expire_le_ms")};
}

std::vector<Invitation> lireInvitations(const json& liste) {
  std::vector<Invitation> r;
  if (!liste.is_array()) return r;
  r.reserve(liste.size());
  for (const auto& e : liste)
    if (auto i = lireInvitation(e)) r.push_back(std::move(*i));
  return r;
}

Session lireSession(const json& s) {
  Session r;
  r.token = texteDe(s, "token");
  r.compte_id = texteDe(s, "compte_id");
  r.identifiant = texteDe(s, "identifiant");
  r.nom_complet = texteDe(s, "nom_complet");
  r.role = texteDe(s, "role");
  r.device_label = texteDe(s, "device_label");
  r.cree_le_ms = entierNonNegatif(s, "cree_le_ms").value_or(0);
  r.derniere_activite_ms = entierNonNegatif(s, "derniere_activite_ms").value_or(0);
  r.expire_le_ms = entierNonNegatif(s, "expire_le_ms").value_or(0);
  r.revoquee = estVrai(s, "revoquee");
  return r;
}

json ecrireSession(const Session& s) {
  return {{"token", s.token},
          {"compte_id", s.compte_id},
          {"identifiant", s.identifiant},
          {"nom_complet", s.nom_complet},
          {"role", s.role},
          {"device_label", s.device_label},
          {"cree_le_ms", s.cree_le_ms},
          {"derniere_activite_ms", s.derniere_activite_ms},
          {"expire_le_ms", s.expire_le_ms},
          {"revoquee", s.revoquee}};
}

}  // namespace korval::collab
