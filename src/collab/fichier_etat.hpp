#pragma once
// What survives the process: wifi_state.json (sessions, applied operations, revision — exactly those three members)
// and, beside it, wifi_queue.json, the accepted changes the principal has not pulled yet. A collaborator was told
// "accepted" for each of those, so they must outlive a crash or a stop of the host.
//
// The queue file is a journal, one compact entry per line: an accepted change appends one line, a pull rewrites
// the file (atomically) with what is left. Rewriting the whole queue on each change would make every change cost
// as much as the backlog, which is exactly when the principal is not pulling. A line cut short by a crash belongs
// to a change whose answer was never sent, so it is skipped at reload.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "collab/wifi_runtime.hpp"

namespace korval::collab {

// Characters other than ASCII letters, digits, space, "_", "-", "." become "_"; surrounding white space then dots
// are removed; empty or containing "..": "com.korval.app".
std::string paquetSur(std::string_view identifiantPaquet);

std::optional<std::filesystem::path> dossierFichiers(const EtatServeur& etat, const Environnement& env);

std::string serialiserEtat(const EtatServeur& etat);
// Applies a state file's text (start): valid sessions, applied operations, revision raised. False when not JSON.
bool appliquerFichierEtat(EtatServeur& etat, std::string_view texte, std::int64_t maintenant);

// Failures are ignored: the server keeps working from memory.
void ecrireEtat(EtatServeur& etat, const Environnement& env);
// Reads the state file unless this process already read or wrote that folder's files (memory is newer then).
void chargerEtat(EtatServeur& etat, const Environnement& env, std::int64_t maintenant);

// Both write with the lock held and flush nothing: they return the ticket to hand to env.vidage once the lock is
// let go (0 when nothing was written).
std::uint64_t noterDansFile(const EtatServeur& etat, const Environnement& env, const nlohmann::json& entree);
std::uint64_t reecrireFile(const EtatServeur& etat, const Environnement& env);
// Entries of the queue file not yet in memory (by op_uuid) are appended to the queue and replayed on the tables;
// lines that the mutation handler could not have written are dropped and counted in lignesFileRejetees. Like
// chargerEtat, reads a folder once per process.
void chargerFile(EtatServeur& etat, const Environnement& env);

}  // namespace korval::collab
