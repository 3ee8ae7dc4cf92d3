#pragma once
// The folders of automatic backups and the key that encrypts them without the pass phrase. The page decides when
// to back up and which files rotation drops; the host only writes, lists, reads and removes files of this feature,
// by a name that can be nothing else, and keeps the derived key sealed for this user account.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/dispatcher.hpp"

namespace korval::files {

// The folder under the application's documents folder that holds the automatic backups.
inline constexpr std::string_view kDossierSauvegardes = "Sauvegardes";
// The key file, in the application's state folder beside the server's own files.
inline constexpr std::string_view kFichierCleSauvegarde = "sauvegarde_auto_cle.json";

inline constexpr std::size_t kOctetsCle = 32;
inline constexpr std::size_t kOctetsSel = 16;

// "fsv-sauvegarde-<milliseconds>-auto.korval.json" or "…-securite.korval.json": the only names these commands
// write, read or remove. No separator, no "..", nothing else can match.
bool nomSauvegardeAuto(std::string_view nom);

struct LieuxSauvegardes {
  std::filesystem::path documents;            // the user's documents root
  std::optional<std::filesystem::path> etat;  // the application's state folder; nullopt: no key can be kept
};

// sauvegarde_auto_ecrire / _lister / _lire / _supprimer and sauvegarde_auto_retenir_cle / _cle / _oublier_cle.
void enregistrerCommandesSauvegardes(bridge::TableCommandes& table, std::function<LieuxSauvegardes()> lieux);

}  // namespace korval::files
