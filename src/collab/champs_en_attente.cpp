#include "collab/champs_en_attente.hpp"

#include "collab/json_outils.hpp"

namespace korval::collab {

namespace {
template <class T>
void noter(std::optional<T>& attente, const std::optional<T>& valeur) {
  if (valeur) attente = valeur;
}

// One pending field over the published one: done with when the owner's list already carries it, laid over it
// otherwise. True while it is still pending.
template <class T>
bool poser(std::optional<T>& attente, std::optional<T>& publie) {
  if (!attente) return false;
  if (publie == attente)
    attente.reset();
  else
    publie = attente;
  return attente.has_value();
}

bool poserSur(ChampsCompte& a, Compte& c) {
  // Each field on its own: a list may carry some of them already.
  const bool sel = poser(a.sel_hex, c.sel_hex);
  const bool pin = poser(a.pin_hash_hex, c.pin_hash_hex);
  const bool mdp = poser(a.mot_de_passe_hash_hex, c.mot_de_passe_hash_hex);
  const bool premier = poser(a.premier_acces, c.premier_acces);
  return sel || pin || mdp || premier;
}

bool poserSur(ChampsInvitation& a, Invitation& i) {
  std::optional<std::string> statut = i.statut;  // an invitation without a status reads as "": never the pending one
  const bool reste = poser(a.statut, statut);
  i.statut = statut.value_or("");
  return reste;
}

const std::string& cleDe(const Compte& c) {
  static const std::string vide;
  return c.id ? *c.id : vide;
}
const std::string& cleDe(const Invitation& i) { return i.code; }

bool retenue(const Compte& c) { return c.estActif(); }
bool retenue(const Invitation&) { return true; }

template <class Entree, class Champs>
void adopter(std::vector<Entree>& liste, std::vector<Entree> publiee, EnAttente<Champs>& enAttente) {
  liste = std::move(publiee);
  for (auto it = enAttente.begin(); it != enAttente.end();) {
    Entree* entree = nullptr;
    for (auto& e : liste)
      if (cleDe(e) == it->first) {
        entree = &e;
        break;
      }
    const bool reste = entree && retenue(*entree) && poserSur(it->second, *entree);
    it = reste ? std::next(it) : enAttente.erase(it);
  }
}

json champs(const ChampsCompte& a) {
  json r = json::object();
  if (a.sel_hex) r["sel_hex"] = *a.sel_hex;
  if (a.pin_hash_hex) r["pin_hash_hex"] = *a.pin_hash_hex;
  if (a.mot_de_passe_hash_hex) r["mot_de_passe_hash_hex"] = *a.mot_de_passe_hash_hex;
  if (a.premier_acces) r["premier_acces"] = *a.premier_acces;
  return r;
}

json champs(const ChampsInvitation& a) {
  json r = json::object();
  if (a.statut) r["statut"] = *a.statut;
  return r;
}

template <class Champs>
json pourTirage(const EnAttente<Champs>& enAttente, const char* cle) {
  if (enAttente.empty()) return nullptr;
  json r = json::array();
  for (const auto& [id, siens] : enAttente) {
    json e = champs(siens);
    e[cle] = id;
    r.push_back(std::move(e));
  }
  return r;
}
}  // namespace

void noterPremierAcces(EnAttente<ChampsCompte>& enAttente, const Compte& c) {
  if (cleDe(c).empty()) return;
  auto& siens = enAttente[cleDe(c)];
  noter(siens.sel_hex, c.sel_hex);
  noter(siens.pin_hash_hex, c.pin_hash_hex);
  noter(siens.mot_de_passe_hash_hex, c.mot_de_passe_hash_hex);
  noter(siens.premier_acces, c.premier_acces);
}

void noterCodeConsomme(EnAttente<ChampsInvitation>& enAttente, const Invitation& i) {
  if (i.code.empty()) return;
  enAttente[i.code].statut = i.statut;
}

void adopterComptes(std::vector<Compte>& liste, std::vector<Compte> publiee, EnAttente<ChampsCompte>& enAttente) {
  adopter(liste, std::move(publiee), enAttente);
}

void adopterInvitations(std::vector<Invitation>& liste, std::vector<Invitation> publiee,
                        EnAttente<ChampsInvitation>& enAttente) {
  adopter(liste, std::move(publiee), enAttente);
}

json champsPourTirage(const EnAttente<ChampsCompte>& enAttente) { return pourTirage(enAttente, "id"); }
json champsPourTirage(const EnAttente<ChampsInvitation>& enAttente) { return pourTirage(enAttente, "code"); }

}  // namespace korval::collab
