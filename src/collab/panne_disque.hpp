#pragma once
// When the disk refuses the queue journal's writes (full, over quota, failing): an accepted change is one whose
// line is on disk, so a change whose append or flush failed is refused and leaves no trace in memory, and phones'
// changes are refused with the same answer until a write succeeds again. The owner is told meanwhile.
//
// A line appended under the lock is flushed after the lock is let go, while other requests already see the change:
// each such change keeps what it replaced (Annulation) until its flush is known to be done. A failed flush takes
// back its batch and everything accepted after it, newest first, and the journal is then rewritten whole from memory
// before anything else is accepted (what the disk holds of the failed bytes is unknown).
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "collab/reponse.hpp"
#include "collab/verrouille.hpp"
#include "platform/fichier.hpp"

namespace korval::collab {

struct EtatServeur;
struct Environnement;

// What one accepted change altered, to put it back.
struct Annulation {
  std::uint64_t ticket = 0;  // its journal line's flush
  std::string op;
  std::string table;
  std::string id;
  bool suppression = false;
  std::optional<nlohmann::json> ancien;                                // upsert: the record replaced (none: new)
  std::vector<std::pair<std::size_t, nlohmann::json>> lignesRetirees;  // delete: the rows removed, where they were
  std::vector<nlohmann::json> tombstonesRetirees;                      // the record's tombstones this change removed
  std::vector<nlohmann::json> tombstonesEvincees;                      // the oldest, pushed out by a new one
  std::vector<std::string> operationsEvincees;                         // the oldest applied operations pushed out
  std::size_t octetsFile = 0;                                          // its share of the bound on the state
};

struct PanneDisque {
  bool plein = false;            // no room left; otherwise the device failed a write or a flush
  bool journalARefaire = false;  // a flush failed: the journal must be written again whole before the next append
};

inline constexpr const char* kMessageDisquePlein =
    "Le disque de l'appareil maître est plein : modification non enregistrée pour l'instant. Elle sera renvoyée "
    "automatiquement dès que de la place sera libérée.";
inline constexpr const char* kMessageDisqueEnPanne =
    "L'appareil maître n'arrive plus à écrire sur son disque : modification non enregistrée pour l'instant. Elle "
    "sera renvoyée automatiquement.";
// Phones keep a change refused with this status and send it again later.
inline constexpr int kStatutDisque = 503;
Reponse refusDisque(bool plein);

// Drops the changes now on disk from the list to take back; when a flush failed, takes back every change it lost,
// newest first, and asks for the journal to be rewritten. True when something was taken back.
bool constaterVidages(EtatServeur& etat, const Environnement& env);

// Before a change is taken: the journal is rewritten first when a flush failed (nothing is accepted while that
// fails). The refusal to answer, or nothing when the change may go on.
std::optional<Reponse> verifierJournal(Verrouille<EtatServeur>& etat, const Environnement& env);

// After the append of an accepted change's line: a failure refuses the change; a success ends a failure of the
// append, if there was one.
void noterAjout(EtatServeur& etat, const platform::ResultatEcriture& ecriture);

// The answer of a request whose line's flush failed: its change (and the others lost with it) taken back.
Reponse refusApresVidage(Verrouille<EtatServeur>& etat, const Environnement& env);

// The flush that an accepted change, sent again while its first answer waits, still waits for (0: none).
std::uint64_t ticketEnAttente(const EtatServeur& etat, std::string_view op);

// "plein" or "ecriture" while the owner must be told, for the server's status and pulls; nullopt otherwise.
std::optional<std::string> libellePanne(const EtatServeur& etat);

}  // namespace korval::collab
