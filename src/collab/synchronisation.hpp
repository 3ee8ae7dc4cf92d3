#pragma once
// Synchronisation of the data between the principal and its collaborators: publication of a snapshot (with the replay
// of the changes the principal has not pulled yet), the collaborator's copy, one mutation with its role, duplicate and
// version checks, and the pull. Every function here runs with the lock of the state held: the pure steps take the
// state itself, the mutation (which appends to the journal) takes the handle of the lock.
#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "collab/contexte.hpp"
#include "collab/demande.hpp"
#include "collab/reponse.hpp"

namespace korval::collab {

inline constexpr std::size_t kOperationsRetenues = 1000;

// What phones may put in the state. Sizes are of compact JSON. The modules' sample records weigh 620 to 765 bytes
// (700 on average) once stored with their id, versions and dates, so 100,000 such records make about 70 MB: the
// state's bound of 160 MiB leaves a business of 100,000 records an average of 1.6 KB each (2.4 times the samples),
// while keeping the copy every phone polls, and the host's memory (a few times that copy), within what a phone on
// Wi-Fi and an ordinary desktop carry. A record's bound is about 90 times the largest sample: pages of notes fit.
inline constexpr std::array<std::string_view, 5> kTablesModules = {
    "evenements_devis", "menus_production_cuisine", "stock_ingredients_materiel", "service_salle_livraisons",
    "caisse_encaissements_depenses"};
inline constexpr std::size_t kOctetsFicheMax = 64 * 1024;    // one record, as received
inline constexpr std::size_t kLongueurIdentifiantMax = 128;  // record ids and op_uuids (the interface's are 36)
inline constexpr std::size_t kTombstonesRetenues = 2000;     // as many as the principal keeps itself
// The bound on the tables and the unpulled queue together is Environnement::octetsEtatMax: 160 MiB.
inline constexpr const char* kMessageIdentifiantTropLong =
    "Identifiant d'enregistrement trop long (128 caractères au plus).";
inline constexpr const char* kMessageFicheTropGrande = "Fiche trop volumineuse : 64 Kio au plus par enregistrement.";
inline constexpr const char* kMessageEtatPlein =
    "Espace de partage plein sur l'appareil maître (160 Mio) : modification refusée. Le propriétaire doit "
    "synchroniser ou alléger les données.";

// One queue entry applied to a tables object (upsert: replace by id or append; delete: remove by id).
void rejouerEntree(nlohmann::json& tables, const Mutation& entree);

void appliquerSnapshot(EtatServeur& etat, nlohmann::json snapshot);

// A publication carrying `base` holds only what changed since the publication answered with that revision:
//   {"base": 41, "structure"?, "comptes"?, "invitations"?, "pieces_facturation"?,
//    "changements": {"<table>": {"fiches": [record, ...], "retirees": ["id", ...]}},
//    "tombstones_changees": {"ajoutees": [tombstone, ...], "retirees": [{"table": "...", "id": "..."}, ...]}}
bool estPublicationPartielle(const nlohmann::json& publication);
// Applies one to the server's copy so that it ends as the full publication would have made it (the unpulled changes
// still win over the records they touch), and answers true; answers false and changes nothing when `base` is not
// the revision of the last accepted publication (another process, or another publication since): the principal
// must then publish everything.
bool appliquerChangements(EtatServeur& etat, nlohmann::json publication);

// The pull is in two steps, so that a change leaves the server only once the principal holds it: the pull result
// carries the whole queue, unchanged, with `jusqua`, the op_uuid of its last entry (null when empty), and the fields
// the server set in the owner's lists (sent again at each pull until a published list carries them).
nlohmann::json tirerMutations(EtatServeur& etat, std::int64_t maintenant);
// The principal stored every entry up to and including `jusqua` and says so at its next pull: that prefix leaves the
// queue. An op_uuid no longer (or never) in the queue drops nothing. Returns how many entries left.
std::size_t oublierConfirmees(EtatServeur& etat, std::string_view jusqua);

// GET /api/wifi/snapshot
Reponse copieCollaborateur(EtatServeur& etat, const Demande& requete, const Environnement& env);
// POST /api/wifi/mutate. An accepted change's answer carries its queue journal ticket (aVider), to be flushed before
// the answer is sent.
Reponse traiterMutation(Verrouille<EtatServeur>& etat, const Demande& requete, const Environnement& env);

}  // namespace korval::collab
