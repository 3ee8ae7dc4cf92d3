#include "collab/echange.hpp"

#include <algorithm>

#include "collab/fichier_etat.hpp"
#include "collab/json_outils.hpp"
#include "collab/sessions.hpp"
#include "collab/texte.hpp"

namespace korval::collab {

namespace {
bool memeId(const json& record, std::string_view id) {
  const json* v = membre(record, "id");
  return v && v->is_string() && v->get_ref<const std::string&>() == id;
}

std::vector<json> tableau(const json& v) { return std::vector<json>(v.begin(), v.end()); }

void changerDonnees(EtatServeur& etat) {
  ++etat.revision;
  etat.cache.valide = false;
}

bool operationConnue(EtatServeur& etat, const std::string& op) {
  if (etat.indexOperations.size() != etat.applied_op_uuids.size())
    etat.indexOperations = {etat.applied_op_uuids.begin(), etat.applied_op_uuids.end()};
  return etat.indexOperations.count(op) != 0;
}

void noterOperation(EtatServeur& etat, const std::string& op, bool limiter) {
  etat.applied_op_uuids.push_back(op);
  etat.indexOperations.insert(op);
  if (!limiter || etat.applied_op_uuids.size() <= kOperationsRetenues) return;
  const auto retirees = static_cast<std::ptrdiff_t>(etat.applied_op_uuids.size() - kOperationsRetenues);
  for (auto it = etat.applied_op_uuids.begin(); it != etat.applied_op_uuids.begin() + retirees; ++it)
    etat.indexOperations.erase(*it);
  etat.applied_op_uuids.erase(etat.applied_op_uuids.begin(), etat.applied_op_uuids.begin() + retirees);
}

// First record with this id, through the table's index (checked against the record itself, rebuilt when stale).
json::iterator chercherEnregistrement(EtatServeur& etat, const std::string& table, json& lignes,
                                      const std::string& id) {
  for (int essai = 0; essai < 2; ++essai) {
    auto [it, nouveau] = etat.indexLignes.try_emplace(table);
    auto& index = it->second;
    if (nouveau)
      for (std::size_t i = 0; i < lignes.size(); ++i) {
        const json* v = membre(lignes[i], "id");
        if (v && v->is_string()) index.try_emplace(v->get<std::string>(), i);
      }
    const auto pos = index.find(id);
    if (pos == index.end() && nouveau) return lignes.end();
    if (pos != index.end() && pos->second < lignes.size() && memeId(lignes[pos->second], id))
      return lignes.begin() + static_cast<std::ptrdiff_t>(pos->second);
    etat.indexLignes.erase(it);  // stale: rebuild once
  }
  return std::find_if(lignes.begin(), lignes.end(), [&](const json& r) { return memeId(r, id); });
}

void retirerTombstone(EtatServeur& etat, std::string_view table, std::string_view id) {
  std::erase_if(etat.tombstones, [&](const json& t) { return texteDe(t, "table") == table && texteDe(t, "id") == id; });
}
}  // namespace

void rejouerEntree(json& tables, const json& entree) {
  const std::string table = texteDe(entree, "table");
  if (table.empty() || !tables.is_object()) return;
  if (!tables.contains(table)) tables[table] = json::array();
  json& lignes = tables[table];
  if (!lignes.is_array()) return;
  const std::string type = texteDe(entree, "type");
  if (type == "upsert") {
    const json* record = membre(entree, "record");
    if (!record) return;
    const std::string id = texteDe(*record, "id");
    auto it = std::find_if(lignes.begin(), lignes.end(), [&](const json& r) { return memeId(r, id); });
    if (it != lignes.end())
      *it = *record;
    else
      lignes.push_back(*record);
  } else if (type == "delete") {
    const std::string id = texteDe(entree, "id");
    lignes.erase(std::remove_if(lignes.begin(), lignes.end(), [&](const json& r) { return memeId(r, id); }),
                 lignes.end());
  }
}

void appliquerSnapshot(EtatServeur& etat, const json& snap) {
  if (const json* v = membre(snap, "app_nom"); v && v->is_string()) etat.app_nom = v->get<std::string>();
  if (const json* v = membre(snap, "app_version"); v && v->is_string()) etat.app_version = v->get<std::string>();
  if (const json* v = membre(snap, "identifiant_paquet"); v && v->is_string())
    etat.identifiant_paquet = v->get<std::string>();
  if (const json* v = membre(snap, "structure"); v && v->is_object()) etat.structure = *v;
  if (const json* v = membre(snap, "comptes"); v && v->is_array() && !etat.comptes_modifies) {
    etat.comptes = tableau(*v);
    for (auto& s : etat.sessions) {
      if (!s.is_object()) continue;
      const auto c = compteParId(etat, texteDe(s, "compte_id"));
      if (!c || !estVrai(etat.comptes[*c], "actif")) s["revoquee"] = true;
    }
  }
  if (const json* v = membre(snap, "invitations"); v && v->is_array() && !etat.invitations_modifiees)
    etat.invitations = tableau(*v);
  if (const json* v = membre(snap, "tables"); v && v->is_object()) {
    json copie = *v;
    for (const auto& e : etat.file_mutations) rejouerEntree(copie, e);
    etat.tables = std::move(copie);
    etat.indexLignes.clear();
  }
  if (const json* v = membre(snap, "tombstones"); v && v->is_array()) etat.tombstones = tableau(*v);
  changerDonnees(etat);
}

json tirerMutations(EtatServeur& etat, std::int64_t maintenant) {
  json r = {{"mutations", std::move(etat.file_mutations)},
            {"comptes_maj", nullptr},
            {"invitations_maj", nullptr},
            {"sessions", sessionsActives(etat, maintenant)},
            {"revision", etat.revision}};
  etat.file_mutations.clear();
  if (etat.comptes_modifies) {
    etat.comptes_modifies = false;
    r["comptes_maj"] = etat.comptes;
  }
  if (etat.invitations_modifiees) {
    etat.invitations_modifiees = false;
    r["invitations_maj"] = etat.invitations;
  }
  return r;
}

Reponse copieCollaborateur(EtatServeur& etat, const Requete& requete, const Environnement& env) {
  const auto verification = verifierSession(etat, requete.jeton, env.maintenantMs());
  if (!verification.compte) return refus(401, verification.message);
  auto& cache = etat.cache;
  if (!cache.valide || cache.revision != etat.revision) {
    cache.tables = std::make_shared<const std::string>(compact(etat.tables));
    cache.tombstones = std::make_shared<const std::string>(compact(json(etat.tombstones)));
    cache.revision = etat.revision;
    cache.valide = true;
  }
  // Assembled around the cached tables: only the small members are written per request, and the tables
  // themselves are shared, not copied (a later revision makes new texts; this answer keeps its own).
  Reponse r{200, std::string(kTypeJson), {}, {}};
  r.corps = R"({"ok":true,"revision":)" + std::to_string(etat.revision) + R"(,"structure":)" + compact(etat.structure) +
            R"(,"compte":)" + compact(vueCompte(etat.comptes[*verification.compte])) + R"(,"tables":)";
  r.suite.emplace_back(cache.tables, R"(,"tombstones":)");
  r.suite.emplace_back(cache.tombstones, "}");
  return r;
}

Reponse traiterMutation(EtatServeur& etat, const Requete& requete, const Environnement& env) {
  const std::int64_t maintenant = env.maintenantMs();
  const auto verification = verifierSession(etat, requete.jeton, maintenant);
  if (!verification.compte) return refus(401, verification.message);
  const json& compte = etat.comptes[*verification.compte];
  const json* roleJ = membre(compte, "role");
  const std::string role = roleJ && roleJ->is_string() ? roleJ->get<std::string>() : "lecteur";
  const json* utilJ = membre(compte, "identifiant");
  const std::string utilisateur = utilJ && utilJ->is_string() ? utilJ->get<std::string>() : "collab";

  const json corps = lireCorps(requete.corps);
  const bool verifierVersions = !estVrai(corps, "force");
  const std::string type = texteDe(corps, "type");
  const std::string table = texteDe(corps, "table");
  const std::string op = texteDe(corps, "op_uuid");

  if (role == "lecteur") return refus(403, "Rôle Lecteur : accès strictement en lecture seule.");
  if (type == "delete" && role == "operateur")
    return refus(403, "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.");
  if (table.empty() || op.empty()) return refus(400, "Paramètres de mutation incomplets (table/op_uuid).");
  if (operationConnue(etat, op))
    return reponseJson(200, {{"ok", true}, {"idempotent", true}, {"revision", etat.revision}});
  if (type != "upsert" && type != "delete") return refus(400, "Type de mutation inconnu.");

  if (type == "delete") {
    const std::string id = texteDe(corps, "id");
    if (id.empty()) return refus(400, "Identifiant à supprimer manquant.");
    if (auto it = etat.tables.find(table); it != etat.tables.end() && it->is_array()) {
      it->erase(std::remove_if(it->begin(), it->end(), [&](const json& r) { return memeId(r, id); }), it->end());
      etat.indexLignes.erase(table);
    }
    retirerTombstone(etat, table, id);
    etat.tombstones.push_back(
        {{"table", table}, {"id", id}, {"deleted_at", iso8601(maintenant)}, {"deleted_by", utilisateur}});
    noterOperation(etat, op, false);
    json entree = {{"op_uuid", op}, {"type", "delete"}, {"table", table}, {"id", id}, {"utilisateur", utilisateur}};
    noterDansFile(etat, env, entree);
    etat.file_mutations.push_back(std::move(entree));
    changerDonnees(etat);
    ecrireEtat(etat, env);
    return reponseJson(200, {{"ok", true}, {"revision", etat.revision}});
  }

  const json* recu = membre(corps, "record");
  if (!recu || !recu->is_object()) return refus(400, "Enregistrement manquant.");
  const std::string id = texteDe(*recu, "id");
  if (id.empty()) return refus(400, "Identifiant d'enregistrement manquant.");
  const auto base = entierNonNegatif(corps, "base_version");

  json& lignes = etat.tables[table];
  // A published table that is not a list cannot hold records; it becomes one rather than refusing every change.
  if (!lignes.is_array()) {
    lignes = json::array();
    etat.indexLignes.erase(table);
  }
  auto trouve = chercherEnregistrement(etat, table, lignes, id);
  std::uint64_t version = 1;
  json creeLe = iso8601(maintenant);
  if (trouve != lignes.end()) {
    const std::uint64_t actuelle = entierNonNegatif(*trouve, "version_enregistrement").value_or(1);
    if (verifierVersions && base && *base < actuelle)
      return reponseJson(409, {{"ok", false},
                               {"conflit", true},
                               {"erreur", "Conflit de version : cette fiche a été modifiée ailleurs."},
                               {"current", *trouve},
                               {"revision", etat.revision}});
    version = std::max(actuelle, base.value_or(0)) + 1;
    if (const json* c = membre(*trouve, "cree_le"); c && c->is_string()) creeLe = *c;
  }
  json record = *recu;
  record["version_enregistrement"] = version;
  record["op_uuid"] = op;
  record["cree_le"] = std::move(creeLe);
  record["modifie_le"] = iso8601(maintenant);
  record["est_formation"] = false;
  if (trouve != lignes.end()) {
    *trouve = record;
  } else {
    lignes.push_back(record);
    if (auto it = etat.indexLignes.find(table); it != etat.indexLignes.end())
      it->second.try_emplace(id, lignes.size() - 1);
  }
  retirerTombstone(etat, table, id);
  noterOperation(etat, op, true);
  json entree = {
      {"op_uuid", op}, {"type", "upsert"}, {"table", table}, {"record", record}, {"utilisateur", utilisateur}};
  noterDansFile(etat, env, entree);
  etat.file_mutations.push_back(std::move(entree));
  changerDonnees(etat);
  ecrireEtat(etat, env);
  return reponseJson(200, {{"ok", true}, {"record", std::move(record)}, {"revision", etat.revision}});
}

}  // namespace korval::collab
