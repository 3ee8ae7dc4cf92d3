#pragma once
// Where the collaboration server keeps its small state files, and how they are replaced.
// Linux: $XDG_DATA_HOME (else $HOME/.local/share) /KORVAL/<package>; Windows: %LOCALAPPDATA%\KORVAL\<package>.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korval::platform {

// Reads one environment variable; nullopt when it is not set.
using LecteurVariable = std::function<std::optional<std::string>(const char* nom)>;

// The per-user data root; nullopt when the environment names none (then nothing is kept on disk).
std::optional<std::filesystem::path> racineDonneesSelon(const LecteurVariable& lire);
std::optional<std::filesystem::path> racineDonneesUtilisateur();

// racine/KORVAL/<paquetSur>; paquetSur must already be a safe folder name.
std::optional<std::filesystem::path> dossierEtatCollab(std::string_view paquetSur);

// Replaces the whole file or leaves the previous one untouched: the bytes go to a temporary file in the same
// folder, which is flushed and then renamed over the target, and the folder is flushed after the rename (a power
// cut then leaves the old or the new content, complete). `vider` false leaves both flushes to the caller, who can
// then make them later, away from a lock (viderSurDisque on the file, then on its folder). Creates missing folders.
// False on any failure.
bool ecrireFichierAtomique(const std::filesystem::path& fichier, std::string_view contenu, bool vider = true);

// Appends with one write call; false on failure.
bool ajouterAuFichier(const std::filesystem::path& fichier, std::string_view contenu);

// Puts what was written to this file (its bytes) or to this folder (its entries: a creation, a rename) on stable
// storage before returning; false on failure.
bool viderSurDisque(const std::filesystem::path& chemin);

std::optional<std::string> lireFichier(const std::filesystem::path& fichier);

}  // namespace korval::platform
