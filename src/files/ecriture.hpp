#pragma once
// Putting the decoded bytes on disk: the file appears complete under its name or not at all.
#include <filesystem>
#include <string>
#include <string_view>

#include "bridge/dispatcher.hpp"

namespace korval::files {

// Creates <racine>/<dossier> with its parents and writes <fichier> in it (atomically: the file appears complete
// under its name or not at all); both names must already be sanitised.
// Success carries the full path as text; failures are "Création dossier impossible : …" or
// "Écriture fichier impossible : …".
bridge::Resultat enregistrerDans(const std::filesystem::path& racine, const std::string& dossier,
                                 const std::string& fichier, std::string_view octets);

// A path as UTF-8 text for the interface.
std::string texteChemin(const std::filesystem::path& chemin);

}  // namespace korval::files
