#pragma once
// The interface's files and page for collaborators' browsers, from the table embedded in the executable (with a
// development folder behind it). The page carries the marker that switches the interface to collaborator mode.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "collab/reponse.hpp"

namespace korval::collab {

inline constexpr std::string_view kMarqueur = R"(<meta name="korval-wifi-host" content="1" />)";

// The marker before every "</head>", or before the whole text when there is none.
std::string marquerPage(std::string_view html);

// Content type of the development folder's files, from the end of the lower-cased name.
std::string_view typeSecours(std::string_view nom);

struct Fichier {
  std::string octets;
  std::string type;
};
std::optional<Fichier> chercherFichier(std::string_view chemin, const std::filesystem::path& dossierSecours);

// GET or HEAD of any path that no handler took (the caller leaves the body out for HEAD).
Reponse servirFichiers(std::string_view chemin, const std::filesystem::path& dossierSecours);

}  // namespace korval::collab
