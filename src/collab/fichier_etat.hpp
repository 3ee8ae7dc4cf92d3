#pragma once
// What survives the process: wifi_state.json (sessions, applied operations, revision — exactly those three members)
// and, beside it, wifi_queue.json, the accepted changes the principal has not pulled yet. A collaborator was told
// "accepted" for each of those, so they must outlive a crash or a stop of the host.
//
// The queue file is a journal, one compact entry per line: an accepted change appends one line, a pull rewrites
// the file (atomically) with what is left. Rewriting the whole queue on each change would make every change cost
// as much as the backlog, which is exactly when the principal is not pulling. A line cut short by a crash belongs
// to a change whose answer was never sent, so it is skipped at reload.
//
// Reading at start is split in two: the files are read and parsed with no lock held (lireDossier), then applied to
// the state as a pure step under the lock (appliquerDossier).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "collab/contexte.hpp"
#include "collab/verrouille.hpp"
#include "platform/fichier.hpp"

namespace korval::collab {

// Characters other than ASCII letters, digits, space, "_", "-", "." become "_"; surrounding white space then dots
// are removed; empty or containing "..": kPaquetSecours.
// The folder of a package whose name is unusable. A storage location, not this build's identity: state files may
// already sit under it, and moving it would lose them (the sessions a collaborator holds, accepted changes).
inline constexpr std::string_view kPaquetSecours = "com.korval.app";
std::string paquetSur(std::string_view identifiantPaquet);

std::optional<std::filesystem::path> dossierFichiers(const EtatServeur& etat, const Environnement& env);

std::string serialiserEtat(const EtatServeur& etat);

// A state file's members, parsed.
struct EtatLu {
  std::optional<std::vector<Session>> sessions;
  std::optional<std::vector<std::string>> operations;
  std::optional<std::uint64_t> revision;  // within what the interface can hold
};
std::optional<EtatLu> analyserFichierEtat(std::string_view texte);
// Valid sessions replace the list, applied operations replace theirs, the revision can only rise.
void appliquerEtatLu(EtatServeur& etat, EtatLu lu, std::int64_t maintenant);
// Both of the above (start): false when the text is not JSON.
bool appliquerFichierEtat(EtatServeur& etat, std::string_view texte, std::int64_t maintenant);

// The queue journal's lines, parsed: only what the mutation handler itself would have queued is kept.
struct FileLue {
  std::vector<Mutation> entrees;
  std::size_t lignesRejetees = 0;
};
FileLue analyserFile(std::string_view texte);
// Entries not yet in memory (by op_uuid) are appended to the queue and replayed on the tables.
void appliquerFileLue(EtatServeur& etat, FileLue lue);

// One folder's files, read and parsed before the lock is taken.
struct DossierLu {
  std::filesystem::path dossier;
  std::optional<EtatLu> etat;
  std::optional<FileLue> file;
};
DossierLu lireDossier(const std::filesystem::path& dossier);
// Applies what was read unless this process already read or wrote that folder's files (memory is newer then).
void appliquerDossier(EtatServeur& etat, DossierLu lu, std::int64_t maintenant);

// Failures are ignored: the server keeps working from memory. With a background writer (the server), only hands it
// the text; without one (tests), writes at once, unflushed.
void ecrireEtat(EtatServeur& etat, const Environnement& env);
// Test helpers of the two halves above, on a state that no other thread sees: read and apply one file each.
void chargerEtat(EtatServeur& etat, const Environnement& env, std::int64_t maintenant);
void chargerFile(EtatServeur& etat, const Environnement& env);

// The journal is written with the lock held: the order of its lines is the order of the changes. An appended line
// is not flushed: the ticket returned (0 when nothing is kept on disk) is handed to env.vidage once the lock is let
// go. A failed append leaves the file as it was.
struct AjoutJournal {
  platform::ResultatEcriture ecriture;
  std::uint64_t ticket = 0;
};
AjoutJournal ajouterAuJournalSousVerrou(Verrouille<EtatServeur>& etat, const Environnement& env,
                                        const Mutation& entree);
// The rewrite after a confirmed pull is flushed before its rename and the folder after it, all under the lock: a
// line appended before the rename lives on only in the new file, so the answer waiting for that line must not find
// the new name unflushed, and no append may land in the old file once it is replaced. It runs only when a
// confirmation dropped entries (at most once a pull), and after a failed flush. A failure keeps the previous file.
platform::ResultatEcriture reecrireJournalSousVerrou(Verrouille<EtatServeur>& etat, const Environnement& env);

}  // namespace korval::collab
