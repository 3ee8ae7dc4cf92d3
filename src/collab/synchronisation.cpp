#include "collab/synchronisation.hpp"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "collab/champs_en_attente.hpp"
#include "collab/fichier_etat.hpp"
#include "collab/json_outils.hpp"
#include "collab/panne_disque.hpp"
#include "collab/sessions.hpp"
#include "collab/texte.hpp"

namespace korval::collab {

namespace {
bool memeId(const json& record, std::string_view id) {
  const json* v = membre(record, "id");
  return v && v->is_string() && v->get_ref<const std::string&>() == id;
}

std::vector<json> tableau(json& v) {
  return std::vector<json>(std::make_move_iterator(v.begin()), std::make_move_iterator(v.end()));
}

// A change the collaborators see: a new revision, and a new data generation. The derived values this change kept up
// to date itself (the indexes of operations and of records) go along with it; the serialised copy does not.
void changerDonnees(EtatServeur& etat) {
  const auto avant = etat.generation;
  ++etat.revision;
  changerDerivees(etat);
  etat.derivees.operations.suivre(avant, etat.generation);
  etat.derivees.lignes.suivre(avant, etat.generation);
  etat.derivees.octetsTables.suivre(avant, etat.generation);
}

const CopieSerialisee& copieSerialisee(EtatServeur& etat) {
  const bool aJour = etat.derivees.copie.aJour(etat.generation);
  auto& cache = etat.derivees.copie.pour(etat.generation);
  if (!aJour) {
    cache.tables = std::make_shared<const std::string>(compact(etat.tables));
    cache.tombstones = std::make_shared<const std::string>(compact(json(etat.tombstones)));
    cache.pieces = std::make_shared<const std::string>(compact(etat.pieces_facturation));
  }
  return cache;
}

// The tables' compact size, kept up to date by the mutations; measured again after a publication, from the very
// text the phones' copy is served from.
std::size_t& octetsTables(EtatServeur& etat) {
  auto& octets = etat.derivees.octetsTables.pour(etat.generation);
  if (!octets) octets = copieSerialisee(etat).tables->size();
  return *octets;
}

// A queue entry's size, from its record's: the few other members are counted generously.
std::size_t octetsEntree(std::size_t octetsRecord) { return octetsRecord + 512; }

std::unordered_set<std::string>& indexOperations(EtatServeur& etat) {
  const bool aJour = etat.derivees.operations.aJour(etat.generation);
  auto& index = etat.derivees.operations.pour(etat.generation);
  if (!aJour) index = {etat.applied_op_uuids.begin(), etat.applied_op_uuids.end()};
  return index;
}

bool operationConnue(EtatServeur& etat, const std::string& op) { return indexOperations(etat).count(op) != 0; }

// Returns the oldest operations it pushed out.
std::vector<std::string> noterOperation(EtatServeur& etat, const std::string& op) {
  auto& index = indexOperations(etat);
  etat.applied_op_uuids.push_back(op);
  index.insert(op);
  if (etat.applied_op_uuids.size() <= kOperationsRetenues) return {};
  const auto debut = etat.applied_op_uuids.begin();
  const auto fin = debut + static_cast<std::ptrdiff_t>(etat.applied_op_uuids.size() - kOperationsRetenues);
  for (auto it = debut; it != fin; ++it) index.erase(*it);
  std::vector<std::string> evincees(std::make_move_iterator(debut), std::make_move_iterator(fin));
  etat.applied_op_uuids.erase(debut, fin);
  return evincees;
}

auto& indexLignes(EtatServeur& etat) { return etat.derivees.lignes.pour(etat.generation); }

// First record with this id, through the table's index (checked against the record itself, rebuilt when stale).
json::iterator chercherEnregistrement(EtatServeur& etat, const std::string& table, json& lignes,
                                      const std::string& id) {
  auto& indexTables = indexLignes(etat);
  for (int essai = 0; essai < 2; ++essai) {
    auto [it, nouveau] = indexTables.try_emplace(table);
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
    indexTables.erase(it);  // stale: rebuild once
  }
  return std::find_if(lignes.begin(), lignes.end(), [&](const json& r) { return memeId(r, id); });
}

// Returns the tombstones it removed.
std::vector<json> retirerTombstone(EtatServeur& etat, std::string_view table, std::string_view id) {
  auto& t = etat.tombstones;
  const auto fin = std::stable_partition(
      t.begin(), t.end(), [&](const json& x) { return texteDe(x, "table") != table || texteDe(x, "id") != id; });
  std::vector<json> retirees(std::make_move_iterator(fin), std::make_move_iterator(t.end()));
  t.erase(fin, t.end());
  return retirees;
}

// The queue journal's line first: a change whose line the disk refused is refused, before anything in memory moved.
std::optional<Reponse> journaliser(Verrouille<EtatServeur>& verrou, const Environnement& env, const Mutation& entree,
                                   std::uint64_t& ticket) {
  const auto ajout = ajouterAuJournalSousVerrou(verrou, env, entree);
  noterAjout(*verrou, ajout.ecriture);
  if (!ajout.ecriture) return refusDisque(ajout.ecriture.disquePlein);
  ticket = ajout.ticket;
  return std::nullopt;
}

Annulation annulationDe(const std::string& op, const std::string& table, const std::string& id, std::size_t octets) {
  Annulation a;
  a.op = op;
  a.table = table;
  a.id = id;
  a.octetsFile = octets;
  return a;
}

// Kept until its line is known to be flushed, to be taken back should that flush fail.
void retenir(EtatServeur& etat, Annulation a) {
  if (a.ticket) etat.nonVides.push_back(std::move(a));
}
}  // namespace

void rejouerEntree(json& tables, const Mutation& entree) {
  if (entree.table.empty() || !tables.is_object()) return;
  if (!tables.contains(entree.table)) tables[entree.table] = json::array();
  json& lignes = tables[entree.table];
  if (!lignes.is_array()) return;
  if (entree.type == Mutation::Type::Upsert) {
    auto it = std::find_if(lignes.begin(), lignes.end(), [&](const json& r) { return memeId(r, entree.id); });
    if (it != lignes.end())
      *it = entree.record;
    else
      lignes.push_back(entree.record);
  } else {
    lignes.erase(std::remove_if(lignes.begin(), lignes.end(), [&](const json& r) { return memeId(r, entree.id); }),
                 lignes.end());
  }
}

namespace {
// Taken apart rather than copied: a published snapshot can hold every record of the business.
json* prendre(json& publication, std::string_view cle) {
  if (!publication.is_object()) return nullptr;
  auto it = publication.find(cle);
  return it == publication.end() ? nullptr : &*it;
}

// What a full and a partial publication carry alike (a partial one only when it changed): the build's identity,
// the profile, the owner's lists and the issued invoices and credit notes.
void appliquerEnTete(EtatServeur& etat, json& snap) {
  if (json* v = prendre(snap, "app_nom"); v && v->is_string()) etat.app_nom = std::move(v->get_ref<std::string&>());
  if (json* v = prendre(snap, "app_version"); v && v->is_string())
    etat.app_version = std::move(v->get_ref<std::string&>());
  if (json* v = prendre(snap, "identifiant_paquet"); v && v->is_string())
    etat.identifiant_paquet = std::move(v->get_ref<std::string&>());
  if (json* v = prendre(snap, "structure"); v && v->is_object()) etat.structure = std::move(*v);
  if (json* v = prendre(snap, "comptes"); v && v->is_array()) {
    adopterComptes(etat.comptes, lireComptes(std::move(*v)), etat.comptes_en_attente);
    for (auto& s : etat.sessions) {
      const auto c = compteParId(etat, s.compte_id);
      if (!c || !etat.comptes[*c].estActif()) s.revoquee = true;
    }
  }
  if (json* v = prendre(snap, "invitations"); v && v->is_array())
    adopterInvitations(etat.invitations, lireInvitations(*v), etat.invitations_en_attente);
  if (json* v = prendre(snap, "pieces_facturation"); v && v->is_array()) etat.pieces_facturation = std::move(*v);
}

// A publication accepted: the revision it is answered with names it for the next partial one.
void publicationAcceptee(EtatServeur& etat) {
  changerDonnees(etat);
  etat.revisionPubliee = etat.revision;
}

std::string cleFiche(std::string_view table, std::string_view id) {
  std::string cle(table);
  cle += '\0';
  cle += id;
  return cle;
}

std::string cleTombstone(const json& t) { return cleFiche(texteDe(t, "table"), texteDe(t, "id")); }

// One table's changes; the keys of the records it touched go to `touchees`.
void appliquerChangementsTable(EtatServeur& etat, const std::string& table, json& changements,
                               std::unordered_set<std::string>& touchees) {
  if (!etat.tables.contains(table) || !etat.tables[table].is_array()) {
    etat.tables[table] = json::array();
    indexLignes(etat).erase(table);
  }
  json& lignes = etat.tables[table];
  if (json* retirees = prendre(changements, "retirees"); retirees && retirees->is_array() && !retirees->empty()) {
    std::unordered_set<std::string> ids;
    for (const auto& id : *retirees)
      if (id.is_string()) ids.insert(id.get<std::string>());
    for (const auto& id : ids) touchees.insert(cleFiche(table, id));
    lignes.erase(std::remove_if(lignes.begin(), lignes.end(),
                                [&](const json& r) {
                                  const json* v = membre(r, "id");
                                  return v && v->is_string() && ids.count(v->get_ref<const std::string&>()) != 0;
                                }),
                 lignes.end());
    indexLignes(etat).erase(table);  // positions moved
  }
  json* fiches = prendre(changements, "fiches");
  if (!fiches || !fiches->is_array()) return;
  for (auto& record : *fiches) {
    const std::string id = texteDe(record, "id");
    if (id.empty()) continue;
    touchees.insert(cleFiche(table, id));
    auto trouve = chercherEnregistrement(etat, table, lignes, id);
    if (trouve != lignes.end()) {
      *trouve = std::move(record);
    } else {
      lignes.push_back(std::move(record));
      if (auto it = indexLignes(etat).find(table); it != indexLignes(etat).end())
        it->second.try_emplace(id, lignes.size() - 1);
    }
  }
}

void appliquerChangementsTombstones(EtatServeur& etat, json& changements) {
  json* ajoutees = prendre(changements, "ajoutees");
  json* retirees = prendre(changements, "retirees");
  std::unordered_set<std::string> remplacees;
  for (json* liste : {ajoutees, retirees})
    if (liste && liste->is_array())
      for (const auto& t : *liste) remplacees.insert(cleTombstone(t));
  if (remplacees.empty()) return;
  std::erase_if(etat.tombstones, [&](const json& t) { return remplacees.count(cleTombstone(t)) != 0; });
  if (ajoutees && ajoutees->is_array())
    for (auto& t : *ajoutees)
      if (t.is_object()) etat.tombstones.push_back(std::move(t));
}
}  // namespace

void appliquerSnapshot(EtatServeur& etat, json snap) {
  appliquerEnTete(etat, snap);
  if (json* v = prendre(snap, "tables"); v && v->is_object()) {
    json copie = std::move(*v);
    for (const auto& e : etat.file_mutations) rejouerEntree(copie, e);
    etat.tables = std::move(copie);
    changerDerivees(etat);  // the tables' indexes do not follow a new publication
  }
  if (json* v = prendre(snap, "tombstones"); v && v->is_array()) etat.tombstones = tableau(*v);
  publicationAcceptee(etat);
}

bool estPublicationPartielle(const json& publication) {
  return publication.is_object() && publication.contains("base");
}

bool appliquerChangements(EtatServeur& etat, json publication) {
  const auto base = entierNonNegatif(publication, "base");
  if (!base || !etat.revisionPubliee || *base != *etat.revisionPubliee) return false;
  appliquerEnTete(etat, publication);
  std::unordered_set<std::string> touchees;
  if (json* changements = prendre(publication, "changements"); changements && changements->is_object())
    for (auto& [table, c] : changements->items())
      if (c.is_object()) appliquerChangementsTable(etat, table, c, touchees);
  // As a full publication replays the changes the principal has not pulled yet over its tables: on the records this
  // one touched, they still win.
  if (!touchees.empty())
    for (const auto& e : etat.file_mutations)
      if (touchees.count(cleFiche(e.table, e.id)) != 0) rejouerEntree(etat.tables, e);
  if (json* t = prendre(publication, "tombstones_changees"); t && t->is_object())
    appliquerChangementsTombstones(etat, *t);
  changerDerivees(etat);  // positions and sizes moved
  publicationAcceptee(etat);
  return true;
}

json tirerMutations(EtatServeur& etat, std::int64_t maintenant) {
  elaguerSessions(etat, maintenant);
  json jusqua = etat.file_mutations.empty() ? json() : json(etat.file_mutations.back().op_uuid);
  json mutations = json::array();
  for (const auto& e : etat.file_mutations) mutations.push_back(ecrireMutation(e));
  json r = {{"mutations", std::move(mutations)},
            {"jusqua", std::move(jusqua)},
            {"comptes_maj", champsPourTirage(etat.comptes_en_attente)},
            {"invitations_maj", champsPourTirage(etat.invitations_en_attente)},
            {"sessions", sessionsActives(etat, maintenant)},
            {"revision", etat.revision}};
  // The owner is told at each pull while the disk refuses the phones' changes.
  if (auto panne = libellePanne(etat)) r["panne_disque"] = *panne;
  return r;
}

std::size_t oublierConfirmees(EtatServeur& etat, std::string_view jusqua) {
  auto& file = etat.file_mutations;
  const auto derniere = std::find_if(file.begin(), file.end(), [&](const Mutation& e) { return e.op_uuid == jusqua; });
  if (jusqua.empty() || derniere == file.end()) return 0;
  const auto fin = derniere + 1;
  // The same generous measure as when each entry was queued, so what is left keeps its own share of the bound.
  for (auto e = file.begin(); e != fin; ++e) {
    const bool upsert = e->type == Mutation::Type::Upsert;
    const std::size_t part = octetsEntree(upsert ? compact(e->record).size() + 1 : 0);
    etat.octets_file -= std::min(etat.octets_file, part);
  }
  const auto n = static_cast<std::size_t>(fin - file.begin());
  file.erase(file.begin(), fin);
  if (file.empty()) etat.octets_file = 0;
  return n;
}

Reponse copieCollaborateur(EtatServeur& etat, const Demande& requete, const Environnement& env) {
  const auto verification = verifierSession(etat, requete.jeton, env.maintenantMs());
  if (!verification.compte) return refus(401, verification.message);
  const auto& cache = copieSerialisee(etat);
  // Assembled around the cached tables: only the small members are written per request, and the tables
  // themselves are shared, not copied (a later revision makes new texts; this answer keeps its own).
  Reponse r{200, std::string(kTypeJson), {}, {}};
  r.corps = R"({"ok":true,"revision":)" + std::to_string(etat.revision) + R"(,"structure":)" + compact(etat.structure) +
            R"(,"compte":)" + compact(vueCompte(etat.comptes[*verification.compte])) + R"(,"tables":)";
  r.suite.emplace_back(cache.tables, R"(,"tombstones":)");
  r.suite.emplace_back(cache.tombstones, R"(,"pieces_facturation":)");
  r.suite.emplace_back(cache.pieces, "}");
  return r;
}

Reponse traiterMutation(Verrouille<EtatServeur>& verrou, const Demande& requete, const Environnement& env) {
  EtatServeur& etat = *verrou;
  const std::int64_t maintenant = env.maintenantMs();
  const auto verification = verifierSession(etat, requete.jeton, maintenant);
  if (!verification.compte) return refus(401, verification.message);
  const Compte& compte = etat.comptes[*verification.compte];
  const std::string role = compte.role.value_or("lecteur");
  const std::string utilisateur = compte.identifiant.value_or("collab");

  const DemandeMutation demande = lireDemandeMutation(requete.corps);
  const bool verifierVersions = !demande.force;
  const std::string& type = demande.type;
  const std::string& table = demande.table;
  const std::string& op = demande.op_uuid;

  if (role == "lecteur") return refus(403, "Rôle Lecteur : accès strictement en lecture seule.");
  if (type == "delete" && role == "operateur")
    return refus(403, "Rôle Opérateur : suppression réservée au Gestionnaire ou au Propriétaire.");
  if (table.empty() || op.empty()) return refus(400, "Paramètres de mutation incomplets (table/op_uuid).");
  if (std::find(kTablesModules.begin(), kTablesModules.end(), table) == kTablesModules.end())
    return refus(400, "Table inconnue : seules les tables des modules peuvent être modifiées.");
  if (op.size() > kLongueurIdentifiantMax) return refus(400, "Identifiant d'opération trop long.");
  // A change lost with a failed flush is taken back first: sent again, it is no longer known.
  constaterVidages(etat, env);
  if (operationConnue(etat, op)) {
    auto r = reponseJson(200, {{"ok", true}, {"idempotent", true}, {"revision", etat.revision}});
    // Sent again while the first answer waits for its flush: this answer waits for it too.
    r.aVider = ticketEnAttente(etat, op);
    return r;
  }
  if (type != "upsert" && type != "delete") return refus(400, "Type de mutation inconnu.");
  if (auto r = verifierJournal(verrou, env)) return std::move(*r);

  if (type == "delete") {
    const std::string& id = demande.id;
    if (id.empty()) return refus(400, "Identifiant à supprimer manquant.");
    if (id.size() > kLongueurIdentifiantMax) return refus(400, kMessageIdentifiantTropLong);
    if (octetsTables(etat) + etat.octets_file + octetsEntree(0) > env.octetsEtatMax)
      return refus(507, kMessageEtatPlein);
    Mutation entree{Mutation::Type::Suppression, op, table, id, utilisateur, nullptr};
    Annulation annulation = annulationDe(op, table, id, octetsEntree(0));
    annulation.suppression = true;
    if (auto refusEcriture = journaliser(verrou, env, entree, annulation.ticket)) return std::move(*refusEcriture);
    if (auto it = etat.tables.find(table); it != etat.tables.end() && it->is_array()) {
      auto& octets = octetsTables(etat);
      for (std::size_t i = 0; i < it->size(); ++i)
        if (memeId((*it)[i], id)) annulation.lignesRetirees.emplace_back(i, (*it)[i]);
      auto fin = std::remove_if(it->begin(), it->end(), [&](const json& r) { return memeId(r, id); });
      for (auto r = fin; r != it->end(); ++r) octets -= std::min(octets, compact(*r).size() + 1);
      it->erase(fin, it->end());
      indexLignes(etat).erase(table);
    }
    annulation.tombstonesRetirees = retirerTombstone(etat, table, id);
    etat.tombstones.push_back(
        {{"table", table}, {"id", id}, {"deleted_at", iso8601(maintenant)}, {"deleted_by", utilisateur}});
    // The oldest go first, as in the principal's own list: the principal has long pulled those deletions.
    if (etat.tombstones.size() > kTombstonesRetenues) {
      const auto fin = etat.tombstones.end() - static_cast<std::ptrdiff_t>(kTombstonesRetenues);
      annulation.tombstonesEvincees.assign(etat.tombstones.begin(), fin);
      etat.tombstones.erase(etat.tombstones.begin(), fin);
    }
    annulation.operationsEvincees = noterOperation(etat, op);
    etat.file_mutations.push_back(std::move(entree));
    etat.octets_file += octetsEntree(0);
    changerDonnees(etat);
    ecrireEtat(etat, env);
    auto r = reponseJson(200, {{"ok", true}, {"revision", etat.revision}});
    r.aVider = annulation.ticket;
    retenir(etat, std::move(annulation));
    return r;
  }

  if (!demande.record) return refus(400, "Enregistrement manquant.");
  const json& recu = *demande.record;
  const std::string id = texteDe(recu, "id");
  if (id.empty()) return refus(400, "Identifiant d'enregistrement manquant.");
  if (id.size() > kLongueurIdentifiantMax) return refus(400, kMessageIdentifiantTropLong);
  if (compact(recu).size() > kOctetsFicheMax) return refus(413, kMessageFicheTropGrande);
  const auto base = demande.base_version;
  // A version beyond what the interface can hold would wrap the record's version to 0, after which every stale
  // edit would pass the conflict check.
  if (base && *base > kEntierSurMax) return refus(400, "Version de base invalide.");

  json& lignes = etat.tables[table];
  // A published table that is not a list cannot hold records; it becomes one rather than refusing every change.
  if (!lignes.is_array()) {
    lignes = json::array();
    indexLignes(etat).erase(table);
  }
  auto trouve = chercherEnregistrement(etat, table, lignes, id);
  std::uint64_t version = 1;
  json creeLe = iso8601(maintenant);
  // Sent again after its id left the remembered operations (a phone that lost the answer, then stayed away): the
  // record still carries the operation that last wrote it, so the change is known and not applied a second time.
  if (trouve != lignes.end())
    if (const json* o = membre(*trouve, "op_uuid"); o && o->is_string() && o->get_ref<const std::string&>() == op)
      return reponseJson(200, {{"ok", true}, {"idempotent", true}, {"revision", etat.revision}});
  if (trouve != lignes.end()) {
    const std::uint64_t actuelle = entierNonNegatif(*trouve, "version_enregistrement").value_or(1);
    if (verifierVersions && base && *base < actuelle)
      return reponseJson(409, {{"ok", false},
                               {"conflit", true},
                               {"erreur", "Conflit de version : cette fiche a été modifiée ailleurs."},
                               {"current", *trouve},
                               {"revision", etat.revision}});
    const std::uint64_t plusGrande = std::max(actuelle, base.value_or(0));
    if (plusGrande >= kEntierSurMax) return refus(400, "Version d'enregistrement hors limites.");
    version = plusGrande + 1;
    if (const json* c = membre(*trouve, "cree_le"); c && c->is_string()) creeLe = *c;
  }
  json record = recu;
  record["version_enregistrement"] = version;
  record["op_uuid"] = op;
  record["cree_le"] = std::move(creeLe);
  record["modifie_le"] = iso8601(maintenant);
  record["est_formation"] = false;
  const std::size_t octetsRecord = compact(record).size() + 1;
  const std::size_t octetsAncien = trouve != lignes.end() ? compact(*trouve).size() + 1 : 0;
  auto& octets = octetsTables(etat);
  if (octets - std::min(octets, octetsAncien) + octetsRecord + etat.octets_file + octetsEntree(octetsRecord) >
      env.octetsEtatMax)
    return refus(507, kMessageEtatPlein);
  Mutation entree{Mutation::Type::Upsert, op, table, id, utilisateur, record};
  Annulation annulation = annulationDe(op, table, id, octetsEntree(octetsRecord));
  if (auto refusEcriture = journaliser(verrou, env, entree, annulation.ticket)) return std::move(*refusEcriture);
  octets = octets - std::min(octets, octetsAncien) + octetsRecord;
  if (trouve != lignes.end()) {
    if (annulation.ticket) annulation.ancien = std::move(*trouve);
    *trouve = record;
  } else {
    lignes.push_back(record);
    if (auto it = indexLignes(etat).find(table); it != indexLignes(etat).end())
      it->second.try_emplace(id, lignes.size() - 1);
  }
  annulation.tombstonesRetirees = retirerTombstone(etat, table, id);
  annulation.operationsEvincees = noterOperation(etat, op);
  etat.file_mutations.push_back(std::move(entree));
  etat.octets_file += octetsEntree(octetsRecord);
  changerDonnees(etat);
  ecrireEtat(etat, env);
  auto r = reponseJson(200, {{"ok", true}, {"record", std::move(record)}, {"revision", etat.revision}});
  r.aVider = annulation.ticket;
  retenir(etat, std::move(annulation));
  return r;
}

}  // namespace korval::collab
