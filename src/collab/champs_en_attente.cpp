#include "collab/champs_en_attente.hpp"

#include "collab/json_outils.hpp"

namespace korval::collab {

void noterChamps(ChampsEnAttente& enAttente, const json& entree, std::string_view cle,
                 std::span<const std::string_view> champs) {
  const std::string id = texteDe(entree, cle);
  if (id.empty()) return;
  json& siens = enAttente[id];
  if (!siens.is_object()) siens = json::object();
  for (const auto champ : champs)
    if (const json* v = membre(entree, champ)) siens[std::string(champ)] = *v;
}

void adopterListe(std::vector<json>& liste, std::vector<json> publiee, ChampsEnAttente& enAttente, std::string_view cle,
                  bool actifsSeulement) {
  liste = std::move(publiee);
  for (auto it = enAttente.begin(); it != enAttente.end();) {
    json* entree = nullptr;
    for (auto& e : liste)
      if (e.is_object() && texteDe(e, cle) == it->first) {
        entree = &e;
        break;
      }
    if (!entree || (actifsSeulement && !estVrai(*entree, "actif"))) {
      it = enAttente.erase(it);
      continue;
    }
    json& champs = it->second;
    for (auto c = champs.begin(); c != champs.end();) {
      const json* publie = membre(*entree, c.key());
      if (publie && *publie == c.value()) {
        c = champs.erase(c);
      } else {
        (*entree)[c.key()] = c.value();
        ++c;
      }
    }
    it = champs.empty() ? enAttente.erase(it) : std::next(it);
  }
}

json champsPourTirage(const ChampsEnAttente& enAttente, std::string_view cle) {
  if (enAttente.empty()) return nullptr;
  json r = json::array();
  for (const auto& [id, champs] : enAttente) {
    json e = champs;
    e[std::string(cle)] = id;
    r.push_back(std::move(e));
  }
  return r;
}

}  // namespace korval::collab
