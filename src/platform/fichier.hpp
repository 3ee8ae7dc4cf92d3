#pragma once
// Files on disk, the few ways the host touches them: whole replacement, append, flush, read. POSIX calls in
// fichier_posix.cpp, Win32 in fichier_win.cpp, with the same guarantees.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace korval::platform {

struct OptionsEcriture {
  // False leaves both flushes (the file, then its folder) to the caller, who can make them later, away from a lock
  // (viderSurDisque on the file, then on its folder).
  bool vider = true;
  // Private: readable by this user only (state files hold session tokens). Otherwise what the user's settings
  // give every new file (documents saved for the user).
  bool prive = true;
};

struct ResultatEcriture {
  bool ok = true;
  std::string erreur;  // the system's error text when !ok
  explicit operator bool() const { return ok; }
};

// Replaces the whole file or leaves the previous one untouched: the bytes go to a temporary file in the same
// folder, which is flushed and then renamed over the target, and the folder is flushed after the rename (a power
// cut then leaves the old or the new content, complete). The temporary file is removed on failure. Creates
// missing folders.
ResultatEcriture ecrireFichierAtomique(const std::filesystem::path& fichier, std::string_view contenu,
                                       OptionsEcriture options = {});

// Appends with one write call; false on failure.
bool ajouterAuFichier(const std::filesystem::path& fichier, std::string_view contenu);

// Puts what was written to this file (its bytes) or to this folder (its entries: a creation, a rename) on stable
// storage before returning; false on failure.
bool viderSurDisque(const std::filesystem::path& chemin);

std::optional<std::string> lireFichier(const std::filesystem::path& fichier);

// Temporary name beside `fichier` for a replacement: hidden, unique, never the name of a real file of ours.
std::filesystem::path nomTemporaire(const std::filesystem::path& fichier, std::string_view suffixeAleatoire);

}  // namespace korval::platform
