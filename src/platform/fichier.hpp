#pragma once
// Files on disk, the few ways the host touches them: whole replacement, append, flush, read. POSIX calls in
// fichier_posix.cpp, Win32 in fichier_win.cpp, with the same guarantees.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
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
  std::string erreur;        // the system's error text when !ok
  bool disquePlein = false;  // no room left on the disk or in the user's quota, rather than a failing device
  explicit operator bool() const { return ok; }
};

// Replaces the whole file or leaves the previous one untouched: the bytes go to a temporary file in the same
// folder, which is flushed and then renamed over the target, and the folder is flushed after the rename (a power
// cut then leaves the old or the new content, complete). The temporary file is removed on failure. Creates
// missing folders.
ResultatEcriture ecrireFichierAtomique(const std::filesystem::path& fichier, std::string_view contenu,
                                       OptionsEcriture options = {});

// Puts a finished temporary file under its final name, as ecrireFichierAtomique does with its own: the source's
// bytes are flushed, then it is renamed over the target (the old file or the new one, never a mix), then the folder
// is flushed. Both must be in the same folder. The source is removed on failure.
ResultatEcriture remplacerFichier(const std::filesystem::path& source, const std::filesystem::path& cible);

// Appends with one write call. On failure the file is cut back to its previous length: a full disk that took only
// part of the bytes leaves no piece of them behind.
ResultatEcriture ajouterAuFichier(const std::filesystem::path& fichier, std::string_view contenu);

// Puts what was written to this file (its bytes) or to this folder (its entries: a creation, a rename) on stable
// storage before returning.
ResultatEcriture viderSurDisque(const std::filesystem::path& chemin);

std::optional<std::string> lireFichier(const std::filesystem::path& fichier);

// At most `longueur` bytes from `debut` (fewer at the end of the file, none past it): a file too large to read whole
// is read a range at a time.
std::optional<std::string> lireFichier(const std::filesystem::path& fichier, std::uint64_t debut, std::size_t longueur);

// Temporary name beside `fichier` for a replacement: hidden, unique, never the name of a real file of ours.
std::filesystem::path nomTemporaire(const std::filesystem::path& fichier, std::string_view suffixeAleatoire);

// Failures on demand, for the tests of what the callers do when the disk is full or failing. When an injector is
// set, every write and flush this layer makes asks it first; a non-zero `code` (an errno value) makes that call fail
// as the system would, after `octetsAvant` bytes of a write went through (a short write before the disk filled up).
enum class AccesDisque { Ecriture, Vidage };
struct PanneInjectee {
  int code = 0;
  std::size_t octetsAvant = 0;
};
using InjecteurPannes = std::function<PanneInjectee(AccesDisque, const std::filesystem::path&)>;
void injecterPannes(InjecteurPannes injecteur);  // an empty one stops the injection
PanneInjectee panneInjectee(AccesDisque acces, const std::filesystem::path& chemin);
// The result of a failure with this errno value (full disk: ENOSPC, EDQUOT).
ResultatEcriture echecSysteme(int code);

}  // namespace korval::platform
