#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace korval::shell {

struct Fichier {
  int statut = 200;
  std::string typeMedia;
  std::string corps;
};

// A file of the embedded interface for the window or the headless port. The page itself gets the bridge token
// and its installer script; the collaboration server serves the same table without them.
Fichier servirFichier(std::string_view chemin, std::string_view jetonPont);

// Strips the query and fragment of a request target.
std::string_view cheminSeul(std::string_view cible);

// The path of an absolute URL under the given origin ("https://korval.localhost/assets/x.js?v=1" → "/assets/x.js"),
// or nullopt for any other origin (the origin must be followed by "/" or nothing, so "…localhost.evil" is not ours).
std::optional<std::string_view> cheminSousOrigine(std::string_view url, std::string_view origine);

}  // namespace korval::shell
