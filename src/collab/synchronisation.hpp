#pragma once
// Synchronisation of the data between the principal and its collaborators: publication of a snapshot (with the replay
// of the changes the principal has not pulled yet), the collaborator's copy, one mutation with its role, duplicate and
// version checks, and the pull. Every function here runs with the lock of the state held: the pure steps take the
// state itself, the mutation (which appends to the journal) takes the handle of the lock.
#include <cstdint>
#include <nlohmann/json.hpp>

#include "collab/contexte.hpp"
#include "collab/demande.hpp"
#include "collab/reponse.hpp"

namespace korval::collab {

inline constexpr std::size_t kOperationsRetenues = 1000;

// One queue entry applied to a tables object (upsert: replace by id or append; delete: remove by id).
void rejouerEntree(nlohmann::json& tables, const nlohmann::json& entree);

// What the mutation handler itself queues: an upsert with its record (non-empty id, version, op_uuid) or a delete
// with its id, both with a table and an op_uuid. Anything else read back from the queue journal is refused.
bool entreeFileValide(const nlohmann::json& entree);

void appliquerSnapshot(EtatServeur& etat, nlohmann::json snapshot);

// The pull result; empties the queue and clears both change flags.
nlohmann::json tirerMutations(EtatServeur& etat, std::int64_t maintenant);

// GET /api/wifi/snapshot
Reponse copieCollaborateur(EtatServeur& etat, const Demande& requete, const Environnement& env);
// POST /api/wifi/mutate. An accepted change's answer carries its queue journal ticket (aVider), to be flushed before
// the answer is sent.
Reponse traiterMutation(Verrouille<EtatServeur>& etat, const Demande& requete, const Environnement& env);

}  // namespace korval::collab
