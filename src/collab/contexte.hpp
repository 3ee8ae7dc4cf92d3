#pragma once
// The collaboration context (what the server runs on): registered once at start-up and shared by the command handlers
// and the server's threads. The running flag lives outside the lock; everything in EtatServeur is guarded by the one
// mutex.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "app/identity.hpp"
#include "collab/champs_en_attente.hpp"
#include "collab/comptes.hpp"
#include "collab/limiteur.hpp"
#include "collab/mutation.hpp"
#include "collab/panne_disque.hpp"
#include "collab/verrouille.hpp"
#include "collab/vidage.hpp"

namespace korval::collab {

// Derived data: built from the state, never stored nor sent as such, rebuilt at will. One rule keeps it true: a
// value is valid for the data generation it was built at (EtatServeur::generation, moved on by every change to the
// tables, the tombstones or the applied operations), and is emptied when asked for at another; a change that kept
// a value up to date itself carries it along to the new generation (suivre).
template <class T>
class SelonGeneration {
 public:
  bool aJour(std::uint64_t generation) const { return generation_ == generation; }
  // The value for this generation, empty when it was built for another one.
  T& pour(std::uint64_t generation) {
    if (generation_ != generation) {
      valeur_ = T{};
      generation_ = generation;
    }
    return valeur_;
  }
  // After a change from `avant` to `apres` that kept this value up to date.
  void suivre(std::uint64_t avant, std::uint64_t apres) {
    if (generation_ == avant) generation_ = apres;
  }

 private:
  std::uint64_t generation_ = UINT64_MAX;
  T valeur_{};
};

// The collaborator's copy serialises every table at each request unless cached: one serialisation per generation
// serves every phone.
struct CopieSerialisee {
  std::shared_ptr<const std::string> tables;
  std::shared_ptr<const std::string> tombstones;
  std::shared_ptr<const std::string> pieces;
};

struct Derivees {
  SelonGeneration<CopieSerialisee> copie;
  SelonGeneration<std::unordered_set<std::string>> operations;  // applied_op_uuids, for the duplicate check
  // Position of each record by id, per table, for upserts; a table missing here is indexed when next needed.
  SelonGeneration<std::map<std::string, std::unordered_map<std::string, std::size_t>, std::less<>>> lignes;
  // Compact size of the tables, for the bound on the state; measured again when missing.
  SelonGeneration<std::optional<std::size_t>> octetsTables;
};

struct EtatServeur {
  // Until the principal publishes its own (it always sends all three), the server speaks for this build.
  std::string app_nom = std::string(app::kNomProduit);
  std::string app_version = std::string(app::kVersion);
  std::string identifiant_paquet = std::string(app::kIdentifiant);
  nlohmann::json structure = nlohmann::json::object();
  std::vector<Compte> comptes;
  std::vector<Invitation> invitations;
  nlohmann::json tables = nlohmann::json::object();
  std::vector<nlohmann::json> tombstones;
  // The invoices and credit notes the owner issued, as issued: read by every staff role, written by none.
  nlohmann::json pieces_facturation = nlohmann::json::array();
  std::vector<Session> sessions;
  std::vector<Mutation> file_mutations;  // accepted, not yet pulled by the principal
  std::size_t octets_file = 0;           // compact size of those entries, for the bound on the state
  std::vector<std::string> applied_op_uuids;
  std::string ip = "127.0.0.1";
  std::uint16_t port = 47820;
  std::uint64_t revision = 0;
  // The revision the principal's last accepted publication was answered with: a partial publication must name it,
  // proof that the tables here are that publication plus what phones changed since. Memory only, on purpose: a new
  // process holds no tables until a full publication, whatever revision its state file brought back.
  std::optional<std::uint64_t> revisionPubliee;
  // What the server changed in the owner's lists (a first access's credential, a consumed code), laid again over
  // every list the owner publishes until that list carries it; the owner's lists decide everything else.
  EnAttente<ChampsCompte> comptes_en_attente;
  EnAttente<ChampsInvitation> invitations_en_attente;

  Limiteurs limiteurs;
  // Key of the stand-in salts answered for identifiers that name no account; kept with the port across restarts,
  // so that a stand-in salt stays as stable as a real one.
  std::string secretSel;
  // The port this server listened on last time, when it could not take it again at this start: the owner is told
  // that the phones' saved address no longer answers.
  std::optional<std::uint16_t> portNonRepris;
  // Folder whose state and queue files this process has read or written: memory is newer than those files, so a
  // later start must not read them back over what happened since (a new session lost, a revoked one revived).
  std::optional<std::filesystem::path> dossierConnu;
  std::size_t lignesFileRejetees = 0;  // queue journal lines refused at the last reload
  // Accepted changes whose journal line is not yet known to be flushed, oldest first, and while the disk refuses
  // the journal's writes, how (panne_disque.hpp).
  std::vector<Annulation> nonVides;
  std::optional<PanneDisque> panneDisque;

  // Moved on by changerDerivees at every change of the data the derived values are built from.
  std::uint64_t generation = 0;
  // Apart from the state above: never written, never compared, only rebuilt from it.
  Derivees derivees;
};

// The data the derived values are built from changed: every derived value is stale from now on.
inline void changerDerivees(EtatServeur& etat) { ++etat.generation; }

class EcrivainDiffere;

// What the server takes from the outside world; tests hand in their own clock, folder and routes.
struct Environnement {
  std::function<std::int64_t()> maintenantMs;
  // Folder of the state files for a package name already made safe; nullopt: nothing is kept on disk.
  std::function<std::optional<std::filesystem::path>(const std::string& paquetSur)> dossierEtat;
  std::vector<std::string> candidatsLan;
  std::filesystem::path dossierSecours = "../dist";  // development fallback when the embedded table lacks a file
  std::size_t connexionsMax = 256;                   // connections handled at once; the rest wait in the backlog
  std::size_t connexionsParAdresse = 32;             // open connections per client address, waiting ones included
  std::int64_t delaiRequeteMs = 15'000;              // a whole request (head and body) must arrive within this
  // Compact size of the tables and the unpulled queue past which phones' changes are refused
  // (why 160 MiB: beside the other bounds in synchronisation.hpp).
  std::size_t octetsEtatMax = std::size_t{160} * 1024 * 1024;
  // When set, the state file is written by this background writer (latest content wins) instead of before the
  // answer; accepted changes themselves are in the queue journal, appended before the answer either way.
  std::shared_ptr<EcrivainDiffere> ecrivain;
  // Flushes the queue journal before accepted changes are answered, one flush for the requests waiting together.
  std::shared_ptr<VidageGroupe> vidage = std::make_shared<VidageGroupe>();
};

// The production environment: system clock, per-user data folder, the usual home-router addresses.
std::shared_ptr<const Environnement> environnementSysteme();

// Lifecycle of the listener, outside the lock of the state: starts are serialised, and a stop can wait until the
// previous accept loop has let go of its port.
struct ControleServeur {
  // Guards no data: starts take turns through it (bind, flag, loop), so it stays a plain mutex.
  std::mutex demarrage;
  std::atomic<std::uint64_t> generation{0};
  std::atomic<int> connexionsEnCours{0};
  Protege<std::unordered_map<std::string, std::size_t>> parAdresse;  // open connections per client address
  Protege<int> bouclesActives;
  std::condition_variable finBoucle;  // signalled when an accept loop lets go of its port
};

struct ContexteCollaboration {
  std::shared_ptr<std::atomic<bool>> actif = std::make_shared<std::atomic<bool>>(false);
  std::shared_ptr<Protege<EtatServeur>> etat = std::make_shared<Protege<EtatServeur>>();
  std::shared_ptr<const Environnement> env = environnementSysteme();
  std::shared_ptr<ControleServeur> controle = std::make_shared<ControleServeur>();
};

}  // namespace korval::collab
