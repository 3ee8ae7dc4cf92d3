#pragma once
// Putting the decoded bytes on disk: the file appears complete under its name or not at all.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "bridge/dispatcher.hpp"

namespace korval::files {

// Writes to a temporary name in the same folder, flushes it to the disk, then renames it over the target, so an
// interrupted or failed write never leaves a truncated file under the user's name. Answers the system's error
// text on failure (the temporary file is removed).
std::optional<std::string> remplacerFichier(const std::filesystem::path& cible, std::string_view octets);

// Creates <racine>/<dossier> with its parents and writes <fichier> in it; both names must already be sanitised.
// Success carries the full path as text; failures are "Création dossier impossible : …" or
// "Écriture fichier impossible : …".
bridge::Resultat enregistrerDans(const std::filesystem::path& racine, const std::string& dossier,
                                 const std::string& fichier, std::string_view octets);

// A path as UTF-8 text for the interface.
std::string texteChemin(const std::filesystem::path& chemin);

}  // namespace korval::files
